#pragma once
// Qt's answers to the print layer: the system's printers (QPrinterInfo / QPrinter), a PDF file
// standing in for the one printer (tests, and machines that only print to files), and the job
// that draws with QPainter on any paint device, which an off-screen preview page can use too.

#include <QPainter>
#include <memory>
#include <string>

#include "platform/print.h"

class QPaintDevice;
class QPrinter;

namespace zv {

// A job drawn with QPainter. With a printer the job owns it; with any other device (an image
// for a preview page) the caller keeps the device alive until the job ends.
class Painter_Print_Job final : public Print_Job {
 public:
  // Raises run-time error 482 when the painter cannot start on the device.
  explicit Painter_Print_Job(std::unique_ptr<QPrinter> printer);
  explicit Painter_Print_Job(QPaintDevice* device);
  ~Painter_Print_Job() override;

  void Print_Line(const std::string& text) override;
  double Text_Width(const std::string& text) override;
  double Text_Height(const std::string& text) override;
  void Draw_Line(double x1, double y1, double x2, double y2) override;
  void Draw_Rectangle(double x1, double y1, double x2, double y2) override;
  void Paint_Picture(const Print_Picture& picture, double x, double y, double width,
                     double height) override;
  bool Paint_Picture_File(const std::string& path, double x, double y, double width,
                          double height) override;
  double Scale_Width() const override;
  double Scale_Height() const override;
  double Page_Width() const override;
  double Page_Height() const override;
  void New_Page() override;
  void End_Doc() override;
  void Abort_Doc() override;

 private:
  void Begin();
  void Apply_Font();
  void Apply_Pen();
  double To_Device_X(double twips) const;
  double To_Device_Y(double twips) const;

  std::unique_ptr<QPrinter> printer_;
  QPaintDevice* device_ = nullptr;
  QPainter painter_;
  bool ended_ = false;
};

// The system's printers; the default printer gets the jobs.
class System_Print_Service final : public Print_Service {
 public:
  int16_t Printer_Count() override;
  std::string Default_Printer_Name() override;
  bool Default_Page_Size(int32_t& width, int32_t& height) override;
  std::unique_ptr<Print_Job> Start_Job(const std::string& document_name) override;
  std::unique_ptr<Print_Job> Start_Full_Page_Job(const std::string& document_name) override;
};

// One printer that writes every job to a PDF file (A4 portrait), replacing the file each time.
class Pdf_Print_Service final : public Print_Service {
 public:
  explicit Pdf_Print_Service(std::string pdf_path) : path_(std::move(pdf_path)) {}
  int16_t Printer_Count() override { return 1; }
  std::string Default_Printer_Name() override { return "PDF file"; }
  bool Default_Page_Size(int32_t& width, int32_t& height) override;
  std::unique_ptr<Print_Job> Start_Job(const std::string& document_name) override;
  std::unique_ptr<Print_Job> Start_Full_Page_Job(const std::string& document_name) override;
  const std::string& Path() const { return path_; }
  // The document name of the last job started.
  const std::string& Last_Document_Name() const { return last_document_; }

 private:
  std::string path_;
  std::string last_document_;
};

// Installs the system's printers as the print service (start-up).
void Install_System_Print_Service();

}  // namespace zv

#pragma once
// The print layer every printout shares (error report, finish pictures, result sheets): a
// print service that knows the system's printers and starts jobs, and a job that draws pages
// the way the original's Printer object did, in twips with the origin at the top-left corner
// of the page's printable area. Production installs the system's printers
// (platform/ui/print_layer.h); tests install a PDF file as the one printer, or none at all.

#include <cstdint>
#include <memory>
#include <string>

namespace zv {

// A 24-bit picture to paint on a page: rows of blue, green, red bytes, as the DIB surface
// keeps them.
struct Print_Picture {
  int width = 0;
  int height = 0;
  int stride = 0;         // bytes from one row to the next
  bool bottom_up = true;  // the first row in memory is the picture's bottom row
  const uint8_t* bgr = nullptr;
};

struct Print_Font {
  std::string name = "Arial";
  double size = 10;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// One print job. Every position and size is in twips (1/1440 inch).
class Print_Job {
 public:
  virtual ~Print_Job() = default;

  // Where the next text starts.
  double CurrentX = 0;
  double CurrentY = 0;

  const Print_Font& Font() const { return font_; }
  void Set_Font(const Print_Font& font) { font_ = font; }
  void Font_Name(const std::string& name) { font_.name = name; }
  void Font_Size(double points) { font_.size = points; }
  void Font_Bold(bool on) { font_.bold = on; }
  void Font_Italic(bool on) { font_.italic = on; }
  void Font_Underline(bool on) { font_.underline = on; }
  // Outline width in device pixels and colour (0xBBGGRR, as the original's colours) of lines
  // and rectangles.
  int Draw_Width = 1;
  uint32_t Fore_Color = 0;

  // Prints the text at the current position in the current font; then X returns to 0 and Y
  // moves down one line. A line break inside the text (CR LF or LF) starts a new line, so a
  // text that ends in one leaves an empty line after it.
  virtual void Print_Line(const std::string& text) = 0;
  virtual double Text_Width(const std::string& text) = 0;
  virtual double Text_Height(const std::string& text) = 0;
  virtual void Draw_Line(double x1, double y1, double x2, double y2) = 0;
  virtual void Draw_Rectangle(double x1, double y1, double x2, double y2) = 0;
  // Paints the picture with its top-left corner at (x, y); a width or height of 0 takes the
  // picture's natural size at 15 twips per pixel.
  virtual void Paint_Picture(const Print_Picture& picture, double x, double y, double width = 0,
                             double height = 0) = 0;
  // The same for a picture file (JPEG, GIF, BMP, PNG); false when the file cannot be read.
  virtual bool Paint_Picture_File(const std::string& path, double x, double y, double width = 0,
                                  double height = 0) = 0;

  // The printable area (the original's ScaleWidth / ScaleHeight) and the whole page.
  virtual double Scale_Width() const = 0;
  virtual double Scale_Height() const = 0;
  virtual double Page_Width() const = 0;
  virtual double Page_Height() const = 0;

  // Starts a new page; the position goes back to (0, 0).
  virtual void New_Page() = 0;
  // Ends the job: the pages go to the printer (or the file). Raises run-time error 482
  // "Printer error" when the device refuses them.
  virtual void End_Doc() = 0;
  // Gives the job up: nothing of it reaches the printer, and a file it was writing is removed.
  virtual void Abort_Doc() = 0;

 protected:
  Print_Font font_;
};

class Print_Service {
 public:
  virtual ~Print_Service() = default;
  virtual int16_t Printer_Count() = 0;
  virtual std::string Default_Printer_Name() = 0;
  // The default printer's page size in twips; false when there is no printer to ask.
  virtual bool Default_Page_Size(int32_t& width, int32_t& height) = 0;
  // Starts a job on the default printer; `document_name` is what the spooler shows. Raises
  // run-time error 482 "Printer error" when no job can be started.
  virtual std::unique_ptr<Print_Job> Start_Job(const std::string& document_name) = 0;
  // The same, but positions count from the sheet's corner instead of the printable area's, so a
  // page comes out alike on paper, in a file and on a page-sized image. A service that cannot
  // tell the two apart starts an ordinary job.
  virtual std::unique_ptr<Print_Job> Start_Full_Page_Job(const std::string& document_name) {
    return Start_Job(document_name);
  }
};

// Installs the service; returns the one it replaces. With none installed the system has no
// printer.
Print_Service* Set_Print_Service(Print_Service* service);
Print_Service* Current_Print_Service();

// The number of printers installed; 0 when no service is installed.
int16_t Printer_Count();
// A job on the default printer; raises run-time error 482 when there is no printer.
std::unique_ptr<Print_Job> Start_Print_Job(const std::string& document_name);
// A full-page job on the default printer; the same errors.
std::unique_ptr<Print_Job> Start_Full_Page_Print_Job(const std::string& document_name);

inline constexpr int32_t Printer_Error = 482;

}  // namespace zv

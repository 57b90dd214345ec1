/*
 * Draws print jobs with QPainter, taking positions and sizes in twips and turning them into device
 * units through the device's logical resolution. A service builds a configured QPrinter and hands
 * it to a job, which starts painting in its constructor; without a printer the same code draws on
 * any paint device. Drawing calls reapply the font or pen they use, so changes to the job's
 * settings count from the next call. A job finishes through End_Doc or Abort_Doc, whichever comes
 * first, and the destructor closes a painter still active.
 */
#include "platform/ui/print_layer.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include "platform/twips.h"
#include "platform/vb_error.h"

namespace zv {

namespace {

constexpr double Twips_Per_Inch = 1440.0;
// A point is 1/72 inch, and 1440 / 72 = 20.
constexpr double Twips_Per_Point = 20.0;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The page of a printer in twips: the whole sheet, and the part the printer can reach.
QRectF Page_Twips(const QPrinter& printer) {
  // A4 is 595 x 842 points, which gives 11900 x 16840 twips.
  const QRectF r = printer.pageLayout().fullRectPoints();
  return {0, 0, r.width() * Twips_Per_Point, r.height() * Twips_Per_Point};
}
QRectF Printable_Twips(const QPrinter& printer) {
  // In full-page mode Qt's paint rectangle is the whole sheet, so the margins drop out of this
  // result too.
  const QRectF r = printer.pageLayout().paintRectPoints();
  return {r.x() * Twips_Per_Point, r.y() * Twips_Per_Point, r.width() * Twips_Per_Point,
          r.height() * Twips_Per_Point};
}

std::unique_ptr<QPrinter> New_Pdf_Printer(const std::string& path, const std::string& name,
                                          bool full_page) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(Q(path));
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setPageOrientation(QPageLayout::Portrait);
  printer->setDocName(Q(name));
  // Page setup has to be complete before the job's painter begins on the printer. Full page puts
  // the origin at the sheet's corner instead of the printable area's.
  if (full_page) printer->setFullPage(true);
  return printer;
}

// A job on the default printer: portrait, one copy.
std::unique_ptr<QPrinter> New_System_Printer(const std::string& name, bool full_page) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) Raise(Printer_Error);
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  printer->setDocName(Q(name));
  printer->setPageOrientation(QPageLayout::Portrait);
  printer->setCopyCount(1);
  if (full_page) printer->setFullPage(true);
  return printer;
}

}  // namespace

// device_ reads printer_, not the emptied parameter, which works because printer_ is declared
// first. painter_ is declared after both and so is destroyed before the printer it draws on.
Painter_Print_Job::Painter_Print_Job(std::unique_ptr<QPrinter> printer)
    : printer_(std::move(printer)), device_(printer_.get()) {
  Begin();
}

Painter_Print_Job::Painter_Print_Job(QPaintDevice* device) : device_(device) { Begin(); }

// A job dropped without End_Doc or Abort_Doc is closed here, not cancelled, and a failure raises
// nothing.
Painter_Print_Job::~Painter_Print_Job() {
  if (painter_.isActive()) painter_.end();
}

void Painter_Print_Job::Begin() {
  if (!device_ || !painter_.begin(device_)) Raise(Printer_Error);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  Apply_Font();
  Apply_Pen();
}

// At 1200 dots per inch, 720 twips become 600 device units.
double Painter_Print_Job::To_Device_X(double twips) const {
  return twips * device_->logicalDpiX() / Twips_Per_Inch;
}
double Painter_Print_Job::To_Device_Y(double twips) const {
  return twips * device_->logicalDpiY() / Twips_Per_Inch;
}

void Painter_Print_Job::Apply_Font() {
  QFont font(Q(font_.name));
  // Qt refuses point sizes of zero or less, so those become 1.
  font.setPointSizeF(font_.size > 0 ? font_.size : 1);
  font.setBold(font_.bold);
  font.setItalic(font_.italic);
  font.setUnderline(font_.underline);
  painter_.setFont(font);
}

void Painter_Print_Job::Apply_Pen() {
  // Red sits in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
  const QColor colour(static_cast<int>(Fore_Color & 0xFF),
                      static_cast<int>((Fore_Color >> 8) & 0xFF),
                      static_cast<int>((Fore_Color >> 16) & 0xFF));
  QPen pen(colour);
  pen.setWidth(Draw_Width > 0 ? Draw_Width : 1);
  painter_.setPen(pen);
  // Without a brush, rectangles are drawn as outlines and keep what lies beneath them.
  painter_.setBrush(Qt::NoBrush);
}

// Splits the text at line feeds and drops a carriage return before each. Only the first line
// starts at CurrentX; later ones start at 0. Empty text still moves down one line, and "a\n" moves
// down two.
void Painter_Print_Job::Print_Line(const std::string& text) {
  Apply_Font();
  Apply_Pen();
  const QFontMetricsF metrics(painter_.font(), device_);
  const double line_twips = metrics.lineSpacing() * Twips_Per_Inch / device_->logicalDpiY();
  std::string_view rest = text;
  while (true) {
    const auto lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) {
      // drawText places the baseline, so the ascent is added to make CurrentY the top of the line.
      // The metrics are made for device_, so the ascent is already in device units.
      painter_.drawText(QPointF(To_Device_X(CurrentX), To_Device_Y(CurrentY) + metrics.ascent()),
                        QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    }
    CurrentX = 0;
    CurrentY += line_twips;
    if (lf == std::string_view::npos) break;
    rest.remove_prefix(lf + 1);
  }
}

double Painter_Print_Job::Text_Width(const std::string& text) {
  Apply_Font();
  const QFontMetricsF metrics(painter_.font(), device_);
  return metrics.horizontalAdvance(Q(text)) * Twips_Per_Inch / device_->logicalDpiX();
}

// Counts one line more than there are line feeds, matching how far Print_Line moves CurrentY with
// the same font.
double Painter_Print_Job::Text_Height(const std::string& text) {
  Apply_Font();
  const QFontMetricsF metrics(painter_.font(), device_);
  qsizetype lines = 1;
  for (char c : text) lines += c == '\n';
  return lines * metrics.lineSpacing() * Twips_Per_Inch / device_->logicalDpiY();
}

void Painter_Print_Job::Draw_Line(double x1, double y1, double x2, double y2) {
  Apply_Pen();
  painter_.drawLine(QPointF(To_Device_X(x1), To_Device_Y(y1)),
                    QPointF(To_Device_X(x2), To_Device_Y(y2)));
}

void Painter_Print_Job::Draw_Rectangle(double x1, double y1, double x2, double y2) {
  Apply_Pen();
  // Normalizing lets the two corners come in either order.
  painter_.drawRect(
      QRectF(QPointF(To_Device_X(x1), To_Device_Y(y1)), QPointF(To_Device_X(x2), To_Device_Y(y2)))
          .normalized());
}

void Painter_Print_Job::Paint_Picture(const Print_Picture& picture, double x, double y,
                                      double width, double height) {
  // Rows hold three bytes per pixel, so a picture 100 pixels wide needs a stride of at least 300;
  // anything less is not drawn.
  if (!picture.bgr || picture.width <= 0 || picture.height <= 0 ||
      picture.stride < picture.width * 3) {
    return;
  }
  // QImage only borrows the caller's pixels here, so they must stay valid until the drawing is
  // done.
  QImage image(picture.bgr, picture.width, picture.height, picture.stride, QImage::Format_BGR888);
  if (picture.bottom_up) image = image.mirrored(false, true);
  // A width or height of zero or less means natural size: 200 pixels become 3000 twips.
  if (width <= 0) width = picture.width * Twips_Per_Pixel;
  if (height <= 0) height = picture.height * Twips_Per_Pixel;
  painter_.drawImage(
      QRectF(To_Device_X(x), To_Device_Y(y), To_Device_X(width), To_Device_Y(height)), image);
}

bool Painter_Print_Job::Paint_Picture_File(const std::string& path, double x, double y,
                                           double width, double height) {
  QImage image;
  if (!image.load(Q(path))) return false;
  if (width <= 0) width = image.width() * Twips_Per_Pixel;
  if (height <= 0) height = image.height() * Twips_Per_Pixel;
  painter_.drawImage(
      QRectF(To_Device_X(x), To_Device_Y(y), To_Device_X(width), To_Device_Y(height)), image);
  return true;
}

// A printer reports its printable area; another device its full extent, so an image 800 pixels
// wide at 96 dots per inch gives 12000 twips.
double Painter_Print_Job::Scale_Width() const {
  if (printer_) return Printable_Twips(*printer_).width();
  return device_->width() * Twips_Per_Inch / device_->logicalDpiX();
}
double Painter_Print_Job::Scale_Height() const {
  if (printer_) return Printable_Twips(*printer_).height();
  return device_->height() * Twips_Per_Inch / device_->logicalDpiY();
}
double Painter_Print_Job::Page_Width() const {
  return printer_ ? Page_Twips(*printer_).width() : Scale_Width();
}
double Painter_Print_Job::Page_Height() const {
  return printer_ ? Page_Twips(*printer_).height() : Scale_Height();
}

// Without a printer no new sheet is made: only the position returns to the top left, and what was
// drawn stays.
void Painter_Print_Job::New_Page() {
  if (printer_ && !printer_->newPage()) Raise(Printer_Error);
  CurrentX = 0;
  CurrentY = 0;
}

void Painter_Print_Job::End_Doc() {
  if (ended_) return;
  // Set before the painter ends, so after a failure neither End_Doc nor Abort_Doc tries again.
  ended_ = true;
  if (!painter_.end()) Raise(Printer_Error);
}

void Painter_Print_Job::Abort_Doc() {
  if (ended_) return;
  ended_ = true;
  if (!printer_) {
    if (painter_.isActive()) painter_.end();
    return;
  }
  // A spooled job is cancelled; a file the job was writing goes, whatever the engine left.
  printer_->abort();
  const QString file = printer_->outputFileName();
  if (painter_.isActive()) painter_.end();
  if (!file.isEmpty()) QFile::remove(file);
}

int16_t System_Print_Service::Printer_Count() {
  return static_cast<int16_t>(QPrinterInfo::availablePrinterNames().size());
}

std::string System_Print_Service::Default_Printer_Name() {
  return QPrinterInfo::defaultPrinterName().toStdString();
}

// When there is no default printer, width and height are left untouched. Adding 0.5 before the
// cast rounds to the nearest twip.
bool System_Print_Service::Default_Page_Size(int32_t& width, int32_t& height) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return false;
  const QSizeF points = info.defaultPageSize().size(QPageSize::Point);
  width = static_cast<int32_t>(points.width() * Twips_Per_Point + 0.5);
  height = static_cast<int32_t>(points.height() * Twips_Per_Point + 0.5);
  return true;
}

std::unique_ptr<Print_Job> System_Print_Service::Start_Job(const std::string& document_name) {
  return std::make_unique<Painter_Print_Job>(New_System_Printer(document_name, false));
}

std::unique_ptr<Print_Job> System_Print_Service::Start_Full_Page_Job(
    const std::string& document_name) {
  return std::make_unique<Painter_Print_Job>(New_System_Printer(document_name, true));
}

bool Pdf_Print_Service::Default_Page_Size(int32_t& width, int32_t& height) {
  // The same A4 size that New_Pdf_Printer sets, so the answer agrees with the jobs started here.
  const QSizeF points = QPageSize(QPageSize::A4).size(QPageSize::Point);
  width = static_cast<int32_t>(points.width() * Twips_Per_Point + 0.5);
  height = static_cast<int32_t>(points.height() * Twips_Per_Point + 0.5);
  return true;
}

std::unique_ptr<Print_Job> Pdf_Print_Service::Start_Job(const std::string& document_name) {
  // Stored before the job is made, so the name is kept even when starting it raises an error.
  last_document_ = document_name;
  return std::make_unique<Painter_Print_Job>(New_Pdf_Printer(path_, document_name, false));
}

std::unique_ptr<Print_Job> Pdf_Print_Service::Start_Full_Page_Job(
    const std::string& document_name) {
  last_document_ = document_name;
  return std::make_unique<Painter_Print_Job>(New_Pdf_Printer(path_, document_name, true));
}

void Install_System_Print_Service() {
  // Static, so the pointer handed over stays valid after this function returns; a second call
  // passes the same object.
  static System_Print_Service service;
  Set_Print_Service(&service);
}

}  // namespace zv

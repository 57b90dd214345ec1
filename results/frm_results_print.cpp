// The results window's printing: the page header every printout shares, the result sheet, and
// the Debug menu's printer test and window placement test.
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <exception>

#include "core/error_trap.h"
#include "core/formatting.h"
#include "core/ui/frm_about.h"
#include "core/ui/picture_box.h"
#include "core/ui/screen_fit.h"
#include "core/ui/window_registry.h"
#include "core/ui/window_utils.h"
#include "platform/dialogs.h"
#include "platform/print.h"
#include "platform/twips.h"
#include "platform/vb_convert.h"
#include "recording/open_file_path.h"
#include "recording/video_file.h"
#include "results/frm_results.h"
#include "results/print_state.h"
#include "viewer/viewer.h"
#include "viewer/viewer_window.h"

namespace zv {

namespace {

// The scratch picture's background.
const QColor Scratch_Grey(224, 224, 224);

// An image at the screen's resolution, which a page shows at its natural size (15 twips to
// the pixel).
QImage Scratch_Image(int width, int height) {
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB888);
  image.fill(Scratch_Grey);
  return image;
}

void Paint_Image(Print_Job& job, const QImage& image, double x, double y, double width = 0,
                 double height = 0) {
  const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
  const Print_Picture picture{bgr.width(), bgr.height(), static_cast<int>(bgr.bytesPerLine()),
                              false, bgr.constBits()};
  job.Paint_Picture(picture, x, y, width, height);
}

QFont Arial(double points, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// The characters of a file-data line that the box is made wide enough for.
constexpr qsizetype File_Data_Width_Chars = 60;

// The file-data lines: the path's line, its first 60 characters and the rest on a second line
// (which the box cuts at its right edge when it is longer), then the two dates. Never more than
// four lines, so that no path, however long, pushes the result table off the page.
std::vector<QString> File_Data_Lines() {
  std::vector<QString> lines;
  const bool open = g_Video_File && g_Video_File->File_open();
  const QString first = QString::fromStdString(
      "File name: " + (open ? Recording_Path_Now(*g_Video_File) : std::string()));
  lines.push_back(first.left(File_Data_Width_Chars));
  if (first.size() > File_Data_Width_Chars) lines.push_back(first.mid(File_Data_Width_Chars));
  lines.push_back(QString::fromStdString("File created at: " +
                                         (open ? g_Video_File->DateCreated() : std::string())));
  lines.push_back(QString::fromStdString(
      "File last modified at: " + (open ? g_Video_File->DateLastModified() : std::string())));
  return lines;
}

std::string Event_Name_Of_Recording() {
  return g_Video_File && g_Video_File->File_open() ? g_Video_File->Event_name() : std::string();
}

}  // namespace

void Frm_results::Print_Static_Content(bool& success) {
  success = false;
  // A failed header is always answered here, whatever the trap setting: the printer's own error
  // gets its short message, any other is reported.
  Always_Trapped_Answering(
      "Print_Static_Content of Form Frm_results",
      [&] {
        Print_Job& job = Print_Surface();
        const double H = g_Page_Height > 0 ? g_Page_Height : A4_Page_Height;
        Pict_temp_->resize(1, 1);

        job.Fore_Color = 0;
        job.Draw_Width = 2;
        job.Draw_Rectangle(CLng(g_Print_Left), CLng(g_Print_Top), CLng(g_Print_Right),
                           CLng(g_Print_Bottom));

        // The product logo, its right edge 100 twips inside the print area.
        const QImage logga =
            Program_Picture("ZEVARINE_LOGGA").value_or(QPixmap(200, 109)).toImage();
        const int32_t logo_x = CLng(g_Print_Right - logga.width() * Twips_Per_Pixel - 100);
        Paint_Image(job, logga, logo_x, 0.03 * H);

        // The title: the event logo, or the event name in blue on a grey band as wide as the room
        // left of the product logo. A logo that is gone or unreadable by now gives the name.
        const int32_t title_width = CLng(logo_x - (g_Print_Left + 300));
        QImage title;
        if (g_Logo_Loaded) title.load(QString::fromStdString(g_Logo_File));
        if (title.isNull()) {
          const std::string name = Event_Name_Of_Recording();
          Pict_temp_->setFont(Arial(28, true));
          Pict_temp_->resize(Twips_To_Pixels(title_width), logga.height());
          const int16_t size = Max_Font(*Pict_temp_, name + "xxx");
          const QFont font = Arial(size > 0 ? size : 8, true);
          const QFontMetricsF metrics(font, Pict_temp_);
          title =
              Scratch_Image(Twips_To_Pixels(title_width), static_cast<int>(metrics.height() + 0.5));
          QPainter painter(&title);
          painter.setFont(font);
          painter.setPen(QColor(0, 0, 255));
          painter.drawText(QPointF(0, metrics.ascent()), QString::fromStdString(name));
        }
        // One factor for both sides, only ever shrinking, fits the title into the band beside
        // the product logo: no wider than the title width, no higher than the product logo.
        // Its height below is the height painted, so a tall logo cannot push the table down
        // off the page.
        const double scratch_width = title.width() * Twips_Per_Pixel;
        const double scratch_height = title.height() * Twips_Per_Pixel;
        const double band_height = logga.height() * Twips_Per_Pixel;
        const double r = std::min({1.0, title_width / scratch_width, band_height / scratch_height});
        const double title_top = 0.03 * H;
        Paint_Image(job, title, g_Print_Left + 100, title_top, scratch_width * r,
                    scratch_height * r);
        const int32_t title_bottom = CLng(title_top + scratch_height * r + 100);

        // The file-data box, right-aligned 100 twips inside the print area, as wide as its widest
        // line.
        const QFont small = Arial(8, false);
        const QFontMetricsF metrics(small, Pict_temp_);
        const std::vector<QString> lines = File_Data_Lines();
        double widest = 0;
        for (const QString& line : lines) {
          widest = std::max(widest, metrics.horizontalAdvance(line.left(File_Data_Width_Chars) +
                                                              QStringLiteral("xx")));
        }
        const int box_width = static_cast<int>(widest + 50.0 / Twips_Per_Pixel + 0.5);
        const int box_height = static_cast<int>((lines.size() + 2) * metrics.height() + 0.5);
        QImage box = Scratch_Image(box_width, box_height);
        {
          QPainter painter(&box);
          painter.setFont(small);
          painter.setPen(Qt::black);
          double y = 0;
          for (const QString& line : lines) {
            painter.drawText(QPointF(50.0 / Twips_Per_Pixel, y + metrics.ascent()), line);
            y += metrics.height();
          }
          painter.drawRect(QRectF(0, 0, box.width() - 1, box.height() - 20.0 / Twips_Per_Pixel));
        }
        const double box_width_twips = box.width() * Twips_Per_Pixel;
        const double box_height_twips = box.height() * Twips_Per_Pixel;
        Paint_Image(job, box, g_Print_Right - box_width_twips - 100, 0.14 * H);
        const int32_t box_bottom = CLng(0.12 * H + box_height_twips);

        g_Print_Top_Y = static_cast<int16_t>(Max_Variant(title_bottom, box_bottom));

        job.Font_Name("Arial");
        job.Font_Size(8);
        job.Font_Bold(false);
        job.Font_Underline(false);
        job.CurrentX = g_Print_Left + 100;
        job.CurrentY = g_Print_Bottom - 200;
        Footer_Y_position = CLng(job.CurrentY);
        job.Print_Line(g_Print_Footer);
        success = true;
      },
      [](const VbError& error) {
        if (error.number() != Printer_Error) return false;
        MsgBox("Printer error", vbOKOnly);
        return true;
      });
  // Nothing of a page whose header failed is printed or stays on the preview.
  if (!success) Abort_Print_Job();
}

void Frm_results::Print_Results(bool pictures_too) {
  Trapped("Print_Results of Form Frm_results", [&] {
    try {
      const std::string heat = g_Video_File ? g_Video_File->heat_id(1) : std::string();
      m_Job_Kind_ = pictures_too ? "Series" : "Results";
      Set_Print_Job_Title(g_Event_Name + " Heat: " + heat + " " + m_Job_Kind_);
      bool drawn = false;
      Print_Static_Content(drawn);
      if (!drawn) return;
      Print_Job& job = Print_Surface();
      job.CurrentX = g_Print_Left;
      job.CurrentY = g_Print_Top_Y;
      job.Font_Size(16);
      job.Print_Line("Results for Heat: " + heat);
      job.Font_Size(10);
      job.CurrentX = g_Print_Left;
      job.Print_Line("\r\n");
      job.Font_Name("Courier New");
      job.Font_Size(15);
      job.Font_Underline(true);
      job.Font_Bold(true);
      job.CurrentX = g_Print_Left;
      job.Print_Line("Place Lane       Time   Diff.");
      job.Font_Underline(false);
      for (int row = 0; row < Row_Count; ++row) {
        const std::string place = Cell(row, Column::Rank);
        if (place.empty()) break;
        const std::string time = Cell(row, Column::Time);
        std::string text = " " + Pad_left(place, 3) + Pad_left(Cell(row, Column::Lane), 6) + "  ";
        if (time == "DSQ") {
          text += " Disqualified";
        } else if (time == "DNF") {
          text += " Did not finish";
        } else if (time == "DNS") {
          text += " Did not start";
        } else {
          text += time + "  " + Cell(row, Column::Delta);
        }
        job.CurrentX = g_Print_Left;
        job.Print_Line(text);
      }
      job.CurrentY += 300;
      Y_Pos_After_Results_ = CInt(job.CurrentY);
      if (pictures_too && g_Viewer_window) g_Viewer_window->Print_Series_HD();
      Printer_End();
    } catch (...) {
      // A sheet that stops half way is given up, so that the next page starts clean.
      Abort_Print_Job();
      throw;
    }
  });
}

void Frm_results::item_printer_test_Click() {
  Trapped("item_printer_test_Click of Form Frm_results", [&] {
    Make_Print_Footer();
    bool drawn = false;
    Print_Static_Content(drawn);
    Printer_End();
  });
}

void Frm_results::item_test_position_Click() {
  Trapped("item_test_position_Click of Form Frm_results", [&] {
    if (QWidget* main_window = Loaded_Window("Frm_kanot_2")) {
      Move_On_Screen(*this, QPoint(static_cast<int>(Right_Edge(*main_window)), y()));
    }
  });
}

}  // namespace zv

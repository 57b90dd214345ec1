// The main window's printing: the three print commands of the results window's menu, the single
// finish picture, the grid of finish pictures below a result sheet, the place stamp on the
// picture, and the event logo.
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <filesystem>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/window_registry.h"
#include "core/waits.h"
#include "platform/dialogs.h"
#include "platform/print.h"
#include "platform/twips.h"
#include "platform/vb_convert.h"
#include "recording/video_file.h"
#include "results/form_lcs_preview.h"
#include "results/frm_results.h"
#include "results/print_state.h"
#include "shell/frm_kanot_2.h"
#include "shell/print_grid.h"
#include "viewer/canvas_box.h"
#include "viewer/lane_result.h"
#include "viewer/viewer.h"

namespace zv {

namespace {

// What the finish picture shows now, field and overlay, as a picture for the page.
void Paint_Canvas(Print_Job& job, const QImage& canvas, double x, double y, double width,
                  double height) {
  // The conversion gives three bytes a pixel in blue, green, red order. QImage pads each row to a
  // multiple of four bytes, so the row length is passed along: 641 pixels take 1923 bytes but the
  // row is 1924. The picture only points into this local image, which must therefore live until
  // the paint call returns.
  const QImage bgr = canvas.convertToFormat(QImage::Format_BGR888);
  const Print_Picture picture{bgr.width(), bgr.height(), static_cast<int>(bgr.bytesPerLine()),
                              false, bgr.constBits()};
  job.Paint_Picture(picture, x, y, width, height);
}

std::string Heat_Of_Recording() {
  // Without an open recording the heat is an empty string, so callers can build titles without a
  // check of their own.
  return g_Video_File && g_Video_File->File_open() ? g_Video_File->heat_id(1) : std::string();
}

bool Placed(int place) {
  // The range is tested before the array is read, so the grid loops may count past 16 without
  // reading outside it. A time at or above Time_DSQ earns no picture.
  return place >= 1 && place <= 16 && Lane_Active_Heat_Array[place].Time < Time_DSQ;
}

}  // namespace

// ---- The print commands

void Frm_kanot_2::Handle_Print_Single() {
  Trapped("Handle_Print_Single of Form frm_kanot_2", [&] {
    if (!Check_File_Open()) return;
    Make_Print_Footer();
    PrintSingle();
  });
}

void Frm_kanot_2::Handle_Print_results() {
  Trapped("Handle_Print_results of Form frm_kanot_2", [&] {
    if (!Check_File_Open()) return;
    Make_Print_Footer();
    Form<Frm_results>().Print_Results(false);
  });
}

void Frm_kanot_2::Handle_Print_Series() {
  Trapped("Handle_Print_Series of Form frm_kanot_2", [&] {
    if (!Check_File_Open()) return;
    Make_Print_Footer();
    Form<Frm_results>().Print_Results(true);
    Do_Sleep(500, true);
    // Loaded_Window only looks the preview up, so nothing is created here. The preview gets the
    // focus only when previewing is on and it is already visible.
    QWidget* preview = Loaded_Window(Form_LCS_preview::Form_Name);
    if (g_Print_Preview && preview && preview->isVisible()) {
      preview->activateWindow();
      preview->setFocus();
    }
  });
}

// ---- The single finish picture

void Frm_kanot_2::PrintSingle() {
  Trapped("PrintSingle of Form frm_kanot_2", [&] {
    // An error drops the half-made print job first and is then thrown on, so that the enclosing
    // trap still gets it.
    try {
      const std::string heat = Heat_Of_Recording();
      if (QWidget* preview = Loaded_Window(Form_LCS_preview::Form_Name)) {
        static_cast<Form_LCS_preview*>(preview)->Cls();
      }
      Set_Print_Job_Title(g_Event_Name + " Heat " + heat + " Single");
      if (g_Print_Target != Print_Target::Printer) Clear_Preview_Page();
      // The results window draws the fixed part of the page and reports through this flag. While
      // it stays false, neither text nor picture is added and the job is not ended here.
      bool drawn = false;
      Form<Frm_results>().Print_Static_Content(drawn);
      if (!drawn) return;
      Print_Job& job = Print_Surface();
      job.CurrentX = g_Print_Left + 100;
      job.CurrentY = g_Print_Top_Y;
      job.Font_Size(16);
      job.Print_Line("Heat = " + heat);
      // The height of one line in the 16 point font is measured here, and twice that height is
      // kept free above the picture for the heat and field lines.
      const int16_t h = CInt(job.Text_Height("Heat"));
      job.CurrentX = g_Print_Left + 100;
      job.Print_Line("Video field no: " + std::to_string(Slider_value()) + "\r\n");

      // The picture reaches down to the footer line at its own proportions, and no wider than
      // the print area leaves right of it.
      const QImage& canvas = picture_large_->Canvas();
      const QSizeF box = picture_large_->Scale_Size();
      const double left = g_Print_Left + 100;
      const double top = g_Print_Top_Y + 2.0 * h;
      // The height is tried first. With a 4000 x 3000 canvas, top 2000 and footer 14000 it is
      // 12000, which asks for a width of 16000. If left is 700 and the right edge 11500, the room
      // is 10700, so the width becomes 10700 and the height 8025, still 4 to 3.
      double height = Footer_Y_position - top;
      double width = CLng(height * box.width() / box.height());
      const double room = g_Print_Right - 100 - left;
      if (width > room) {
        width = room;
        height = width * box.height() / box.width();
      }
      Paint_Canvas(job, canvas, left, top, width, height);
      Printer_End();
    } catch (...) {
      Abort_Print_Job();
      throw;
    }
  });
}

// ---- The grid of finish pictures

int16_t Frm_kanot_2::Num_X_prints(int16_t& width) {
  // The gap is kept as a ratio of the picture, not in twips; Print_Series_HD multiplies it by the
  // picture width. m_Print_Width must be set before the call.
  m_Print_X_Gap = Print_Gap_Ratio;
  return Num_Prints(m_Print_Width, width);
}

int16_t Frm_kanot_2::Num_Y_prints(int16_t& height) {
  // The same rule holds downwards, with m_Print_Room as the space that must already be known.
  m_Print_Y_Gap = Print_Gap_Ratio;
  return Num_Prints(m_Print_Room, height);
}

// One placed lane's goal field, stamped with its place, painted into a cell of the grid.
void Frm_kanot_2::Print_Place_Picture(int16_t place, double x, double y) {
  Print_Job& job = Print_Surface();
  // The order matters: the slider goes to the lane's goal field, the field is shown, and only then
  // is the place stamped over it and the canvas copied to the page. The slider stays on this field
  // afterwards.
  picture_large_->Clear();
  Set_slider_value(Go_to_Goal_field(place));
  Slider_play_Scroll();
  Print_Place_string(std::to_string(place));
  P_Large_refresh();
  Paint_Canvas(job, picture_large_->Canvas(), CLng(x), CLng(y), m_Print_Pict_Width,
               m_Print_Pict_Height);
}

void Frm_kanot_2::Print_Series_HD() {
  Trapped("Print_Series_HD of Form frm_kanot_2", [&] {
    Print_Surface();
    m_Print_Width = CLng(g_Print_Right - g_Print_Left);
    const QSizeF box = picture_large_->Scale_Size();
    const double aspect = box.height() / box.width();
    const int32_t top = Form<Frm_results>().Y_Pos_After_Results();
    // The grid may reach 500 twips past the footer position, measured from the end of the result
    // table.
    m_Print_Room = Footer_Y_position + 500 - top;
    int count = 0;
    for (int place = 1; place <= 16; ++place) count += Placed(place);
    // With a width of 10800, a room of 5000, an aspect of 0.75 and 8 places, 3 columns give 2 x 1
    // cells and 4 give 3 x 2. At 5 columns a picture is 2160 x 1620 and 4 x 2 fit, which is
    // enough. The gaps are why 5 columns put only 4 pictures across.
    const Print_Grid grid = Fit_Print_Grid(m_Print_Width, m_Print_Room, aspect, count);
    m_Print_Pict_Width = grid.width;
    m_Print_Pict_Height = grid.height;
    m_Print_Across = Num_X_prints(m_Print_Pict_Width);
    m_Print_Down = Num_Y_prints(m_Print_Pict_Height);
    int16_t place = 0;
    for (int row = 1; row <= m_Print_Down; ++row) {
      for (int column = 1; column <= m_Print_Across; ++column) {
        ++place;
        // This ends the row, not the grid: the next row goes on with the following place number.
        if (!Placed(place)) break;
        // One step is a picture plus its gap: at 2160 wide with a left edge of 600, the second
        // column starts at 2160 x 1.05 + 600 = 2868.
        const double x =
            (m_Print_Pict_Width + m_Print_X_Gap * m_Print_Pict_Width) * (column - 1) + g_Print_Left;
        const double y =
            (m_Print_Pict_Height + m_Print_Y_Gap * m_Print_Pict_Height) * (row - 1) + top;
        Print_Place_Picture(place, x, y);
      }
    }
  });
}

void Frm_kanot_2::Print_Series() {
  Trapped("Print_Series of Form frm_kanot_2", [&] {
    Print_Surface();
    const bool rotated = g_Video_File && g_Video_File->File_open() && g_Video_File->RGB_Rotated();
    m_Print_Width = CLng(g_Print_Right - g_Print_Left);
    int count = 0;
    for (int place = 1; place <= 16; ++place) count += Placed(place);
    // There are three rows at most, so the column count sets how many places get a picture.
    // Rotated video is taller than wide, and its narrower pictures go four across.
    const int columns = count > 8 ? 5 : (rotated ? 4 : 3);
    const double shrink = count > 8 ? 0.8 : 1.0;
    // For 8 places on 10800 twips, 3 columns give a width of about 3429 and a height of 2571. More
    // than 8 places give 10800 / 5.25 x 0.8, about 1646 wide, while columns still start 2160
    // apart, so the gaps grow.
    const double width = m_Print_Width / (columns * 1.05) * shrink;
    const double height = width * (rotated ? 4.0 / 3.0 : 0.75);
    m_Print_Pict_Width = CInt(width);
    m_Print_Pict_Height = CInt(height);
    const int32_t top = Form<Frm_results>().Y_Pos_After_Results();
    int16_t place = 0;
    for (int row = 1; row <= 3; ++row) {
      for (int column = 1; column <= columns; ++column) {
        ++place;
        if (!Placed(place)) break;
        Print_Place_Picture(
            place, static_cast<double>(m_Print_Width) / columns * (column - 1) + g_Print_Left,
            height * 1.05 * (row - 1) + top);
      }
    }
    // The pictures left the slider on the last goal field, so the view is put back to the start of
    // the recording.
    Set_slider_value(0);
    Slider_play_Scroll();
  });
}

// ---- The place stamp

void Frm_kanot_2::Print_Place_string(const std::string& place) {
  Trapped("Print_Place_string of Form frm_kanot_2", [&] {
    const QSizeF size = picture_large_->Scale_Size();
    // The stamp sits near the lower right corner: on a 1000 x 800 canvas it runs from 800 to 970
    // across and from 640 to 760 down. The lower bound of 1 keeps the rectangle from being empty
    // on a tiny canvas.
    const int left = CLng(0.80 * size.width());
    const int top = CLng(0.80 * size.height());
    const int right = CLng(0.97 * size.width());
    const int bottom = CLng(0.95 * size.height());
    const QRect rect(left, top, std::max(1, right - left), std::max(1, bottom - top));
    const QString text = QString::fromStdString(place);
    // Digits of 120 pixels, or as large as the rectangle takes them whole.
    QFont font(QStringLiteral("Arial"));
    int pixels = 120;
    // Sizes are tried downwards, so the first that fits in both directions is the largest. If none
    // fits, the loop ends at 4, a size it has not set itself, hence the call after it.
    for (; pixels > 4; --pixels) {
      font.setPixelSize(pixels);
      const QFontMetrics metrics(font);
      if (metrics.ascent() + metrics.descent() <= rect.height() &&
          metrics.horizontalAdvance(text) <= rect.width()) {
        break;
      }
    }
    font.setPixelSize(pixels);
    QPainter& painter = picture_large_->Painter();
    // The canvas painter is shared with other drawing, so the font, pen and clip set here are
    // undone afterwards.
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.setClipRect(rect);
    painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop, text);
    painter.restore();
    P_Large_refresh();
  });
}

// ---- The event logo

void Frm_kanot_2::Load_logo() {
  Trapped("Load_logo of Form frm_kanot_2", [&] {
    QWidget* logo = Control("Picture_logo");
    // The inner label is made once and reused on later loads; as a child of the logo control it is
    // deleted with it.
    if (!logo_image_) {
      logo_image_ = new QLabel(logo);
      logo_image_->setObjectName(QStringLiteral("Picture_logo_image"));
      logo_image_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    logo_image_->clear();
    g_Logo_File = Read_Ini("Canoe", "event_logo", g_Ini_File, "N/A");
    QImage picture;
    // A file that is no readable picture counts as no logo, so that no page header fails on it.
    if (FileExists(g_Logo_File) && picture.load(QString::fromStdString(g_Logo_File)) &&
        picture.width() > 0 && picture.height() > 0) {
      g_Logo_Loaded = true;
      const QRect inside = logo->contentsRect();
      logo_image_->setGeometry(inside);
      // The smaller ratio keeps the whole logo inside: a 400 x 200 picture in a 100 x 100 area
      // gets 0.25 and becomes 100 x 50. A very flat one, 2000 x 5, would round down to no height,
      // so each side is at least 1.
      const double s = std::min(static_cast<double>(inside.width()) / picture.width(),
                                static_cast<double>(inside.height()) / picture.height());
      logo_image_->setPixmap(
          QPixmap::fromImage(picture.scaled(std::max(1, static_cast<int>(picture.width() * s)),
                                            std::max(1, static_cast<int>(picture.height() * s)),
                                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
      logo->setVisible(true);
    } else {
      g_Logo_Loaded = false;
      logo->setVisible(false);
    }
  });
}

void Frm_kanot_2::item_select_logo_file_Click() {
  Trapped("item_select_logo_file_Click of Form frm_kanot_2", [&] {
    const std::string current = Read_Ini("Canoe", "event_logo", g_Ini_File, "C:\\");
    std::string folder =
        current.find_first_of("/\\") != std::string::npos ? ParsePath(current, 16) : std::string();
    std::error_code error;
    // The error_code form returns false for an unreadable path instead of throwing, and the dialog
    // then opens in the home folder.
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
      folder = QDir::homePath().toStdString();
    }
    File_Dialog_Request request;
    request.title = "Select Logo File";
    request.initial_folder = folder;
    request.filter = "Picture file (*.jpg *.gif *.bmp *.JPG *.GIF *.BMP)";
    const std::optional<std::string> chosen = Open_File_Dialog(request);
    // Leaving the dialog without a choice does not keep the earlier logo: the setting is
    // overwritten and Load_logo applies the change.
    if (!chosen || chosen->empty()) {
      Write_Ini("Canoe", "event_logo", "", g_Ini_File);
      Load_logo();
      return;
    }
    g_Logo_File = *chosen;
    // Load_logo reads the path back from the settings file, so it must be written first.
    Write_Ini("Canoe", "event_logo", g_Logo_File, g_Ini_File);
    Load_logo();
    Arrange_Frames();
  });
}

}  // namespace zv

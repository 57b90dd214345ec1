#include "shell/frm_export.h"

#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/globals.h"
#include "core/ui/form_pos.h"
#include "core/ui/window_registry.h"
#include "platform/dialogs.h"
#include "platform/vb_convert.h"
#include "recording/video_file.h"
#include "shell/frm_kanot_2.h"
#include "shell/twips.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

// A label that answers a click, as the original's labels did.
class Click_Label final : public QLabel {
 public:
  Click_Label(const char* name, QWidget* parent) : QLabel(parent) {
    setObjectName(QString::fromLatin1(name));
    // A sunken box shows where to click while the value is still empty.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setCursor(Qt::PointingHandCursor);
  }
  std::function<void()> on_click;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        on_click) {
      on_click();
    }
  }
};

QLabel* Make_Label(QWidget* parent, const char* name, const char* caption) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

Frm_kanot_2* Main_Window() { return dynamic_cast<Frm_kanot_2*>(Loaded_Window("Frm_kanot_2")); }

bool Name_Taken(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The field number a value label holds; nothing while it is empty.
std::optional<int32_t> Point_Of(const QLabel* label) {
  const std::string text = label->text().toStdString();
  if (text.empty()) return std::nullopt;
  return CLng(text);
}

}  // namespace

Frm_export::Frm_export() : QWidget(nullptr) {
  setObjectName(QString::fromLatin1(Form_Name));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Export"));
  setMouseTracking(true);
  // The face and size the window was laid out in.
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  setFixedSize(Twips_To_Pixels(4140), Twips_To_Pixels(2220));

  Place_Twips(Make_Label(this, "Label1", "Inpoint"), 120, 120, 735, 255);
  auto* in = new Click_Label("Lbl_inpoint", this);
  in->on_click = [this] { Lbl_inpoint_Click(); };
  Lbl_inpoint_ = in;
  Place_Twips(in, 120, 480, 615, 375);
  Place_Twips(Make_Label(this, "Label2", "Outpoint"), 960, 120, 735, 255);
  auto* out = new Click_Label("Lbl_outpoint", this);
  out->on_click = [this] { Lbl_outpoint_Click(); };
  Lbl_outpoint_ = out;
  Place_Twips(out, 960, 480, 615, 375);
  Cmd_export_ = new QPushButton(QStringLiteral("Export"), this);
  Cmd_export_->setObjectName(QStringLiteral("Cmd_export"));
  Cmd_export_->setAutoDefault(false);
  Place_Twips(Cmd_export_, 240, 1200, 1335, 495);
  connect(Cmd_export_, &QPushButton::clicked, this, [this] { Cmd_export_Click(); });

  Window_Loaded(this);
  Trapped("Form_Load of Form Frm_export", [&] { Form_Load(); });
}

Frm_export::~Frm_export() { Window_Unloaded(this); }

void Frm_export::Form_Load() { Restore_Window_Pos(*this); }

void Frm_export::closeEvent(QCloseEvent* event) {
  Trapped("Form_QueryUnload of Form Frm_export", [&] {
    Store_Form_Pos(Form_Name, x() * Twips_Per_Pixel, y() * Twips_Per_Pixel, 0, 0);
    if (Frm_kanot_2* main = Main_Window()) main->Set_checked("item_export_form", false);
  });
  event->accept();
}

void Frm_export::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  unsetCursor();
}

std::string Frm_export::Export_File_Name(const std::string& heat, int32_t field) {
  char number[16];
  std::snprintf(number, sizeof number, "%04d", static_cast<int>(field));
  return "Heat" + heat + "_" + number + ".jpg";
}

void Frm_export::Lbl_inpoint_Click() {
  Trapped("Lbl_inpoint_Click of Form Frm_export", [&] {
    if (!g_Viewer_window) return;
    Lbl_inpoint_->setText(QString::number(g_Viewer_window->Slider_value()));
    Set_Focus();
  });
}

void Frm_export::Lbl_outpoint_Click() {
  Trapped("Lbl_outpoint_Click of Form Frm_export", [&] {
    if (!g_Viewer_window) return;
    Lbl_outpoint_->setText(QString::number(g_Viewer_window->Slider_value()));
    Set_Focus();
  });
}

void Frm_export::Cmd_export_Click() {
  Trapped("Cmd_export_Click of Form Frm_export", [&] {
    const std::optional<int32_t> in_point = Point_Of(Lbl_inpoint_);
    const std::optional<int32_t> out_point = Point_Of(Lbl_outpoint_);
    if (!in_point || !out_point) {
      System_Beep();
      return;
    }
    Frm_kanot_2* main = Main_Window();
    if (!main || !g_Video_File || !g_Video_File->File_open()) {
      MsgBox("No file open!", vbOKOnly);
      return;
    }
    // Counted in 32 bits: an out point at the top of the 16-bit range ends there instead of
    // wrapping round. The range ends where the slider does: it numbers two fields to a frame
    // whether or not the recording is interlaced, and each field is written as the slider shows
    // it; the handler's own field count is one to a frame for a recording that is not
    // interlaced, and would leave its second half out without a word.
    const int32_t first = std::max<int32_t>(*in_point, 1);
    const int32_t last = std::min<int32_t>(*out_point, main->Slider_max());
    if (first > last) return;
    // A recording cut short holds no picture past its last whole frame: a file named as such a
    // field would hold the corrupt-frame picture. Only the whole fields are written.
    const int32_t file_ends = g_Video_File->Last_Whole_Field();
    if (first > file_ends) {
      MsgBox(Past_End_Text(first, first, file_ends) + " Nothing was exported.",
             vbOKOnly + vbExclamation);
      return;
    }
    const int32_t last_whole = std::min(last, file_ends);

    // The heat from the file's own name: a "Heat" in a folder name above it says nothing.
    const std::string heat =
        Heat_number_from_Filename(fs::path(g_Video_File->File_name()).filename().string());
    const std::string start = !g_Frame_Export_Folder.empty() && FolderExists(g_Frame_Export_Folder)
                                  ? g_Frame_Export_Folder
                                  : QDir::homePath().toStdString();
    const std::optional<std::string> chosen =
        Browse_Folder_Dialog("Folder for the exported fields", start);
    if (!chosen || chosen->empty()) return;
    g_Frame_Export_Folder = *chosen;
    const fs::path folder(*chosen);

    std::vector<fs::path> files;
    fs::path first_taken;
    for (int32_t i = first; i <= last_whole; ++i) {
      const std::string name = Export_File_Name(heat, i);
      if (fs::path(name).filename() != fs::path(name) || name.find('\0') != std::string::npos) {
        MsgBox("\"" + name + "\" is not a file name of the chosen folder! Nothing was exported.",
               vbOKOnly + vbExclamation);
        return;
      }
      files.push_back(folder / name);
      if (first_taken.empty() && Name_Taken(files.back())) first_taken = files.back();
    }
    const bool replace = !first_taken.empty();
    if (replace && MsgBox(first_taken.string() +
                              "\r\nexists already. Replace it and every other field file of this "
                              "export that exists?",
                          vbOKCancel + vbQuestion + vbDefaultButton2) != vbOK) {
      return;
    }

    for (int32_t i = first; i <= last_whole; ++i) {
      const std::string file = files[static_cast<size_t>(i - first)].string();
      main->Set_slider_value(i);
      Slider_play_Scroll();
      VbError error{0};
      if (!Caught([&] { main->Save_Jpeg(file, replace); }, &error)) {
        MsgBox(
            file + "\r\ncould not be written: " + error.description() + "\r\nThe export stopped.",
            vbOKOnly + vbExclamation);
        return;
      }
    }
    if (last_whole < last) {
      MsgBox(Past_End_Text(last_whole + 1, last, file_ends) +
                 (last_whole + 1 == last ? " It was" : " They were") + " not exported.",
             vbOKOnly + vbExclamation);
    }
  });
}

}  // namespace zv

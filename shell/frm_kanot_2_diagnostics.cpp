// The main window's items for the people who support the system: readouts, display aids
// switched by their check marks, the trace channel, a printer test, the disk test, the folder
// browser, the frame export window and the file properties window; and Save_Jpeg, which the
// frame export hands each field to.
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/disk_perf.h"
#include "core/error_trap.h"
#include "core/globals.h"
#include "core/system_info.h"
#include "core/trace.h"
#include "core/ui/window_registry.h"
#include "platform/dialogs.h"
#include "platform/own_temp_files.h"
#include "platform/print.h"
#include "platform/twips.h"
#include "platform/vb_error.h"
#include "recording/jpeg_encode.h"
#include "recording/video_file.h"
#include "shell/diagnostics.h"
#include "shell/file_moves.h"
#include "shell/form_properties.h"
#include "shell/frm_export.h"
#include "shell/frm_kanot_2.h"
#include "viewer/canvas_box.h"
#include "viewer/viewer.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

// The quality of the exported fields: close to the recording's own frames, at a fraction of a
// lossless picture's size.
constexpr int16_t Export_JPEG_Quality = 90;

[[noreturn]] void Raise_Errno(int err, const std::string& what) {
  Raise(Vb_Error_From_Errno(err), what + ": " + std::strerror(err));
}

// Writes the bytes into one of the program's hidden temporaries beside the target, which
// becomes the target only once it is whole and on the disk: over an existing file when
// `replace`, otherwise only while no file has that name. A write that fails anywhere leaves no
// temporary and the old file, if any, as it was.
void Write_Through_Temp_File(const std::string& target, const std::vector<uint8_t>& bytes,
                             bool replace) {
  const fs::path to(target);
  Own_Temp_File made;
  if (const int err = Make_Own_Temp_File(to.parent_path(), made)) {
    Raise_Errno(err, "no file can be made in " + to.parent_path().string());
  }
  const int out = made.fd;
  const std::string& part = made.path;
  int err = ::fchmod(out, 0644) == 0 ? 0 : errno;
  for (size_t done = 0; !err && done < bytes.size();) {
    const ssize_t put = ::write(out, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      err = put < 0 ? errno : EIO;
      break;
    }
    done += static_cast<size_t>(put);
  }
  if (!err && ::fsync(out) != 0) err = errno;
  if (::close(out) != 0 && !err) err = errno;
  if (!err) {
    if (replace) {
      if (::rename(part.c_str(), target.c_str()) != 0) err = errno;
    } else {
      err = Rename_No_Replace(part, target);
    }
  }
  if (err) {
    ::unlink(part.c_str());
    if (err == EEXIST) Raise(vberr::File_Already_Exists, "a file of that name exists already");
    Raise_Errno(err, "the file was not written");
  }
}

// A number as the readouts show it: plain decimal, no blanks.
std::string Plain(double value) { return Full_Precision_Text(value); }

}  // namespace

void Frm_kanot_2::Save_Jpeg(const std::string& Filename, bool Replace) {
  // What the finish picture shows, overlay included, as the surface layout the encoder takes.
  const QImage shown =
      picture_large_->Canvas().convertToFormat(QImage::Format_BGR888).mirrored(false, true);
  if (shown.isNull()) Raise(vberr::Invalid_Procedure_Call, "the finish picture is empty");
  const Bgr_Picture picture{shown.constBits(), shown.width(), shown.height(),
                            static_cast<int32_t>(shown.bytesPerLine())};
  Write_Through_Temp_File(Filename, Encode_JPEG(picture, Export_JPEG_Quality), Replace);
}

void Frm_kanot_2::item_display_mode_Click() {
  Trapped("item_display_mode_Click of Form frm_kanot_2",
          [] { MsgBox(g_Marathon_Mode ? "Mode = Marathon" : "Mode = Sprint", vbOKOnly); });
}

void Frm_kanot_2::item_activate_trace_Click() {
  Trapped("item_activate_trace_Click of Form frm_kanot_2", [] { Reset_Trace_Window(); });
}

void Frm_kanot_2::item_do_trace_Click() {
  Trapped("item_do_trace_Click of Form frm_kanot_2", [] { Trace("This is a trace!..."); });
}

void Frm_kanot_2::item_test_trace_Click() {
  Trapped("item_test_trace_Click of Form frm_kanot_2", [] { Trace("Test a trace ************"); });
}

void Frm_kanot_2::item_computer_model_Click() {
  Trapped("item_computer_model_Click of Form frm_kanot_2", [] {
    MsgBox("Computer model : " + Get_Manufacturer_Model() + "\r\nOS_version_WMI : " +
               Get_OS_Caption() + "\r\nGetManufacturer : " + GetManufacturer(),
           vbOKOnly);
  });
}

void Frm_kanot_2::item_display_jpeg_bench_Click() {
  Trapped("item_display_jpeg_bench_Click of Form frm_kanot_2", [this] {
    // The handler keeps the last header it read: only an open recording has a comment to show.
    if (!Check_File_Open()) return;
    MsgBox(g_Video_File->File_comment1(), vbOKOnly);
  });
}

void Frm_kanot_2::item_sizes_Click() {
  Trapped("item_sizes_Click of Form frm_kanot_2", [&] {
    const QRect inner = picture_large_->contentsRect();
    const double outer_height = static_cast<double>(Height_Twips()) / Twips_Per_Pixel;
    const QScreen* on = screen();
    const int screen_height = on ? on->geometry().height() : 0;
    MsgBox("Picture_large.ScaleWidth/Picture_large.ScaleHeight= " + Plain(inner.width()) + "/" +
               Plain(inner.height()) + "\r\nPicture_large.Width/Picture_large.Height= " +
               Plain(picture_large_->width()) + "/" + Plain(picture_large_->height()) +
               "\r\nFrm_kanot_2.ScaleHeight= " + Plain(Client_Height()) +
               "\r\nFrm_kanot_2.Scalewidth= " + Plain(width()) +
               "\r\nFrm_kanot_2.height= " + Plain(outer_height) +
               "\r\nFrm_kanot_2.Height / Screen.TwipsPerPixelY = " + Plain(outer_height) +
               "\r\nScreen.Height / Screen.TwipsPerPixelY = " + Plain(screen_height),
           vbOKOnly);
  });
}

void Frm_kanot_2::item_display_positions_Click() {
  Trapped("item_display_positions_Click of Form frm_kanot_2", [&] {
    setWindowTitle(QStringLiteral("me.top: %1 me.left: %2").arg(Top_Twips()).arg(Left_Twips()));
  });
}

void Frm_kanot_2::item_export_form_Click() {
  Trapped("item_export_form_Click of Form frm_kanot_2", [&] {
    const bool show = !Checked("item_export_form");
    Set_checked("item_export_form", show);
    if (show) {
      Frm_export& form = Form<Frm_export>();
      form.show();
      form.raise();
    } else if (QWidget* form = Loaded_Window(Frm_export::Form_Name)) {
      // Hidden, not unloaded: the in and out points stay for the next showing.
      form->hide();
    }
  });
}

void Frm_kanot_2::item_hide_large_icture_Click() {
  Trapped("item_hide_large_icture_Click of Form frm_kanot_2",
          [&] { picture_large_->setVisible(picture_large_->isHidden()); });
}

void Frm_kanot_2::item_disp_xy_Click() {
  Trapped("item_disp_xy_Click of Form frm_kanot_2",
          [&] { Set_checked("item_disp_xy", !Checked("item_disp_xy")); });
}

void Frm_kanot_2::item_refresh_Click() {
  Trapped("item_refresh_Click of Form frm_kanot_2", [] { P_Large_refresh(); });
}

void Frm_kanot_2::item_browse_for_folder_Click() {
  Trapped("item_browse_for_folder_Click of Form frm_kanot_2",
          [] { Browse_Folder_Dialog("Example", QDir::homePath().toStdString()); });
}

void Frm_kanot_2::item_display_sample_data_Click() {
  Trapped("item_display_sample_data_Click of Form frm_kanot_2", [&] {
    Set_checked("item_display_sample_data", !Checked("item_display_sample_data"));
    Slider_play_Scroll();
  });
}

void Frm_kanot_2::item_file_properties_Click() {
  Trapped("item_file_properties_Click of Form frm_kanot_2", [] {
    if (!g_Video_File || !g_Video_File->File_open()) {
      MsgBox("No file open!", vbOKOnly);
      return;
    }
    const std::string properties = g_Video_File->QV3_Properties();
    Form_properties& form = Form<Form_properties>();
    form.Fill(g_Video_File->File_name(), properties);
    form.show();
    form.raise();
    if (auto* ok = form.findChild<QPushButton*>(QStringLiteral("Command_OK"))) {
      ok->setFocus(Qt::OtherFocusReason);
    }
  });
}

void Frm_kanot_2::item_printer_test_Click() {
  Trapped("item_printer_test_Click of Form frm_kanot_2", [] {
    // The job's name is its own; the application's title stays as it is.
    const std::unique_ptr<Print_Job> job =
        Start_Print_Job("Print_test a very long document name shall be tested here ");
    job->Print_Line("Testing A,B,C");
    job->Print_Line("Testing 1,2,3");
    job->End_Doc();
    QCoreApplication::processEvents();
  });
}

void Frm_kanot_2::item_disk_perf_Click() {
  Trapped("item_disk_perf_Click of Form frm_kanot_2", [] {
    Class_disk_mem_perf perf({}, g_Disk_Perf_Block_Size);
    MsgBox(perf.DiskPerf(), vbOKOnly);
  });
}

}  // namespace zv

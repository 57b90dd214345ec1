/*
 * Builds the fixed-size window around a recording's timing histogram. The caller draws into the
 * picture box and passes the label texts in as one report. The constructor lays out the controls
 * and then reports the window as loaded; the destructor reports it as unloaded. The picture box
 * gets its size and is cleared during layout, so drawing does not have to wait for the window to
 * be shown. Copying and printing both start from a new capture of the window, so the output
 * carries the labels as well as the histogram.
 */
#include "viewer/form_qv3_timing.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>

#include "core/error_trap.h"
#include "core/ui/module_capture.h"
#include "core/ui/window_registry.h"
#include "core/ui/window_utils.h"
#include "platform/print.h"
#include "platform/twips.h"
#include "viewer/canvas_box.h"

namespace zv {

namespace {

// The picture's back colour, RGB(192, 255, 192).
const QColor Timing_Back_Colour(192, 255, 192);

}  // namespace

Form_QV3_Timing::Form_QV3_Timing() : QWidget(nullptr) {
  setObjectName(QStringLiteral("Form_QV3_Timing"));
  setWindowTitle(QStringLiteral("QV3 File timing histogram"));
  setAttribute(Qt::WA_DeleteOnClose);
  Lay_Out();
  // Comes last, so whoever looks the window up from here on finds its controls already made.
  Window_Loaded(this);
}

// The body runs before QWidget deletes the child controls, so they still exist while the window is
// being reported as unloaded.
Form_QV3_Timing::~Form_QV3_Timing() { Window_Unloaded(this); }

void Form_QV3_Timing::Lay_Out() {
  // The picture at its design size, 7335 x 2175 twips, its inside in the back colour.
  Picture_timing_ = new Canvas_Box(this);
  Picture_timing_->setObjectName(QStringLiteral("Picture_timing"));
  Picture_timing_->setGeometry(8, 8, Twips_To_Pixels(7335), Twips_To_Pixels(2175));
  QPalette palette = Picture_timing_->palette();
  palette.setColor(QPalette::Window, Timing_Back_Colour);
  Picture_timing_->setPalette(palette);
  // A hidden box hears of its size only when shown; the histogram is drawn before that.
  QResizeEvent sized(Picture_timing_->size(), QSize());
  // sendEvent delivers before it returns, so the event may live on the stack. It must come before
  // Clear, which would otherwise work on a box that has not heard its size.
  QCoreApplication::sendEvent(Picture_timing_, &sized);
  Picture_timing_->Clear();
  // The frames, the report label and the window take their width from the picture. At 15 twips a
  // pixel it is 489 wide and 145 high, so it ends at y = 153, just above the frame at 160.
  const int width = Picture_timing_->width();

  Frame_filedata_ = Named_Control<QGroupBox>(this, "Frame_filedata", "File data");
  Frame_filedata_->setGeometry(8, 160, width, 56);
  Label_filename_ = Named_Control<QLabel>(Frame_filedata_, "Label_filename", "");
  Label_filename_->setGeometry(8, 18, width - 16, 16);
  Label_File_info_ = Named_Control<QLabel>(Frame_filedata_, "Label_File_info", "");
  Label_File_info_->setGeometry(8, 35, width - 16, 16);

  Frame_writing_computer_ =
      Named_Control<QGroupBox>(this, "Frame_writing_computer", "Writing computer info");
  Frame_writing_computer_->setGeometry(8, 222, width, 74);
  Label_CPU_info_ = Named_Control<QLabel>(Frame_writing_computer_, "Label_CPU_info", "CPU info");
  Label_CPU_info_->setGeometry(8, 18, width - 16, 16);
  Label_Capture_iNFO_ =
      Named_Control<QLabel>(Frame_writing_computer_, "Label_Capture_iNFO", "Capture Info");
  Label_Capture_iNFO_->setGeometry(8, 35, width - 16, 16);
  Label_bitness_ = Named_Control<QLabel>(Frame_writing_computer_, "Label_bitness", "bitness");
  Label_bitness_->setGeometry(8, 52, width - 16, 16);

  Label_printdata_ = Named_Control<QLabel>(this, "Label_printdata", "Report data");
  // Two lines: the time, the program and its build, and slots the histogram could not hold.
  Label_printdata_->setGeometry(8, 300, width, 32);
  Label_printdata_->setWordWrap(true);
  Label_printdata_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* clipboard = Named_Control<QPushButton>(this, "Command_Clipboard", "To Clipboard");
  clipboard->setGeometry(8, 336, 100, 25);
  auto* print = Named_Control<QPushButton>(this, "Command_Print", "Print");
  print->setGeometry(116, 336, 100, 25);
  auto* hide = Named_Control<QPushButton>(this, "Command_HIde_Form", "Hide Form");
  hide->setGeometry(8 + width - 100, 336, 100, 25);
  connect(clipboard, &QPushButton::clicked, this, [this] { Command_Clipboard_Click(); });
  connect(print, &QPushButton::clicked, this, [this] { Command_Print_Form_Click(); });
  connect(hide, &QPushButton::clicked, this, [this] { Command_HIde_Form_Click(); });

  // The picture printed last; never shown.
  Picture2_ = Named_Control<QLabel>(this, "Picture2", "");
  // An explicitly hidden child stays hidden when its parent is shown, so it does not cover other
  // controls.
  Picture2_->setVisible(false);

  // An 8 pixel margin on both sides, and the button row's end (336 + 25) plus 8 below.
  setFixedSize(width + 16, 369);
}

// Replaces the six texts, including the design captions; an empty member blanks its label. The
// histogram is not touched: the caller draws it through Picture_timing().
void Form_QV3_Timing::Show_Report(const Timing_Report& report) {
  Label_filename_->setText(QString::fromStdString(report.File_Name));
  Label_CPU_info_->setText(QString::fromStdString(report.CPU_Info));
  Label_File_info_->setText(QString::fromStdString(report.File_Info));
  Label_Capture_iNFO_->setText(QString::fromStdString(report.Capture_Info));
  Label_bitness_->setText(QString::fromStdString(report.Bitness));
  Label_printdata_->setText(QString::fromStdString(report.Print_Data));
}

void Form_QV3_Timing::Command_Clipboard_Click() {
  Trapped("Command_Clipboard_Click of Form Form_QV3_Timing", [this] {
    // Taken before the clipboard is cleared, so a capture that raises an error leaves the user's
    // clipboard as it was.
    const QImage picture = Capture_Form(*this);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(picture);
  });
}

void Form_QV3_Timing::Command_Print_Form_Click() {
  // The window paints its own picture: the clipboard, which the user may be using, is neither
  // read nor changed.
  Trapped("Command_Print_Form_Click of Form Form_QV3_Timing", [this] {
    const QImage picture = Capture_Form(*this).convertToFormat(QImage::Format_BGR888);
    Picture2_->setPixmap(QPixmap::fromImage(picture));
    Print_Picture page_picture;
    page_picture.width = picture.width();
    page_picture.height = picture.height();
    // QImage pads its rows to a multiple of 4 bytes, so the stride can exceed width times 3: 505
    // pixels need 1515 bytes but take 1516.
    page_picture.stride = static_cast<int>(picture.bytesPerLine());
    page_picture.bottom_up = false;
    // Points into the local image, which owns the pixels and therefore has to outlive the painting
    // below.
    page_picture.bgr = picture.constBits();
    auto job = Start_Print_Job(windowTitle().toStdString());
    job->Paint_Picture(page_picture, 0, 0);
    job->End_Doc();
  });
}

void Form_QV3_Timing::Command_HIde_Form_Click() { Unload_Window(this); }

Form_QV3_Timing& Timing_Form() { return Form<Form_QV3_Timing>(); }

Form_QV3_Timing* Timing_Form_If_Loaded() {
  // The cast gives null both when no window is found and when the one found is of another class.
  return dynamic_cast<Form_QV3_Timing*>(Loaded_Window("Form_QV3_Timing"));
}

}  // namespace zv

/*
 * Builds the About window in code and answers its clicks and menus. The constructor creates and
 * places the widgets, lets Form_Load fill in the texts and hide two menus, and only then reports
 * the window as loaded. The folder, the pictures and the position come afterwards through separate
 * calls. The folder is kept nowhere but in its label's text, which the click handler takes apart
 * again. Holding Ctrl reveals more: the Debug menu when the Form menu opens, and a menu of the
 * main window when the company picture is clicked.
 */
#include "core/ui/frm_about.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <optional>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/formatting.h"
#include "core/general_date.h"
#include "core/globals.h"
#include "core/key_states.h"
#include "core/ui/screen_fit.h"
#include "core/ui/window_registry.h"
#include "core/ui/window_utils.h"
#include "platform/dialogs.h"
#include "platform/print.h"
#include "platform/twips.h"
#include "platform/url_open.h"
#include "platform/vb_error.h"

namespace zv {

namespace {

int Pixels(double twips) { return Twips_To_Pixels(twips); }

const char* const Main_Window_Name = "Frm_kanot_2";
// The folder label reads as this prefix, a line break and the folder. The click handler looks for
// the line break, so the wording may change but must stay on one line.
const char* const Userapp_Prefix = "User appdata at: ";

// A label that tells its owner of a click, with whether Ctrl went with it.
class Click_Label final : public QLabel {
 public:
  explicit Click_Label(QWidget* parent) : QLabel(parent) {}
  // May stay empty; a press is then handled as by a plain label.
  std::function<void(bool ctrl_held)> on_click;

 protected:
  // Acts on the press, not the release, and only for the left button. Ctrl is taken from the event
  // itself, so it is the state that belonged to this click.
  void mousePressEvent(QMouseEvent* event) override {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && on_click) {
      on_click(event->modifiers().testFlag(Qt::ControlModifier));
    }
  }
};

// The product picture: a kayak's bow crossing the red finish line on blue water, with the
// program's name. Our own artwork, drawn here.
QPixmap Product_Logo_Picture() {
  // Drawn on a 240 x 96 design, spread over the resource's 200 x 109 pixels.
  QPixmap picture(200, 109);
  QPainter p(&picture);
  // From here on coordinates are in design units. Both axes stretch differently: x shrinks by
  // 200/240 and y grows by 109/96, so the line at x = 196 lands near pixel 163. The numerators
  // must match the pixmap's size.
  p.scale(200.0 / 240.0, 109.0 / 96.0);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient water(0, 0, 0, 96);
  water.setColorAt(0, QColor(24, 72, 140));
  water.setColorAt(1, QColor(8, 32, 80));
  // A new pixmap's content is undefined, so the background has to cover all of it before anything
  // else is drawn.
  p.fillRect(QRect(0, 0, 240, 96), water);
  p.setPen(QPen(QColor(250, 250, 250, 90), 2, Qt::DotLine));
  // Gives four dotted wave lines, at y = 20, 44, 68 and 92.
  for (int y = 20; y < 96; y += 24) p.drawLine(0, y, 240, y);
  QPainterPath hull;
  hull.moveTo(20, 60);
  hull.lineTo(150, 54);
  hull.quadTo(190, 58, 204, 62);
  hull.quadTo(180, 68, 150, 70);
  hull.lineTo(20, 66);
  hull.closeSubpath();
  // Without this the hull would be outlined with the dotted pen of the waves.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 200, 40));
  p.drawPath(hull);
  p.setPen(QPen(QColor(220, 30, 30), 3));
  // Drawn after the hull, whose tip reaches x = 204, so the line at 196 crosses over the bow.
  p.drawLine(196, 4, 196, 92);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(28);
  font.setBold(true);
  font.setItalic(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(12, 6, 180, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zevarine"));
  return picture;
}

}  // namespace

// The name must match exactly, including case. An unknown name gives an empty result and no error,
// leaving the reaction to the caller.
std::optional<QPixmap> Program_Picture(const std::string& name) {
  if (name == "ZEVARINE_LOGGA") return Product_Logo_Picture();
  return std::nullopt;
}

namespace {

// Turns the empty answer of Program_Picture into error 326 with the resource's name, ahead of the
// dereference.
QPixmap Picture_Or_Raise(const std::string& name) {
  auto picture = Program_Picture(name);
  if (!picture) Raise(326, "Resource with identifier '" + name + "' not found");
  return *picture;
}

// When a label is passed in, parent is ignored: the label must already have been given its parent.
// This lets a Click_Label be named the same way as a plain one.
QLabel* Named_Label(QWidget* parent, const char* name, QLabel* label = nullptr) {
  if (!label) label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

frmAbout::frmAbout() : QMainWindow(nullptr) {
  setObjectName(QStringLiteral("frmAbout"));
  // Closing the window destroys the object, so it must be created with new, and pointers to it die
  // with the close.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* client = new QWidget(this);
  setCentralWidget(client);

  auto* company = new Click_Label(client);
  // Capturing this is tied to ownership: the label is a descendant of the window and does not
  // outlive it.
  company->on_click = [this](bool ctrl) { Picture_company_Click(ctrl); };
  Picture_company_ = Named_Label(client, "Picture_company", company);
  Picture_product_ = Named_Label(client, "Picture_product");
  Picture_product_->setScaledContents(false);
  Lbldescription_ = Named_Label(client, "Lbldescription");
  Lbldescription_->setAlignment(Qt::AlignCenter);
  QFont bold = Lbldescription_->font();
  bold.setBold(true);
  bold.setPointSize(12);
  Lbldescription_->setFont(bold);

  auto* version_frame = new QGroupBox(QStringLiteral("Version info"), client);
  version_frame->setObjectName(QStringLiteral("Frame_version"));
  Lblversion_ = Named_Label(version_frame, "Lblversion");
  Lbl_filedate_ = Named_Label(version_frame, "Lbl_filedate");

  auto* technical_frame = new QGroupBox(QStringLiteral("Technical info"), client);
  technical_frame->setObjectName(QStringLiteral("Frame_technical"));
  Lbl_IP_ = Named_Label(technical_frame, "Lbl_IP");
  Lbl_pelkcap_ = Named_Label(technical_frame, "Lbl_pelkcap");
  Label_phidget_version_ = Named_Label(technical_frame, "Label_phidget_version");
  Lbl_PelkGraphics_ = Named_Label(technical_frame, "Lbl_PelkGraphics");
  Lbl_fourcc_ = Named_Label(technical_frame, "Lbl_fourcc");

  auto* userapp = new Click_Label(client);
  userapp->on_click = [this](bool) { Label_userapp_Click(); };
  Label_userapp_ = Named_Label(client, "Label_userapp", userapp);
  Label_userapp_->setToolTip(QStringLiteral("Click to open this folder!"));
  Label_userapp_->setCursor(Qt::PointingHandCursor);
  // Nothing follows the line break yet, so a click does nothing until appdata supplies a folder.
  Label_userapp_->setText(QString::fromLatin1(Userapp_Prefix) + QLatin1Char('\n'));

  Lbldisclaimer_ = Named_Label(client, "Lbldisclaimer");
  Lbldisclaimer_->setWordWrap(true);
  Lbldisclaimer_->setAlignment(Qt::AlignCenter);

  auto* ok = new QPushButton(QStringLiteral("Ok"), client);
  ok->setObjectName(QStringLiteral("Command_OK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { Command_OK_Click(); });

  // Geometry in twips as the window was designed: a client area of 6900 by 8100.
  Picture_company_->setGeometry(0, 0, Pixels(1560), Pixels(1800));
  // This size in pixels is provisional; Load_Product_Picture resizes the label to its picture and
  // centres it.
  Picture_product_->setGeometry(Pixels(1650), Pixels(120), 240, 96);
  Lbldescription_->setGeometry(Pixels(240), Pixels(1900), Pixels(6420), Pixels(400));
  version_frame->setGeometry(Pixels(240), Pixels(2400), Pixels(6420), Pixels(1150));
  Lblversion_->setGeometry(Pixels(200), Pixels(330), Pixels(6020), Pixels(330));
  Lbl_filedate_->setGeometry(Pixels(200), Pixels(690), Pixels(6020), Pixels(330));
  technical_frame->setGeometry(Pixels(240), Pixels(3650), Pixels(6420), Pixels(1950));
  // The order in this array is the order of the rows from top to bottom.
  QLabel* technical[] = {Lbl_IP_, Lbl_pelkcap_, Label_phidget_version_, Lbl_PelkGraphics_,
                         Lbl_fourcc_};
  for (int i = 0; i < 5; ++i) {
    // Rows are 310 twips apart and 300 high: the tops run 330, 640, 950, 1260, 1570, and the last
    // row ends at 1870, inside the frame's 1950. A sixth row would not fit.
    technical[i]->setGeometry(Pixels(200), Pixels(330 + i * 310), Pixels(6020), Pixels(300));
  }
  Label_userapp_->setGeometry(Pixels(240), Pixels(5700), Pixels(6420), Pixels(700));
  Lbldisclaimer_->setGeometry(Pixels(240), Pixels(6450), Pixels(6420), Pixels(800));
  ok->setGeometry(Pixels(2850), Pixels(7450), Pixels(1200), Pixels(450));
  // The fixed client size, 460 by 540 pixels, is what the window's own size is later derived from.
  client->setFixedSize(Pixels(6900), Pixels(8100));

  QMenuBar* bar = menuBar();
  Menu_Form_ = Named_Menu(bar, "Menu_Form", "Form");
  connect(Named_Action(Menu_Form_, "item_print", "Print"), &QAction::triggered, this,
          [this] { item_print_Click(); });
  // The signal comes just before the menu opens, which is the moment the Debug menu is shown or
  // hidden.
  connect(Menu_Form_, &QMenu::aboutToShow, this, [this] { Menu_Form_Click(); });
  menu_debug_ = Named_Menu(bar, "menu_debug", "Debug");
  connect(Named_Action(menu_debug_, "item_date_formats", "Date formats"), &QAction::triggered, this,
          [this] { item_date_formats_Click(); });
  Menu_sources_ = Named_Menu(bar, "Menu_sources", "Sources");
  connect(Named_Action(Menu_sources_, "item_video_sources", "Video sources"), &QAction::triggered,
          this, [this] { item_video_sources_Click(); });
  connect(Named_Action(Menu_sources_, "item_audio_sources", "Audio sources"), &QAction::triggered,
          this, [this] { item_audio_sources_Click(); });

  // Comes after the menu bar is filled, so that the bar's height is counted along with the client
  // area.
  adjustSize();
  // Needs every label and menu above to exist, as it writes to them without testing the pointers.
  Form_Load();
  Window_Loaded(this);
}

// The counterpart of Window_Loaded in the constructor; it runs however the window is destroyed.
frmAbout::~frmAbout() { Window_Unloaded(this); }

void frmAbout::Form_Load() {
  setWindowTitle(QString::fromStdString("About " + g_Product_Title));
  // A menu in a menu bar is shown or hidden through its action; making the QMenu itself visible
  // would concern its popup instead.
  Menu_sources_->menuAction()->setVisible(false);
  // Blanked first because some are filled only under a condition: the fourcc line needs a
  // non-empty g_DV_FourCC and the file date needs g_Compiled. Otherwise they stay empty.
  for (QLabel* label : {Lblversion_, Lbl_filedate_, Lbl_fourcc_, Lbl_pelkcap_, Lbl_PelkGraphics_,
                        Label_phidget_version_}) {
    label->clear();
  }
  Lblversion_->setText(QString::fromStdString(
      "Version " + std::to_string(Version_Major) + "." + std::to_string(Version_Minor) + "." +
      std::to_string(Version_Revision) + ", Compile date: " + Build_Date));
  Lbldisclaimer_->setText(QStringLiteral(
      "This program is provided as it is, without any warranty. The race official decides "
      "every result."));
  if (!g_DV_FourCC.empty())
    Lbl_fourcc_->setText(QString::fromStdString("DV fourcc: " + g_DV_FourCC));
  Lbldescription_->setText(QString::fromStdString(g_Product_Title));
  if (g_Compiled) Lbl_filedate_->setText(QString::fromStdString(".exe Filedate = " + FileDate()));
  menu_debug_->menuAction()->setVisible(false);
}

// Replaces the whole text, so a second call does not append. The line break must stay directly
// before the folder, since everything after it is what Label_userapp_Click opens.
void frmAbout::appdata(const std::string& ad) {
  Label_userapp_->setText(QString::fromLatin1(Userapp_Prefix) + QLatin1Char('\n') +
                          QString::fromStdString(ad));
}

void frmAbout::Show_sources() { Menu_sources_->menuAction()->setVisible(true); }

void frmAbout::StartSysInfo() {
  MsgBox("System Information Is Unavailable At This Time", vbOKOnly);
}

// Nothing is looked up: the first three arguments are ignored, KeyVal is emptied even if the
// caller had set it, and the result is always false.
bool frmAbout::GetKeyValue(int32_t, const std::string&, const std::string&, std::string& KeyVal) {
  KeyVal.clear();
  return false;
}

void frmAbout::Load_Product_Picture(const std::string& resource_name) {
  // Fetched before the label is touched, so an unknown name raises its error and leaves the old
  // picture standing.
  const QPixmap picture = Picture_Or_Raise(resource_name);
  Picture_product_->setPixmap(picture);
  // The resize has to precede the centring, which uses the label's new width: with a client area
  // of 460 pixels and a picture of 200, the left edge becomes 230 - 100 = 130.
  Picture_product_->resize(picture.size());
  // Centred across the window. Its frame is known only once the window is shown, so the
  // client area's width stands for the outer width (a few pixels apart).
  Picture_product_->move(centralWidget()->width() / 2 - Picture_product_->width() / 2,
                         Picture_product_->y());
  // Paints at once instead of waiting for the event loop.
  Picture_product_->repaint();
}

// The label keeps its designed size here, unlike the product picture's label.
void frmAbout::Load_Company_Picture(const std::string& resource_name) {
  Picture_company_->setPixmap(Picture_Or_Raise(resource_name));
  Picture_company_->repaint();
}

// Takes twips, like the stored window positions, and converts them before the window is moved.
void frmAbout::Set_Position(int32_t left, int32_t top) {
  Move_On_Screen(*this, QPoint(Pixels(left), Pixels(top)));
}

// Hides without closing, so the delete-on-close attribute does not act: the object lives on with
// its texts and pictures and can be shown again.
void frmAbout::Command_OK_Click() { hide(); }

void frmAbout::Menu_Form_Click() {
  // The key state is read after the pending messages ran, as the click was handled then.
  QCoreApplication::processEvents();
  // Set both ways at each opening: opening the Form menu again without Ctrl hides the Debug menu.
  menu_debug_->menuAction()->setVisible(Ctrl_Down());
}

void frmAbout::item_print_Click() {
  Trapped("item_print_Click of Form frmAbout", [&] {
    // Converted to three bytes per pixel, blue first, as the bgr field expects. The image must
    // stay alive until the painting is done, because the picture record only points into its
    // pixels.
    const QImage image = grab().toImage().convertToFormat(QImage::Format_BGR888);
    Print_Picture picture;
    picture.width = image.width();
    picture.height = image.height();
    // Not simply width times 3: Qt pads each row to a multiple of 4 bytes, so a width of 461 takes
    // 1384 bytes, not 1383.
    picture.stride = static_cast<int>(image.bytesPerLine());
    // Qt's first row in memory is the top one.
    picture.bottom_up = false;
    picture.bgr = image.constBits();
    auto job = Start_Print_Job(windowTitle().toStdString());
    job->Paint_Picture(picture, 0, 0);
    job->End_Doc();
  });
}

void frmAbout::item_date_formats_Click() {
  // The first three lines share this one reading and agree with each other. The two ISO lines are
  // not given it, so they can be a second later.
  const Local_Date_Time now = Now_Local();
  const std::string text = "date = " + Format_Date_Time(now, "yyyy-mm-dd") + "\n" +
                           "time = " + Format_Date_Time(now, "hh:nn:ss") + "\n" +
                           "now = " + General_Date_Time_Text(now) + "\n" +
                           "ISODate = " + Date_String() + "\n" + "ISOnow = " + Now_String() + "\n";
  MsgBox(text, vbOKOnly);
}

void frmAbout::item_video_sources_Click() {
  // Built once, so the message and the clipboard carry the same time. The clipboard is written
  // only after MsgBox returns.
  const std::string text = "Video sources at: " + Now_String() + "\n" + g_Computer_Name + "\n";
  MsgBox(text, vbOKOnly, "Video sources, data is copied to Clipboard!");
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

void frmAbout::Label_userapp_Click() {
  // The folder is what the label shows after its first line. It goes to the desktop as a
  // file URL, so nothing in the path can become part of a command.
  const QString text = Label_userapp_->text();
  // The first line break is the one after the prefix, so a folder whose name itself contains a
  // line break is still taken whole.
  const qsizetype line_break = text.indexOf(QLatin1Char('\n'));
  const std::string folder =
      line_break < 0 ? std::string() : text.mid(line_break + 1).toStdString();
  // Covers both a text without a line break and a label that has no folder yet.
  if (folder.empty()) return;
  Open_Url("file://" + Percent_Encode(folder, "/"));
}

void frmAbout::Picture_company_Click(bool ctrl_held) {
  // Either source will do: Ctrl as recorded with the click, or Ctrl as Ctrl_Down reports it now. A
  // plain click ends here.
  if (!(ctrl_held || Ctrl_Down())) return;
  // The main window is reached by its name, as every window of the program is, and its hidden
  // menu is shown for good.
  QWidget* main = Loaded_Window(Main_Window_Name);
  // If the main window is not loaded or has no menu of this name, the click passes without a
  // message.
  QMenu* specials = main ? main->findChild<QMenu*>(QStringLiteral("menu_specials")) : nullptr;
  if (specials) specials->menuAction()->setVisible(true);
}

}  // namespace zv

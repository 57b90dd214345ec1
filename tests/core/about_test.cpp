/*
 * Drives the about box through its child widgets, found by object name, and checks its texts,
 * menus, links, clipboard and printing. The first Form<frmAbout>() call loads the window, whether
 * made by a test or through Child, so a test sets the globals that feed the labels before it
 * touches a widget. The fixture replaces the clock, the dialogs and the URL opener, which lets a
 * test fix the time, expect a message and read back the addresses opened. TearDown unloads the
 * window, so each test starts with a new one.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/ui/frm_about.h"
#include "core/ui/shutdown.h"
#include "core/ui/window_registry.h"
#include "platform/key_state.h"
#include "platform/ui/print_layer.h"
#include "platform/url_open.h"
#include "platform/vb_error.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

class AboutTest : public ::testing::Test {
 protected:
  // The key table and the globals outlive a test, so they are put into a known state here as well
  // as in TearDown.
  void SetUp() override {
    g_Product_Title = "Zevarine_HDMI, Free v.";
    g_Compiled = false;
    g_DV_FourCC.clear();
    Release_All_Vk();
    // The recording opener holds this fixture's address. TearDown must therefore put the former
    // opener back before the fixture is destroyed.
    previous_opener_ = Set_Url_Opener([this](const std::string& url) {
      urls_.push_back(url);
      return true;
    });
  }
  // The dialogs are verified first, while the window still stands. No event loop runs between
  // tests, so the posted DeferredDelete events are delivered by hand; otherwise a window waiting
  // for deletion could live on into the next test.
  void TearDown() override {
    dialogs_.Verify();
    if (QWidget* about = Loaded_Window("frmAbout")) Unload_Window(about);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Set_Url_Opener(previous_opener_);
    Release_All_Vk();
    g_Compiled = false;
    g_Product_Title.clear();
    g_DV_FourCC.clear();
    g_AppData_Folder.clear();
  }
  template <class T>
  T* Child(const char* name) {
    T* child = Form<frmAbout>().findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  std::string Text(const char* label) { return Child<QLabel>(label)->text().toStdString(); }
  // A QMenu is itself visible only while it is popped up. Whether its title shows in the menu bar
  // is told by its menuAction, so that is what is asked.
  bool Menu_Visible(const char* menu) { return Child<QMenu>(menu)->menuAction()->isVisible(); }

  Fake_Clock clock_;
  Scripted_Dialogs dialogs_;
  std::vector<std::string> urls_;
  Url_Opener previous_opener_;
};

TEST_F(AboutTest, LabelsWithoutErrorTrapping) {
  frmAbout& about = Form<frmAbout>();
  EXPECT_EQ(about.windowTitle().toStdString(), "About Zevarine_HDMI, Free v.");
  EXPECT_EQ(Text("Lblversion"), "Version 5.1.13, Compile date: 2017-06-20 17:30");
  EXPECT_EQ(Text("Lbldescription"), "Zevarine_HDMI, Free v.");
  EXPECT_EQ(Text("Lbl_filedate"), "");
  EXPECT_EQ(Text("Lbl_fourcc"), "");
  for (const char* empty : {"Lbl_IP", "Lbl_pelkcap", "Label_phidget_version", "Lbl_PelkGraphics"}) {
    EXPECT_EQ(Text(empty), "") << empty;
  }
  EXPECT_FALSE(Text("Lbldisclaimer").empty());
  EXPECT_EQ(Child<QGroupBox>("Frame_version")->title(), "Version info");
  EXPECT_EQ(Child<QGroupBox>("Frame_technical")->title(), "Technical info");
  EXPECT_EQ(Child<QPushButton>("Command_OK")->text(), "Ok");
  EXPECT_EQ(Child<QLabel>("Label_userapp")->toolTip(), "Click to open this folder!");
  EXPECT_EQ(Child<QMenu>("Menu_Form")->title(), "Form");
  EXPECT_TRUE(Menu_Visible("Menu_Form"));
  EXPECT_FALSE(Menu_Visible("menu_debug"));
  EXPECT_FALSE(Menu_Visible("Menu_sources"));
  // Fifteen twips make a pixel here: 1560 / 15 = 104 and 1800 / 15 = 120.
  const QLabel* company = Child<QLabel>("Picture_company");
  EXPECT_EQ(company->geometry(), QRect(0, 0, 104, 120));  // 1560 by 1800 twips
}

TEST_F(AboutTest, LabelsWithErrorTrapping) {
  g_Compiled = true;
  g_DV_FourCC = "dvsd";
  // The date depends on the program file, so only the leading text is compared, and the next check
  // requires that something follows it.
  EXPECT_TRUE(Text("Lbl_filedate").starts_with(".exe Filedate = ")) << Text("Lbl_filedate");
  EXPECT_GT(Text("Lbl_filedate").size(), std::string(".exe Filedate = ").size());
  EXPECT_EQ(Text("Lbl_fourcc"), "DV fourcc: dvsd");
}

// A window loaded under the main window's name, with its hidden "Specials" menu: the about box
// finds it as it finds the real one.
class Stand_In_Main final : public QMainWindow {
 public:
  // The object name and the menu are set before Window_Loaded registers the window, so whoever
  // finds it there finds it complete.
  Stand_In_Main() {
    setObjectName(QStringLiteral("Frm_kanot_2"));
    specials = menuBar()->addMenu(QStringLiteral("Specials"));
    specials->setObjectName(QStringLiteral("menu_specials"));
    specials->menuAction()->setVisible(false);
    Window_Loaded(this);
  }
  // The window is a local of the test, so it leaves the registry before its memory goes.
  ~Stand_In_Main() override { Window_Unloaded(this); }
  bool Specials_Shown() const { return specials->menuAction()->isVisible(); }
  QMenu* specials;
};

TEST_F(AboutTest, CtrlClickOnTheCompanyPictureShowsSpecials) {
  QLabel* company = Child<QLabel>("Picture_company");
  // No main window loaded: nothing to show, and nothing fails.
  QTest::mouseClick(company, Qt::LeftButton, Qt::ControlModifier);
  Stand_In_Main main;
  // A plain click comes first, to show that the menu stays hidden without Ctrl.
  QTest::mouseClick(company, Qt::LeftButton);
  EXPECT_FALSE(main.Specials_Shown());
  QTest::mouseClick(company, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(main.Specials_Shown());
  // The held Ctrl key, as the key table knows it, counts too.
  main.specials->menuAction()->setVisible(false);
  // The next click carries no modifier of its own, so the menu can only appear because of the key
  // table.
  Set_Vk_Down(vk::CONTROL, true);
  QTest::mouseClick(company, Qt::LeftButton);
  EXPECT_TRUE(main.Specials_Shown());
}

TEST_F(AboutTest, CtrlClickOnFormShowsDebugAndAPlainClickHidesIt) {
  QMenu* form_menu = Child<QMenu>("Menu_Form");
  Set_Vk_Down(vk::CONTROL, true);
  // Emitting aboutToShow runs the menu's handler without popping the menu up, which would need a
  // user to close it.
  emit form_menu->aboutToShow();
  EXPECT_TRUE(Menu_Visible("menu_debug"));
  Set_Vk_Down(vk::CONTROL, false);
  emit form_menu->aboutToShow();
  EXPECT_FALSE(Menu_Visible("menu_debug"));
}

TEST_F(AboutTest, AboutCommandFillsAndShowsTheWindow) {
  g_AppData_Folder = "/tmp/race day/data";
  Do_about();
  frmAbout& about = Form<frmAbout>();
  EXPECT_TRUE(about.isVisible());
  EXPECT_TRUE(about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(Text("Label_userapp"), "User appdata at: \n/tmp/race day/data");
  const QLabel* product = Child<QLabel>("Picture_product");
  EXPECT_FALSE(product->pixmap().isNull());
  // The picture is centred with whole-number division: a picture 101 pixels wide would stand at
  // 230 - 50 = 180.
  EXPECT_EQ(product->x(), 460 / 2 - product->width() / 2);  // 6900 twips across

  // "Ok" hides the window, which stays loaded; the next About command shows the same one.
  QTest::mouseClick(Child<QPushButton>("Command_OK"), Qt::LeftButton);
  EXPECT_FALSE(about.isVisible());
  // The name is given in lower case on purpose: the registry finds frmAbout without regard to
  // case.
  EXPECT_TRUE(IsLoaded("frmabout"));
  Do_about();
  EXPECT_EQ(&Form<frmAbout>(), &about);
  EXPECT_TRUE(about.isVisible());
}

TEST_F(AboutTest, FolderLinkOpensTheFolderAsAFileUrl) {
  frmAbout& about = Form<frmAbout>();
  about.appdata("/tmp/race day/a&b;c");
  QTest::mouseClick(Child<QLabel>("Label_userapp"), Qt::LeftButton);
  // The slashes stay, while the space, the ampersand and the semicolon become %20, %26 and %3B, so
  // that none of them can be read as URL syntax.
  EXPECT_EQ(urls_, std::vector<std::string>{"file:///tmp/race%20day/a%26b%3Bc"});

  about.appdata("");
  EXPECT_EQ(Text("Label_userapp"), "User appdata at: \n");
  QTest::mouseClick(Child<QLabel>("Label_userapp"), Qt::LeftButton);
  // The count is still the one from the first click: with an empty folder the label opens nothing.
  EXPECT_EQ(urls_.size(), 1u);
}

TEST_F(AboutTest, UnknownPictureIsARunTimeError) {
  try {
    Form<frmAbout>().Load_Product_Picture("NO_SUCH_PICTURE");
    FAIL() << "no error";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), 326);
  }
}

TEST_F(AboutTest, DateFormatsAndVideoSources) {
  // One-digit parts show the zero padding: month 5 gives 05 and 9:05:07 gives 09:05:07.
  clock_.Set_Now(2024, 5, 18, 9, 5, 7);
  g_Computer_Name = "finish-tower";
  dialogs_.Expect_Message(
      "date = 2024-05-18\ntime = 09:05:07\nnow = 2024-05-18 09:05:07\nISODate = 2024-05-18\n"
      "ISOnow = 2024-05-18 09:05:07\n");
  Form<frmAbout>().item_date_formats_Click();

  // The Menu_sources menu is hidden until Show_sources is called. Its text joins the time of the
  // fake clock and the computer name, so both are set before this point.
  Form<frmAbout>().Show_sources();
  EXPECT_TRUE(Menu_Visible("Menu_sources"));
  const std::string sources = "Video sources at: 2024-05-18 09:05:07\nfinish-tower\n";
  dialogs_.Expect_Message(sources);
  Child<QAction>("item_video_sources")->trigger();
  EXPECT_EQ(dialogs_.Prompts().back().title, "Video sources, data is copied to Clipboard!");
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), sources);
  // TearDown does not reset the computer name, so the test that set it does.
  g_Computer_Name.clear();
}

TEST_F(AboutTest, PrintPutsTheWindowOnThePrinter) {
  // The process number in the file name keeps test programs running at the same time from writing
  // to the same file.
  const fs::path pdf =
      fs::temp_directory_path() / ("zv-about-" + std::to_string(::getpid()) + ".pdf");
  Pdf_Print_Service printer(pdf.string());
  Print_Service* previous = Set_Print_Service(&printer);
  Form<frmAbout>().show();
  Child<QAction>("item_print")->trigger();
  // The former service goes back before the local printer is destroyed, so no pointer to it is
  // left behind.
  Set_Print_Service(previous);
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_GT(fs::file_size(pdf), 1000u);
  fs::remove(pdf);
}

}  // namespace
}  // namespace zv

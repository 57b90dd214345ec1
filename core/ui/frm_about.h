#pragma once
// frmAbout: the program's identification, version and build date, the date of its executable
// and the local application-data folder, which a click opens in the file manager. Hidden
// conveniences: a Ctrl-click on the company picture shows the main window's "Specials" menu, a
// Ctrl-click on "Form" shows the window's own "Debug" menu.
//
// The about command fills and shows it (Do_about); "Ok" only hides it, closing it through the
// title bar unloads it.

#include <QMainWindow>
#include <QPixmap>
#include <cstdint>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QMenu;

namespace zv {

// The program's pictures by name, as the executable's bitmap resources were: "ZEVARINE_LOGGA",
// the product logo of 200 x 109 pixels. None for an unknown name.
std::optional<QPixmap> Program_Picture(const std::string& name);

class frmAbout : public QMainWindow {
  Q_OBJECT
 public:
  frmAbout();
  ~frmAbout() override;

  // Kept by the window; nothing reads them.
  void Description(const std::string& d) { description_ = d; }
  void Company_Logo(int16_t cl) { company_logo_ = cl; }
  void Product_Logo(int16_t PL) { product_logo_ = PL; }
  // "User appdata at: " and the folder on the next line.
  void appdata(const std::string& ad);

  // What the other members of the family showed here; this program has nothing to show.
  void Display_PelkGraphics() {}
  void Display_PelkCap() {}
  void Display_Phidgets() {}
  void Display_Local_IP() {}
  // Shows the "Sources" menu.
  void Show_sources();
  // This system has no system information tool: the window says so.
  void StartSysInfo();
  // This system keeps nothing in a registry: never found, KeyVal emptied.
  bool GetKeyValue(int32_t KeyRoot, const std::string& KeyName, const std::string& SubKeyRef,
                   std::string& KeyVal);
  // Shows one of the program's pictures ("ZEVARINE_LOGGA"); an unknown name is run-time error
  // 326.
  void Load_Product_Picture(const std::string& resource_name);
  void Load_Company_Picture(const std::string& resource_name);
  // Moves the window, kept on the screen; left and top in twips.
  void Set_Position(int32_t left, int32_t top);

  // The window's commands, as the controls and menus call them.
  void Command_OK_Click();
  void Menu_Form_Click();
  void item_print_Click();
  void item_date_formats_Click();
  void item_video_sources_Click();
  void item_audio_sources_Click() {}
  void Label_userapp_Click();
  // With Ctrl held (given, or down in the key table): the loaded main window's "menu_specials"
  // shown, found by the window's name; nothing while no main window is loaded.
  void Picture_company_Click(bool ctrl_held);

 private:
  void Form_Load();
  void Lay_Out();

  std::string description_;
  int16_t company_logo_ = 0;
  int16_t product_logo_ = 0;

  QLabel* Picture_company_;
  QLabel* Picture_product_;
  QLabel* Lbldescription_;
  QLabel* Lblversion_;
  QLabel* Lbl_filedate_;
  QLabel* Lbl_IP_;
  QLabel* Lbl_pelkcap_;
  QLabel* Label_phidget_version_;
  QLabel* Lbl_PelkGraphics_;
  QLabel* Lbl_fourcc_;
  QLabel* Label_userapp_;
  QLabel* Lbldisclaimer_;
  QMenu* Menu_Form_;
  QMenu* menu_debug_;
  QMenu* Menu_sources_;
};

}  // namespace zv

#pragma once
// Form_Zevarine_marathon: the marathon heat registration window. It shows and edits the heat
// plan (marathon.xml, heat_plan.h): the race name, a clock, the front-office data folder and a
// grid of 30 rows, one per heat (heat ID, name, start time, highest competitor number). It exists
// once, is created on first use and stays until the program ends.
//
// Row r stands for the plan's heat r; heats 31 to 60 have no row but are kept in the plan and
// searched by Find_Heat_from_Competitor. Every box left saves what it put into the plan.

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <string>

#include "marathon/heat_plan.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;

namespace zv {

class Form_Zevarine_marathon final : public QMainWindow {
 public:
  static constexpr int Rows = 30;

  Form_Zevarine_marathon();
  ~Form_Zevarine_marathon() override;

  // The row last passed to Select_Heat; 0 after Deselect_all_Heats and at creation.
  int16_t last_Selected_Heat = 0;

  void Cmd_start_Click() {}
  void Handle_Start_Heat() {}
  // Writes the row's start text into the plan's heat_start (while the plan is present).
  void Update_Start_Heat(int16_t heat);
  void Stop_Heat(int16_t) {}
  void Check_Marathon_Folder();
  void Deselect_all_Heats();
  void Select_Heat(int16_t heat, bool selected);
  void Copy_XML_file();
  void Create_Marathon_File();
  void Save_Marathon_File();
  void Load_Marathon_file();
  void Validate_Start_Times();
  void Load_Form_Data();
  void load_FO_data_folder();
  // Selects the row (Ctrl held adds it to the selection) and fills the set-time window's heat
  // labels from it. A heat without a row selects nothing.
  void Text_heat_Click(int16_t Index);
  int16_t Find_Heat_from_Competitor(const std::string& competitor) const;
  void Create_Zevarine_Marathon_File();
  void Set_Clipboard(const std::string& mytext);
  // Shows the kind of drive that holds the front-office folder.
  void Update_FOD_folder_Remote();

  // The plan is present (m_Marathon_File_Found) and the plan itself, for the tests and the
  // set-time window's older writers.
  bool Plan_Present() const { return m_Marathon_File_Found; }
  const Heat_Plan& Plan() const { return m_Marathon_DOM; }
  // The row's boxes (1 to 30).
  QLineEdit* Heat_Box(int row) const { return Text_heat_[row - 1]; }
  QLineEdit* Name_Box(int row) const { return Text_heat_name_[row - 1]; }
  QLineEdit* Start_Box(int row) const { return Text_start_[row - 1]; }
  QLineEdit* Competitor_Box(int row) const { return Text_competitor_[row - 1]; }
  // A row is selected: its heat ID box has the light green background.
  bool Row_Selected(int row) const;

  void Form_Activate();
  void Timer1_Timer();
  void Label_fodf_Click();
  void Label_fodf_status_Click();
  void item_rename_result_file_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Build_Controls();
  void Build_Menus();
  void Form_Load();
  void Build_Heat_Rows();
  void Check_Marathon();
  void Color_Start_Time(int row);
  void Text_heat_Change(int row);
  void Text_heat_name_Change(int row);
  void Text_start_Change(int row);
  void Text_racename_Change();
  void Text_heat_LostFocus(int row);
  void Text_heat_name_LostFocus(int row);
  void Text_start_LostFocus(int row);
  void Text_competitor_LostFocus(int row);
  void Cmd_stop_Click();
  // Debug "Dump XML": the plan held here, written into the program's own folder.
  void item_dump_xml_Click();
  // Copies the row's heat ID, name and start into the set-time window's heat labels.
  void Fill_Set_Time_Heat(int row);
  int Row_Of(const QObject* box, const std::array<QLineEdit*, Rows>& column) const;

  Heat_Plan m_Marathon_DOM;
  bool m_Marathon_File_Found = false;
  std::string m_FO_Data_Folder;

  QWidget* client_ = nullptr;
  QLabel* Label2_ = nullptr;
  QLineEdit* Text_racename_ = nullptr;
  QLabel* Label_PC_time_ = nullptr;
  QWidget* Shape_circle_ = nullptr;
  QGroupBox* Frame_Zevarine_data_ = nullptr;
  QLabel* Label_fodf_ = nullptr;
  QLabel* Label_fodf_status_ = nullptr;
  QLabel* Label_lastmodified_ = nullptr;
  QGroupBox* Frame_classes_ = nullptr;
  QLabel* Label_heats_ = nullptr;
  std::array<QLineEdit*, Rows> Text_heat_{};
  std::array<QLineEdit*, Rows> Text_heat_name_{};
  std::array<QLineEdit*, Rows> Text_start_{};
  std::array<QLineEdit*, Rows> Text_competitor_{};
  QTimer* Timer1_ = nullptr;
  QMenu* menu_debug_ = nullptr;
  bool loading_ = true;
};

}  // namespace zv

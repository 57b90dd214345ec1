#pragma once
// Frm_Zevarine_Marathon_settime: the marathon set-time window. For each competitor who crosses
// the line the operator shows the finish field in the main window, types the competitor number
// and presses "Set time": the entry (heat, competitor, elapsed time, recording and field) goes
// into the temporary race result document ZevarineMarathon_Temp.xml, which is rewritten after
// every entry. A second entry for a competitor of the same heat opens the duplicate-entry dialog.
// "Close(rename) temporary result file" moves the document to a time-stamped name and starts a
// new one. The window exists once, is created on first use and stays until the program ends.

#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <string>

#include "results/class_zevarine_result_xml.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pugi {
class xml_document;
}

namespace zv {

class Frm_Zevarine_Marathon_settime final : public QMainWindow {
 public:
  Frm_Zevarine_Marathon_settime();
  ~Frm_Zevarine_Marathon_settime() override;

  // The capture time of day of the field on screen, in ms since midnight.
  void Set_Heattime_Local_mill(int32_t htlm) { m_Heattime_Local_mill = htlm; }
  // Label_elapsed := the field's time less the heat's start; empty for a heat without a start.
  void Update_Elapsed_Time();
  void See_Current();
  void See_Previous();
  // Stores the entry the duplicate would have added in place of the earlier one: true when
  // saved.
  bool Override_Result();
  void Update_Num_Entries();
  void Add_Marathon_XML();
  void Handle_Duplicate_Entry();
  void Check_For_Existing_Result_File();
  void Initialize_Result_File();
  void Set_Heat_Start_Time(const std::string& text);
  void Find_Previous_Entry() {}

  // The heat row clicked in the heat registration window: its ID, name and start.
  void Set_Heat(const std::string& id, const std::string& name, const std::string& start);
  // Label_heattime, written by the main window's time display.
  void Set_Heat_Time_Text(const std::string& text);
  // The recording whose field the heat time and elapsed time were taken from is gone: both go.
  void Clear_Field_Time();

  void Command_XML_Click();
  void Command_find_heat_Click();
  void Command_close_Click();

  // Older writers that no command reaches: a line per time taken in marathon_results.csv, and
  // an element per time taken in the document of marathon_results.xml (root
  // `Marathon_results`, one `Marathon_result` per entry), written whole after each.
  void Append_CSV_Result();
  void Initiate_Marathon_DOM();
  void Add_Marathon_Result();
  void Serialize_Marathon_DOM();

  const std::string& Temp_Result_File() const { return m_Temp_Result_File; }
  Class_Zevarine_result_XML& Result_XML() { return m_Result_XML; }
  // The earlier entry's field is on screen (the dialog's "Show earlier entry").
  bool Showing_Previous() const { return m_Showing_Previous; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build_Controls();
  void Form_Load();
  // Shows the recording at the field; false when it cannot be opened (the one open stays).
  bool Show_Recording(const std::string& path, int32_t field);
  // There is a race result document to add entries to and close; otherwise says so.
  bool Result_File_Ready();
  // Tells that the entry was not saved, and why.
  void Say_Not_Saved(int err);

  Class_Zevarine_result_XML m_Result_XML;
  // The document of marathon_results.xml; none until the first older-writer entry.
  std::shared_ptr<pugi::xml_document> m_Marathon_DOM;
  std::string m_Temp_Result_File;
  std::string m_Prev_Video_File;
  int16_t m_Prev_Video_Frame = 0;
  std::string m_Cur_Video_File;
  int16_t m_Cur_Video_Frame = 0;
  int32_t m_Heattime_Local_mill = 0;
  uint32_t m_Last_Entry_Tick = 0;
  bool m_Has_Entry_Tick = false;
  bool m_Showing_Previous = false;
  // The entry a duplicate would have added: what "Override old entry" stores.
  std::string m_Pending_Elapsed;
  std::string m_Pending_File;
  std::string m_Pending_Frame;

  QLabel* Label_num_competitors_ = nullptr;
  QLineEdit* Text_kanoe_num_ = nullptr;
  QPushButton* Command_XML_ = nullptr;
  QPushButton* Command_find_heat_ = nullptr;
  QPushButton* Command_close_ = nullptr;
  QLabel* Lbl_heatID_ = nullptr;
  QLabel* Lbl_heatname_ = nullptr;
  QLabel* Label_starttime_ = nullptr;
  QLabel* Label_heattime_ = nullptr;
  QLabel* Label_elapsed_ = nullptr;
};

}  // namespace zv

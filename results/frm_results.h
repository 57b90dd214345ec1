#pragma once
// Frm_results ("Zevarine Results"): the window beside the main window that shows the ranked heat
// of the open recording (event name, heat id, a row per place with lane, time and gap to the
// winner), and carries the print target, the result export with its folder and format, and
// "Clear all results". It computes no results: the viewer fills its rows through Results_rows.
// A click on a place number shows that place's finish field in the main window.
//
// The window exists once (Form<Frm_results>(), registered as "Frm_results"). Controls carry
// their names as objectName; an element of a control array is named with its index after an
// underscore: "Lbl_result_rank_0" ... "Lbl_result_rank_15", "Opt_printer_0", "Opt_exp_format_1".
//
// The window has 16 rows, one per lane a heat can have, so no placed lane is ever left out of
// the window, the export or the result sheet. Rows are 300 twips apart (tops 2400, 2700, ...,
// 6900) so that all 16 fit above the frames.

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "viewer/results_rows.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zv {
struct Result_Row;
}

namespace zv {

class Picture_Box;

class Frm_results : public QMainWindow, public Results_rows {
  Q_OBJECT

 public:
  static constexpr const char* Form_Name = "Frm_results";
  // Geometry in twips.
  static constexpr int Row_Top = 2400;
  static constexpr int Row_Pitch = 300;
  static constexpr int Frames_Top = Row_Top + Row_Count * Row_Pitch + 180;
  static constexpr int Window_Width = 4435;
  // The designed inner height, grown by as much as the frames moved down for the extra rows.
  static constexpr int Window_Height = 12648 + (Frames_Top - 7080);

  // Form_Load.
  Frm_results();
  ~Frm_results() override;

  // ---- Results_rows: what the viewer writes.
  void Set_cell(int row, Column column, const std::string& text) override;
  std::string Cell(int row, Column column) const override;
  void Set_heat(const std::string& heat_id) override;
  std::string Heat() const override;
  void Set_capture_time(const std::string& text) override;
  std::string Capture_time() const override;
  // Shows g_Heat_Start_Correction in the correction boxes ("-" and red when negative, blue
  // otherwise), then the corrected start time.
  void Display_Compensate_Mill() override;
  // Empties the four row arrays and Lbl_capture_time; Lbl_heat stays.
  void Clear_Results() override;

  // ---- Public variables.
  // The heat's start as a time of day; 0 while the recording has none that can be read.
  int32_t orig_Start_Local_Time() const { return orig_Start_Local_Time_.value_or(0); }
  // Nothing: the recording's start cannot be read. Both start times then show empty boxes, and
  // the correction cannot be changed until a start is set again.
  void orig_Start_Local_Time(std::optional<int32_t> value) { orig_Start_Local_Time_ = value; }
  bool Start_Known() const { return orig_Start_Local_Time_.has_value(); }
  int32_t Corrected_Start_Local_Time() const { return Corrected_Start_Local_Time_; }
  void Corrected_Start_Local_Time(int32_t value) { Corrected_Start_Local_Time_ = value; }
  int16_t m_Index() const { return m_Index_; }
  const std::string& m_Result_Heat_Letter() const { return m_Result_Heat_Letter_; }
  int16_t Y_Pos_After_Results() const { return Y_Pos_After_Results_; }
  void Y_Pos_After_Results(int16_t value) { Y_Pos_After_Results_ = value; }

  // ---- Public procedures.
  void Set_Index(int16_t index) { m_Index_ = index; }
  void Set_Heat_Letter(const std::string& letter) { m_Result_Heat_Letter_ = letter; }
  // "Exported results to file:" and the path, in the message frame.
  void Show_Export_Mess();
  // The heat result table has a fixed size: always true.
  bool lane_all_heats_array_Dimensioned() const { return true; }
  // Hours, minutes, seconds and hundredths of the time into the labels, as plain numbers.
  static void Display_Time_Components(const std::vector<QLabel*>& lbl_array, int32_t mill_time);
  // Creates rows 1 to 15 below row 0.
  void Create_Result_Objects();
  // g_Print_Target from g_Print_Preview.
  void Handle_Preview();
  void Load_Export_Folder();
  // Shows the finish field of place row + 1 in the main window.
  void GoTo_Field(int16_t row);
  static std::string Pad_left(const std::string& in_string, int16_t length);
  void Load_Export_format();
  bool Check_Export_Folder();
  // Empties Lbl_heat and sets the correction and both start times to 0, showing them.
  void Clear_Heat_Data();
  void Export_CSV_file();
  void Export_New_XML_File();
  // Shows the kind of drive of g_Export_Folder in Pict_remote.
  void Update_capture_folder_Remote();

  // The older result writers, which nothing calls: the heat result document and the
  // comma-separated ".lif" file.
  void Export_XML_file();
  void Export_LIF_file();

  // ---- The start-time correction ("Start correction" frame).
  // The buttons never take the correction beyond a day less 10 ms either way. A header written
  // elsewhere may hold one beyond it: the rows and the corrected start use it as it is, the
  // boxes show the limit with Lbl_correction_beyond, a click steps from the limit, and the file
  // keeps it until the operator changes it.
  static constexpr int32_t Correction_Limit = 86399990;
  // No unit selected: every correction box back to the button face, the step 0.
  void Deselect_Correction_Items();
  // Writes g_Heat_Start_Correction into the recording as heat 1's start correction. A write
  // that did not reach the file is reported, and the correction in memory, in the header
  // document and in the boxes goes back to what the file holds.
  void Update_File_With_Time_Correction();
  // The stored start in the boxes Lbl_hms, or empty boxes and no unit picked while there is no
  // start; the correction buttons are enabled only with a start. The opening of a recording
  // calls it, which also ends a hold of a correction button begun on the recording before.
  void Display_Original_Start_Time();
  // Corrected_Start_Local_Time = the start plus the correction, within the day, in the boxes
  // Lbl_hms_corrected; without a start 0, and the boxes empty.
  void Display_Corrected_Start_Time();

  // The correction's event handlers, as the controls' mouse events reach them.
  void Lbl_hms_correction_Click(int index);
  void Lbl_hms_correction_MouseDown(int index, Qt::MouseButton button);
  void Cmd_time_MouseDown(int index);
  void Cmd_time_MouseUp(int index);
  // One repeated step while a correction button is held; the window's repeat timer runs it.
  void Timer_repeat_Timer();
  QTimer& Timer_repeat() { return Timer_repeat_; }
  int32_t m_Correction_Step() const { return m_Correction_Step_; }
  bool m_Button_Held() const { return m_Button_Held_; }

  // ---- Printing (results/frm_results_print.cpp).
  // Draws the page header on the print surface; `success` tells whether it was drawn. A
  // failure gives the page up (nothing of it is printed or left on the preview).
  void Print_Static_Content(bool& success);
  // A whole result sheet, with the finish pictures below the table when `pictures_too`; ends
  // the job.
  void Print_Results(bool pictures_too);
  void item_printer_test_Click();
  void item_test_position_Click();
  // "Results" or "Series": the kind of the last result sheet, part of its job title.
  const std::string& Job_Kind() const { return m_Job_Kind_; }

  // ---- Event handlers (also what tests drive).
  void Lbl_result_rank_MouseDown(int row);
  void Lbl_result_rank_MouseMove(int row);
  void Opt_printer_Click(int index);
  void Opt_exp_format_Click(int index);
  void Pict_export_folder_Click();
  void Cmd_export_Click();
  void Cmd_result_export_OK_Click();
  void item_clear_all_results_Click();

  // The event-name label (caption and tool tip).
  QLabel* lbl_event_name() const { return lbl_event_name_; }
  // The open recording's event name in lbl_event_name, or the program's own without one.
  void Show_Event_Name();
  // The export frame's alternative name for the next CSV export.
  const std::string& m_Alt_Export_Name() const { return m_Alt_Export_Name_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Form_Load();
  void Build_Controls();
  void Build_Menus();
  QLabel* Row_Label(int row, Column column) const;
  std::vector<Result_Row> Row_Texts() const;
  void Build_Correction_Frame();
  bool Correction_Event(QObject* watched, QEvent* event);
  void Step_Correction();
  void End_Hold();

  QWidget* client_ = nullptr;
  QLabel* lbl_event_name_ = nullptr;
  QLabel* Lbl_heat_ = nullptr;
  QGroupBox* Frm_printer_ = nullptr;
  std::array<QRadioButton*, 2> Opt_printer_{};
  std::array<std::array<QLabel*, Row_Count>, 4> rows_{};
  QGroupBox* Frm_time_select_ = nullptr;
  QGroupBox* Frm_export_ = nullptr;
  QGroupBox* Frm_export_mess_ = nullptr;
  QPlainTextEdit* Text_export_mess_ = nullptr;
  QPushButton* Cmd_result_export_OK_ = nullptr;
  QLabel* Lbl_capture_time_ = nullptr;
  Picture_Box* Picture_preview_ = nullptr;
  Picture_Box* Pict_temp_ = nullptr;
  std::array<QRadioButton*, 3> Opt_exp_format_{};  // elements 1 and 2
  Picture_Box* Pict_export_folder_ = nullptr;
  Picture_Box* Pict_remote_ = nullptr;
  QPushButton* Cmd_export_ = nullptr;
  QMenu* menu_debug_ = nullptr;

  std::optional<int32_t> orig_Start_Local_Time_ = 0;
  int32_t Corrected_Start_Local_Time_ = 0;
  int16_t m_Index_ = 0;
  std::string m_Result_Heat_Letter_;
  int16_t Y_Pos_After_Results_ = 0;
  std::string m_Alt_Export_Name_;

  // The start-time correction frame.
  std::array<QLabel*, 4> Lbl_hms_{};
  std::array<QLabel*, 4> Lbl_hms_correction_{};
  std::array<QLabel*, 4> Lbl_hms_corrected_{};
  QLabel* Lbl_Minus_ = nullptr;
  // Shown when the correction in force lies beyond what the boxes show (the limit).
  QLabel* Lbl_correction_beyond_ = nullptr;
  std::array<QPushButton*, 2> Cmd_time_{};
  QGroupBox* Frm_orig_time_ = nullptr;
  QGroupBox* Frm_correction_ = nullptr;
  QGroupBox* Frm_Corrected_time_ = nullptr;
  int32_t m_Correction_Step_ = 0;
  int32_t m_Repeat_Delay_ = 0;
  bool m_Button_Held_ = false;
  int m_Held_Button_ = 0;
  // The recording the held button was pressed on: the release writes into that one only.
  std::string m_Held_Recording_;
  QTimer Timer_repeat_;

  std::string m_Job_Kind_;
};

}  // namespace zv

#pragma once
// The results window's rows as the finish viewer fills them. The results window implements this;
// only the main window's Fill_Results and Clear_Results write the rows' captions.

#include <string>

namespace zv {

class Results_rows {
 public:
  // A heat has up to 16 lanes, so the window has a row for each of them.
  static constexpr int Row_Count = 16;

  virtual ~Results_rows() = default;

  // Row r (0 to Row_Count - 1): `Lbl_result_rank`, `Lbl_result_lane`, `Lbl_result_time`,
  // `Lbl_result_delta_time`.
  enum class Column { Rank, Lane, Time, Delta };
  virtual void Set_cell(int row, Column column, const std::string& text) = 0;
  virtual std::string Cell(int row, Column column) const = 0;

  // `Lbl_heat`: the heat id, its font fitted to the label (the largest size from 110 down to 8
  // in steps of 2 at which it fits, measured in `Pict_temp`) and the same text as its tool tip.
  virtual void Set_heat(const std::string& heat_id) = 0;
  virtual std::string Heat() const = 0;
  // `Lbl_capture_time`.
  virtual void Set_capture_time(const std::string& text) = 0;
  virtual std::string Capture_time() const = 0;

  // The results window's own members the viewer calls.
  // Shows g_Heat_Start_Correction in the hours, minutes, seconds and hundredths labels.
  virtual void Display_Compensate_Mill() = 0;
  // Blanks the four row label arrays for all rows and the capture-time label.
  virtual void Clear_Results() = 0;
};

}  // namespace zv

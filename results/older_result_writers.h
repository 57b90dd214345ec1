#pragma once
// The two older result formats beside the export: the heat result document (root
// `heat_result`, ISO-8859-1) and the comma-separated ".lif" file, made from the texts of the
// result rows. Nothing in the program offers them to the operator.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "results/result_export.h"

namespace zv {

// The program's web address, at the end of the heat result document's comment.
inline constexpr const char* Zevarine_Web_Address = "https://www.zevarine.example/";

// The facts of the heat result document beside the rows.
struct Heat_Result_Facts {
  std::string event_name;
  std::string heat;  // the heat id as the window shows it
  int32_t capture_time = 0;
  std::string computer_name;
  std::vector<Result_Row> rows;  // until the first row without a place
};

// The heat result document as the bytes of its file: the declaration, the comment, the root
// with one empty `result` element per row, each on a line of its own after a tab; lines end
// CR LF. A character ISO-8859-1 lacks is a character reference, a control character that XML
// cannot hold a blank.
std::string Heat_Result_Xml_Bytes(const Heat_Result_Facts& facts);

// The ".lif" text (UTF-8; the file holds it in Windows-1252), lines ending CR LF: ",," and the
// heat, then per row: place, empty, lane, three empty, the time without its leading blanks,
// empty and the delta when there is one. A comma inside a text becomes "." and a line break a
// blank, so a text never adds a field or a line.
std::string Result_Lif_Text(const std::string& heat, const std::vector<Result_Row>& rows);

// folder/ZQ_Result_Heat<heat>.lif, or folder/<alternative>.lif, named as the CSV export is.
std::filesystem::path Lif_Export_Path(const std::string& folder, const std::string& heat,
                                      const std::string& alternative);

}  // namespace zv

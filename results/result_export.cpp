/*
 * Turns the facts of a heat into export content and decides the path it goes to. Both formats
 * share the time and date helpers and stop at the first row without a place, so the CSV text and
 * the race result document agree on start, last capture and competitors. Path building runs in two
 * stages: outside text is first made harmless, then the finished name is checked before it is
 * joined to the folder. Nothing here writes a file; callers get a text, a path or a filled
 * document.
 */
#include "results/result_export.h"

#include <sys/stat.h>

#include <cstdio>

#include "core/formatting.h"
#include "platform/native_path.h"
#include "platform/trim.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "results/class_zevarine_result_xml.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

constexpr int32_t Day_Mill = 86400000;

// A line break inside a field would end the line early (and a bare LF breaks a CR LF file):
// it becomes a blank, as a value of the settings file does.
std::string Field(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

}  // namespace

std::string Start_Text(const std::optional<int32_t>& mill) {
  return mill ? Time_Of_Day_Text(*mill) : std::string();
}

fs::path Export_File_Path(const std::string& folder, const std::string& name) {
  // "." and ".." name directories, a "/" would lead into another folder, and a NUL would cut the
  // name short in system calls.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    Raise(vberr::Path_File_Access_Error);
  }
  return Native_Path(folder) / name;
}

bool Is_Write_Protected(const fs::path& path) {
  // A missing entry, or one that is not a regular file, counts as not protected.
  struct stat st {};
  // The entry itself is judged: a link is replaced by the export, never followed.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string Time_Of_Day_Text(int32_t mill) {
  // The second modulo brings negative counts into the day: -1000 gives 86399000, shown as
  // 23:59:59.
  const int32_t of_day = ((mill % Day_Mill) + Day_Mill) % Day_Mill;
  const int32_t seconds = of_day / 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

std::string Four_Digit_Year_Date(const std::string& creation_date) {
  if (creation_date.compare(0, 2, "20") == 0) return creation_date;
  return "20" + creation_date;
}

std::string Last_Capture_Text(const std::string& last_capture_time) {
  int32_t mill = 0;
  // Text that is not numeric and numeric text that CLng refuses both end as the empty text, so no
  // error reaches the export.
  if (!IsNumeric(last_capture_time)) return {};
  try {
    mill = CLng(std::string_view(last_capture_time));
  } catch (const VbError&) {
    return {};
  }
  return Time_Of_Day_Text(mill);
}

std::string Result_Csv_Text(const Export_Facts& facts) {
  // The two times skip Field because they hold only digits and colons, or nothing.
  std::string text =
      Field(facts.event_name) + ";" + Field(facts.heat) + ";" +
      Field(Four_Digit_Year_Date(facts.creation_date)) + ";" + Start_Text(facts.heat_start_mill) +
      ";" + Last_Capture_Text(facts.last_capture_time) + ";" + Field(facts.computer_name) + "\r\n";
  for (const Result_Row& row : facts.rows) {
    if (row.place.empty()) break;
    text += Field(row.place) + ";" + Field(row.lane) + ";" + Field(std::string(LTrim(row.time)));
    // A row without a delta ends after the time, with no trailing semicolon.
    if (!row.delta.empty()) text += ";" + Field(row.delta);
    text += "\r\n";
  }
  text += "end\r\n";
  return text;
}

std::string Export_Name_Part(const std::string& text) {
  std::string name;
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    name += (c == '/' || c == '\\' || code < 0x20 || code == 0x7F) ? '_' : c;
  }
  // The search restarts from the front because a replacement can leave another pair: "...."
  // becomes "_.." and then "__". Each pass shortens the name by one, so the loop ends.
  for (size_t at = name.find(".."); at != std::string::npos; at = name.find("..")) {
    name.replace(at, 2, "_");
  }
  return name;
}

fs::path Csv_Export_Path(const std::string& folder, const std::string& heat,
                         const std::string& alternative) {
  std::string name = Export_Name_Part(alternative.empty() ? "ZQ_Result_Heat" + heat : alternative);
  name += ".csv";
  Safe_Name_Part(name);
  // Checked last, so the name is judged as Safe_Name_Part left it.
  return Export_File_Path(folder, name);
}

fs::path Xml_Export_Path(const std::string& folder, const std::string& heat_number) {
  return Export_File_Path(folder, Export_Name_Part("ZQ_Result_Heat" + heat_number) + ".xml");
}

void Fill_Course_Document(Class_Zevarine_result_XML& document, const Export_Facts& facts,
                          const Course_Facts& course) {
  document.Initialize_DOM();
  document.Set_Comment(course.comment);
  document.XML_Filename(course.file_name);
  document.Backoffice_Host(course.backoffice_host);
  document.Capture_Host(course.capture_host);
  document.EventName(facts.event_name);
  document.RaceType("course");
  document.Video_Initiated(Four_Digit_Year_Date(facts.creation_date));
  document.Heat_Started(Start_Text(facts.heat_start_mill));
  document.Last_Capture(Last_Capture_Text(facts.last_capture_time));
  document.lastFile("True");
  // The same heat_id goes to the heat, the result and every competitor, which ties the nodes
  // together.
  document.Create_Heat_node(course.heat_id, course.heat_comment,
                            std::string(Trim(course.start_label)));
  document.Create_Result_Node(course.heat_id);
  for (const Result_Row& row : facts.rows) {
    if (row.place.empty()) break;
    document.Create_Competitor_Node(course.heat_id, row.lane, std::string(Trim(row.time)),
                                    std::string(Trim(row.delta)), std::string(Trim(row.place)), "",
                                    "");
  }
}

}  // namespace zv

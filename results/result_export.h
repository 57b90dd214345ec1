#pragma once
// The result export's texts and file names, apart from the window: the semicolon-separated file
// and the race result document of a sprint ("course") heat, made from the texts of the result
// rows and the recording's facts.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zv {

class Class_Zevarine_result_XML;

// One row of the results window as its labels show it.
struct Result_Row {
  std::string place;
  std::string lane;
  std::string time;   // untrimmed race time (leading blank) or "DSQ", "DNS", "DNF"
  std::string delta;  // "+" and the trimmed gap; empty for a status row
};

// The facts of the open heat both formats write.
struct Export_Facts {
  std::string event_name;
  std::string heat;  // the heat id as the window shows it
  std::string creation_date;
  // Start of heat 1, milliseconds since midnight; nothing when the header holds none that can
  // be read, and the start is then written empty.
  std::optional<int32_t> heat_start_mill;
  std::string last_capture_time;  // the header's text: a millisecond count
  std::string computer_name;      // this computer (the CSV's last heading field)
  std::vector<Result_Row> rows;   // until the first row without a place
};

// Time of day hh:mm:ss of a millisecond count, taken modulo 24 hours; hundredths are dropped.
std::string Time_Of_Day_Text(int32_t mill);
// The heat's start as a time of day; the empty text for a start the header does not hold.
std::string Start_Text(const std::optional<int32_t>& mill);
// The creation date with "20" in front unless it starts with "20".
std::string Four_Digit_Year_Date(const std::string& creation_date);
// The last capture time of day, or the empty text when the header's text is not a millisecond
// count (a recording without the element gives its creation date here).
std::string Last_Capture_Text(const std::string& last_capture_time);

// The semicolon-separated file as text (UTF-8, lines ending CR LF): the heading line, one line
// per row, "end". The file holds it in Windows-1252.
std::string Result_Csv_Text(const Export_Facts& facts);

// True when the path names an existing file whose write bits are all clear: the read-only
// attribute of the other system. (Tests run as root, where access() says yes to everything.)
// A link is not followed: the export replaces the link itself.
bool Is_Write_Protected(const std::filesystem::path& path);

// The way every export file is named and written:
// - the parts of the name that come from outside (a heat id, an event name, a typed name) go
//   through Export_Name_Part;
// - the whole name, suffix included, is joined to the folder with Export_File_Path;
// - the bytes go to the file with Replace_Folder_Entry (platform/ini_file.h): a temporary file
//   with a short name of its own in the same folder, renamed over the entry itself, so a link
//   in the folder is replaced and the file it points to is never touched.

// A text from outside made fit to be one file name: path separators ("/", "\"), NUL, line
// breaks and the other control characters become "_", and ".." never reaches the file system.
std::string Export_Name_Part(const std::string& text);
// folder/name. Raises error 75 when the name would not stand for one entry of the folder.
std::filesystem::path Export_File_Path(const std::string& folder, const std::string& name);
// folder/ZQ_Result_Heat<heat>.csv, or folder/<alternative>.csv when an alternative is given.
// The whole file name (not the folder) goes through Safe_Name_Part. Raises error 75 when the
// result would not lie directly in the folder.
std::filesystem::path Csv_Export_Path(const std::string& folder, const std::string& heat,
                                      const std::string& alternative);
// folder/ZQ_Result_Heat<heat number>.xml; the same safety, no Safe_File_Name.
std::filesystem::path Xml_Export_Path(const std::string& folder, const std::string& heat_number);

// The facts the race result document of a sprint heat takes beyond Export_Facts.
struct Course_Facts {
  std::string comment;          // after the root
  std::string file_name;        // where Serialize writes
  std::string capture_host;     // the capturing computer
  std::string backoffice_host;  // this computer
  std::string heat_id;
  std::string heat_comment;
  std::string start_label;  // the main window's heat start label
};
// Fills a document as the export does: Initialize_DOM, the comment, the file name, the race
// facts, the heat and its result, one competitor per row.
void Fill_Course_Document(Class_Zevarine_result_XML& document, const Export_Facts& facts,
                          const Course_Facts& course);

}  // namespace zv

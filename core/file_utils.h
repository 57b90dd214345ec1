#pragma once
// File and folder utilities (modules Module_dependant, Non_dependant, fso_functions,
// Module_Validate_XML): questions about files and folders, deleting a file, the newest
// recordings of a folder, the program file's date, and two content checks. Every path is taken
// with "/" or "\" as separator. Nothing here keeps a file open.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <vector>

namespace zv {

// True when a file (not a folder) of that path exists. A failure shows "FileExists error! ",
// the error number, a blank and the description, and gives false.
bool FileExists(const std::string& path);
// True when a folder of that path exists; false for an empty path.
bool FolderExists(const std::string& path);
// Deletes the file, read-only ones too. A missing file is no error; any other failure goes to
// QVK_Error_Handler ("Kill_File of Module Module_dependant") and the file stays.
void Kill_File(const std::string& path);
// The file's size in bytes; 0 for an empty path. A path that names no file raises error 53,
// reported at the caller's statement.
int64_t Get_File_Size(const std::string& path,
                      std::source_location where = std::source_location::current());
// The last-modified date and time of the program's own executable in the general date form,
// or "Not compiled" while error trapping is off.
std::string FileDate();

// The newest recordings of a folder, for the main window's "open newest" items: one element
// per file of the folder. Each .qv3 recording (suffix in any case) larger than 1,048,576 bytes
// fills the next element with its last-modified time "yyyy-mm-dd hh:nn:ss" followed directly by
// its name, so the name starts at character 20; the other elements stay empty. Sorted
// descending: newest first (the larger name first within one second), the empty ones last.
// Empty when the folder text is empty, the folder is missing, may not be listed, or holds no
// files.
std::vector<std::string> fso_Youngest_files(const std::string& folder);
inline constexpr size_t Youngest_Name_Start = 19;  // 0-based start of the name in an element

// Sorts the values in place, largest first; equal values keep their order.
template <class T>
void Bubble_Sort(std::vector<T>& values) {
  std::stable_sort(values.begin(), values.end(), std::greater<>());
}

// Parses the text as an XML document. When it is not well-formed, shows "Sub
// Validate_XML_string failed! reason = <reason> line = <line> srctext = <the failing line>".
// Nothing else; the caller goes on either way.
void Validate_XML_string(const std::string& xml);

// Sets g_Error_Seen when the DV frame (at least 10 bytes) does not begin with 0x1F, 0x07.
void DV_Header_Check(const uint8_t* frame);

}  // namespace zv

#pragma once
// The file-type association: the recording extension opened by this program from the desktop's
// file manager. On Linux that is the freedesktop convention, written under the user's data
// folder ($XDG_DATA_HOME):
//   mime/packages/<class>.xml   a shared-mime-info package: the type, its description, its glob,
//                               and its icon when the icon is a name of the icon theme
//   icons/<class>.<ext>         a copy of the icon, when the icon is a file that exists
//   icons/hicolor/scalable/apps/zevarine_replay.svg  the program's own icon (Associate_QV3_Files)
//   applications/<class>.desktop  a desktop entry that opens files of the type with the program
// The desktop's type and application databases are refreshed afterwards when their tools exist.

#include <filesystem>
#include <string>

namespace zv {

// The type name of a class name: "application/x-" and the class name in lower case with "_" as
// "-" ("qv3_ext" gives "application/x-qv3-ext").
std::string Mime_Type_Of_Class(const std::string& class_name);

// The Exec value of a desktop entry that runs the program on one file: the program path quoted
// by the desktop entry rules (blanks, quotes, "$", "`", "\" and "%" survive) and " %f", escaped
// for the entry file.
std::string Desktop_Exec_Value(const std::string& program_path);

// Associates files ending in `extension` (".qv3") with the program: the type `class_name` with
// `description`, opened by `program_path`, shown with `icon_path`: a file, or without any "/" a
// name of the icon theme, which then names the type's icon as well. A folder that cannot be
// made shows "Error: Creating Key!" and goes on; a file that cannot be written shows "Error
// Setting String Value!" and ends there. Files already there are replaced; a second run with
// the same arguments leaves the same bytes.
void Associate_File_Type(const std::string& extension, const std::string& program_path,
                         const std::string& class_name, const std::string& description,
                         const std::string& icon_path);

// Writes the program's icon into the user's icon theme "hicolor" (replacing an earlier copy);
// returns the file. A folder that cannot be made or a file that cannot be written shows the
// boxes of Associate_File_Type.
std::filesystem::path Install_Program_Icon();

// Associates ".qv3" with this program (class "qv3_ext", "Zevarine data file", the program's icon
// installed into the icon theme and named by the type and the entry) and says so.
void Associate_QV3_Files();

}  // namespace zv

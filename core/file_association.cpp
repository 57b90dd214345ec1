#include "core/file_association.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "core/program_icon.h"
#include "platform/app_data.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreate_Failed = "Error: Creating Key!";
constexpr const char* kWrite_Failed = "Error Setting String Value!";

// A class name as a file name: letters, digits, "-", "_" and "." only, so no name can reach
// outside the folder it is written into.
std::string File_Stem(const std::string& class_name) {
  std::string stem = class_name;
  for (char& c : stem) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '-' && c != '_' && c != '.') c = '_';
  }
  if (stem.empty() || stem.front() == '.') stem.insert(0, "x");
  return stem;
}

// An icon given without a folder is a name of the icon theme, not a file.
bool Is_Theme_Icon_Name(const std::string& icon) {
  return !icon.empty() && icon.find('/') == std::string::npos;
}

std::string Mime_Package(const std::string& extension, const std::string& class_name,
                         const std::string& description, const std::string& icon) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node info = doc.append_child("mime-info");
  info.append_attribute("xmlns") = "http://www.freedesktop.org/standards/shared-mime-info";
  pugi::xml_node type = info.append_child("mime-type");
  type.append_attribute("type") = Mime_Type_Of_Class(class_name).c_str();
  type.append_child("comment").text() = description.c_str();
  if (Is_Theme_Icon_Name(icon)) type.append_child("icon").append_attribute("name") = icon.c_str();
  const std::string glob = "*" + std::string(extension.starts_with('.') ? "" : ".") + extension;
  type.append_child("glob").append_attribute("pattern") = glob.c_str();
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

// A desktop entry value: backslashes and line breaks escaped as the entry file format asks.
std::string Entry_Escaped(const std::string& value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Desktop_Entry(const std::string& program_path, const std::string& class_name,
                          const std::string& description, const std::string& icon_path) {
  const std::string name = fs::path(program_path).stem().string();
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" +
         Entry_Escaped(name.empty() ? description : name) + "\n" +
         "Comment=" + Entry_Escaped(description) + "\n" +
         "Exec=" + Desktop_Exec_Value(program_path) + "\n" + "Icon=" + Entry_Escaped(icon_path) +
         "\n" + "MimeType=" + Mime_Type_Of_Class(class_name) + ";\n" +
         "NoDisplay=true\n"
         "Terminal=false\n";
}

bool Make_Folder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return !ec && fs::is_directory(folder, ec);
}

// Runs a desktop database tool on a folder when the tool is installed; its outcome changes
// nothing here (the files are written either way, and the desktop rereads them in time).
void Refresh(const char* tool, const fs::path& folder) {
  const QString path = QStandardPaths::findExecutable(QString::fromUtf8(tool));
  if (path.isEmpty()) return;
  QProcess process;
  process.setProgram(path);
  process.setArguments({QString::fromStdString(folder.string())});
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start();
  if (process.waitForStarted(5000) && !process.waitForFinished(30000)) process.kill();
}

}  // namespace

std::string Mime_Type_Of_Class(const std::string& class_name) {
  std::string name = File_Stem(class_name);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
    return c == '_' ? '-' : static_cast<char>(std::tolower(c));
  });
  return "application/x-" + name;
}

std::string Desktop_Exec_Value(const std::string& program_path) {
  // Inside the double quotes of an argument, ", `, $ and \ take a backslash; a percent sign is
  // doubled wherever it stands, so it is never taken for a field code.
  std::string quoted = "\"";
  for (char c : program_path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '%') {
      quoted += "%%";
    } else {
      quoted += c;
    }
  }
  quoted += "\" %f";
  return Entry_Escaped(quoted);
}

void Associate_File_Type(const std::string& extension, const std::string& program_path,
                         const std::string& class_name, const std::string& description,
                         const std::string& icon_path) {
  const fs::path data = Local_App_Data_Folder();
  const std::string stem = File_Stem(class_name);

  const fs::path packages = data / "mime" / "packages";
  if (!Make_Folder(packages)) MsgBox(kCreate_Failed, vbOKOnly);
  if (Replace_Whole_File((packages / (stem + ".xml")).string(),
                         Mime_Package(extension, class_name, description, icon_path)) != 0) {
    MsgBox(kWrite_Failed, vbOKOnly);
    return;
  }

  // The icon goes with the type into the data folder, where the entry names it by its path.
  // An icon file that is not there is named where it was said to be, as before.
  std::string icon = icon_path;
  std::error_code ec;
  if (!Is_Theme_Icon_Name(icon_path) && fs::is_regular_file(icon_path, ec)) {
    const fs::path icons = data / "icons";
    if (!Make_Folder(icons)) MsgBox(kCreate_Failed, vbOKOnly);
    const fs::path copy = icons / (stem + fs::path(icon_path).extension().string());
    std::ifstream in(icon_path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) {
      MsgBox(kWrite_Failed, vbOKOnly);
      return;
    }
    if (Replace_Whole_File(copy.string(), bytes) != 0) {
      MsgBox(kWrite_Failed, vbOKOnly);
      return;
    }
    icon = copy.string();
  }

  const fs::path applications = data / "applications";
  if (!Make_Folder(applications)) MsgBox(kCreate_Failed, vbOKOnly);
  if (Replace_Whole_File((applications / (stem + ".desktop")).string(),
                         Desktop_Entry(program_path, class_name, description, icon)) != 0) {
    MsgBox(kWrite_Failed, vbOKOnly);
    return;
  }

  Refresh("update-mime-database", data / "mime");
  Refresh("update-desktop-database", applications);
}

fs::path Install_Program_Icon() {
  const fs::path apps =
      fs::path(Local_App_Data_Folder()) / "icons" / "hicolor" / "scalable" / "apps";
  if (!Make_Folder(apps)) MsgBox(kCreate_Failed, vbOKOnly);
  const fs::path file = apps / (std::string(Program_Icon_Name) + ".svg");
  if (Replace_Whole_File(file.string(), std::string(Program_Icon_Svg())) != 0) {
    MsgBox(kWrite_Failed, vbOKOnly);
  }
  return file;
}

void Associate_QV3_Files() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // The program carries its icon: it goes into the user's icon theme, and the type and the
  // entry name it there. A program folder holds no icon file of its own.
  Install_Program_Icon();
  Associate_File_Type(".qv3", exe.string(), "qv3_ext", "Zevarine data file", Program_Icon_Name);
  MsgBox("Associated the file extension .qv3 with this application!", vbOKOnly);
}

}  // namespace zv

// The file-type association in a data folder of the test's own: the type package and the
// desktop entry with their contents, a second run, program paths the desktop entry rules must
// quote, and a folder that cannot be made.
#include "core/file_association.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/program_icon.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened reads
// as an empty string.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program path back from an Exec value, undoing the entry file's escapes and the quoting of
// the argument, as a desktop launching the entry does.
std::string Program_Of_Exec(const std::string& exec) {
  // First pass, for the entry file's own escapes: a doubled backslash becomes one, and \n, \t and
  // \r become control characters. It must run before the quoting is undone, since the quoting's
  // backslashes were themselves doubled when written.
  std::string value;
  for (size_t i = 0; i < exec.size(); ++i) {
    if (exec[i] == '\\' && i + 1 < exec.size()) {
      const char n = exec[++i];
      value += n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n;
    } else {
      value += exec[i];
    }
  }
  EXPECT_TRUE(value.ends_with("\" %f")) << value;
  EXPECT_EQ(value.front(), '"');
  // Second pass, over the text between the quotes. It starts after the opening quote and stops
  // before the last four characters, the closing quote and " %f". For "/a b/c" %f, 11 characters
  // long, i runs from 1 to 6.
  std::string path;
  for (size_t i = 1; i + 4 < value.size(); ++i) {
    // Inside the quotes a backslash makes the next character literal, so that character is taken
    // unchecked and may be a quote.
    if (value[i] == '\\') {
      path += value[++i];
    } else if (value[i] == '%' && value[i + 1] == '%') {
      // A literal percent sign is written twice, because a single one starts a field code such as
      // %f.
      path += '%';
      ++i;
    } else {
      EXPECT_NE(value[i], '"') << "an unescaped quote inside the argument";
      path += value[i];
    }
  }
  return path;
}

// Points XDG_DATA_HOME at a temporary folder, so the association is written there and the user's
// own data folder stays untouched.
class File_Association : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_DATA_HOME");
    old_ = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
  }
  void TearDown() override { ::setenv("XDG_DATA_HOME", old_.c_str(), 1); }
  // Both file names come from the class name qv3_ext, not from the extension .qv3.
  fs::path Package() const { return dir_.path() / "mime" / "packages" / "qv3_ext.xml"; }
  fs::path Entry() const { return dir_.path() / "applications" / "qv3_ext.desktop"; }

  test::Temp_Folder dir_;
  std::string old_;
};

TEST_F(File_Association, WritesTheTypePackageAndTheDesktopEntry) {
  Scripted_Dialogs dialogs;
  Associate_File_Type(".qv3", "/opt/zevarine/Zevarine_replay", "qv3_ext", "Zevarine data file",
                      "/opt/zevarine/Zevarine_free.ico");
  pugi::xml_document package;
  ASSERT_TRUE(package.load_file(Package().c_str()));
  const pugi::xml_node type = package.child("mime-info").child("mime-type");
  EXPECT_STREQ(package.child("mime-info").attribute("xmlns").value(),
               "http://www.freedesktop.org/standards/shared-mime-info");
  // The type name is derived from the class name: qv3_ext becomes qv3-ext behind the prefix
  // application/x-.
  EXPECT_STREQ(type.attribute("type").value(), "application/x-qv3-ext");
  EXPECT_STREQ(type.child("comment").text().get(), "Zevarine data file");
  EXPECT_STREQ(type.child("glob").attribute("pattern").value(), "*.qv3");

  // The whole text is compared, so the order of the keys and the final line feed count too. Name
  // is the last part of the program path, and the icon path appears as it was passed.
  EXPECT_EQ(Read(Entry()),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Zevarine_replay\n"
            "Comment=Zevarine data file\n"
            "Exec=\"/opt/zevarine/Zevarine_replay\" %f\n"
            "Icon=/opt/zevarine/Zevarine_free.ico\n"
            "MimeType=application/x-qv3-ext;\n"
            "NoDisplay=true\n"
            "Terminal=false\n");

  // A second run leaves both files byte for byte; other files of the folders stay.
  { std::ofstream(dir_.path() / "applications" / "other.desktop") << "[Desktop Entry]\n"; }
  // Taken before the second call, so that the comparison is between two real runs and not with a
  // fixed text.
  const std::string package_text = Read(Package()), entry_text = Read(Entry());
  Associate_File_Type(".qv3", "/opt/zevarine/Zevarine_replay", "qv3_ext", "Zevarine data file",
                      "/opt/zevarine/Zevarine_free.ico");
  EXPECT_EQ(Read(Package()), package_text);
  EXPECT_EQ(Read(Entry()), entry_text);
  EXPECT_TRUE(fs::exists(dir_.path() / "applications" / "other.desktop"));
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(File_Association, AnIconThatExistsIsCopiedIntoTheDataFolder) {
  test::Temp_Folder program;
  // The content written below begins with NUL bytes, so its string is built with an explicit
  // length of 14, four leading bytes and ten of text; without the length it would be empty.
  const fs::path icon = program.path() / "Zevarine_free.ico";
  { std::ofstream(icon, std::ios::binary) << std::string("\0\0\1\0icon bytes", 14); }
  Scripted_Dialogs dialogs;
  Associate_File_Type(".qv3", "/opt/z", "qv3_ext", "Zevarine data file", icon.string());
  // The copy is named after the class, not after the source file, and keeps the .ico extension.
  const fs::path copy = dir_.path() / "icons" / "qv3_ext.ico";
  EXPECT_EQ(Read(copy), Read(icon));
  // The line feeds on both sides make the match cover the complete line.
  EXPECT_NE(Read(Entry()).find("\nIcon=" + copy.string() + "\n"), std::string::npos);
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(File_Association, ProgramPathsThatNeedQuoting) {
  // The first path has only spaces. The second has the characters that need an escape: quote,
  // dollar, backtick, backslash and percent.
  for (const std::string& path :
       {std::string("/home/race office/Zevarine replay/Zevarine_replay"),
        std::string("/srv/\"quoted\"/run$HOME`x`/back\\slash/100%/Zevarine_replay")}) {
    SCOPED_TRACE(path);
    Associate_File_Type(".qv3", path, "qv3_ext", "Zevarine data file", "/x.ico");
    const std::string entry = Read(Entry());
    // Six is the length of the search text, line feed included, so at is the first character of
    // the value. The value runs to the next line feed.
    const size_t at = entry.find("\nExec=") + 6;
    const std::string exec = entry.substr(at, entry.find('\n', at) - at);
    // The first check ties the file to Desktop_Exec_Value, the second undoes the escapes to show
    // that the path survives unchanged.
    EXPECT_EQ(exec, Desktop_Exec_Value(path));
    EXPECT_EQ(Program_Of_Exec(exec), path);
  }
  EXPECT_EQ(Desktop_Exec_Value("/a b/c"), "\"/a b/c\" %f");
  // One backslash in the path becomes two by the argument quoting and four by the entry file's
  // escaping. The literal here shows eight because C++ doubles them again.
  EXPECT_EQ(Desktop_Exec_Value("/a\\b"), "\"/a\\\\\\\\b\" %f");
}

TEST_F(File_Association, AFolderThatCannotBeMadeGivesTheTwoBoxesInOrder) {
  // A file where the type folder must go: no user, not even the superuser, can make it.
  { std::ofstream(dir_.path() / "mime") << "in the way"; }
  Scripted_Dialogs dialogs;
  // Both boxes come from one call, and the comparison of Messages() below fixes their order.
  dialogs.Expect_Message("Error: Creating Key!");
  dialogs.Expect_Message("Error Setting String Value!");
  Associate_File_Type(".qv3", "/opt/z", "qv3_ext", "Zevarine data file", "/x.ico");
  dialogs.Verify();
  EXPECT_EQ(dialogs.Messages(),
            (std::vector<std::string>{"Error: Creating Key!", "Error Setting String Value!"}));
  // The routine ended there: no desktop entry either.
  EXPECT_FALSE(fs::exists(Entry()));
}

TEST_F(File_Association, QV3FilesWithThisProgram) {
  Scripted_Dialogs dialogs;
  // On success this call shows a box, whereas Associate_File_Type is silent in the tests above.
  dialogs.Expect_Message("Associated the file extension .qv3 with this application!");
  Associate_QV3_Files();
  const std::string entry = Read(Entry());
  EXPECT_NE(entry.find("MimeType=application/x-qv3-ext;\n"), std::string::npos);
  const size_t at = entry.find("\nExec=") + 6;
  const std::string program = Program_Of_Exec(entry.substr(at, entry.find('\n', at) - at));
  // /proc/self/exe links to the running executable, here the test program, so the entry must name
  // that and no fixed path.
  EXPECT_EQ(fs::path(program), fs::read_symlink("/proc/self/exe"));
  // The program's own icon, in the user's icon theme, named by the entry and by the type.
  EXPECT_NE(entry.find("\nIcon=zevarine_replay\n"), std::string::npos);
  pugi::xml_document package;
  ASSERT_TRUE(package.load_file(Package().c_str()));
  EXPECT_STREQ(
      package.child("mime-info").child("mime-type").child("icon").attribute("name").value(),
      "zevarine_replay");
  // An icon name without folder or extension is looked up in the icon themes, so the file must lie
  // in this theme folder under the same name.
  const fs::path icon =
      dir_.path() / "icons" / "hicolor" / "scalable" / "apps" / "zevarine_replay.svg";
  pugi::xml_document svg;
  ASSERT_TRUE(svg.load_file(icon.c_str()));
  const pugi::xml_node root = svg.child("svg");
  EXPECT_STREQ(root.attribute("xmlns").value(), "http://www.w3.org/2000/svg");
  EXPECT_STREQ(root.attribute("viewBox").value(), "0 0 64 64");
  EXPECT_FALSE(root.first_child().empty());
  // The checks above show that the picture is well-formed SVG; this one shows that it was written
  // without any change.
  EXPECT_EQ(Read(icon), std::string(Program_Icon_Svg()));
}

TEST(Mime_Type, OfClassNames) {
  EXPECT_EQ(Mime_Type_Of_Class("qv3_ext"), "application/x-qv3-ext");
  EXPECT_EQ(Mime_Type_Of_Class("QV3_Ext"), "application/x-qv3-ext");
  // Slashes become hyphens, and since the name starts with a dot an extra x is put before it.
  // Names that start with a letter, as above, get none.
  EXPECT_EQ(Mime_Type_Of_Class("../evil/x"), "application/x-x..-evil-x");
}

}  // namespace
}  // namespace zv

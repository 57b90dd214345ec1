// The key-store class over a key store of the test's own: the type table, keys made, listed and
// deleted, values kept across instances, the failure texts, the file-type registration, and the
// system error texts.
#include "core/cregistry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/format_message.h"
#include "platform/key_store.h"
#include "tests/support/run_time_error.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/source_line.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

namespace ks = key_store;
using Bytes = std::vector<uint8_t>;

// Points XDG_CONFIG_HOME at a temporary folder, so each test starts with an empty key store and
// leaves the user's own alone. ZV_TEST_TOOLS gives the expansion tests a variable of known value.
class Key_Store_Class : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Whether the variable was set is kept apart from its text, because an unset variable and an
    // empty one are put back in different ways.
    had_old_ = old != nullptr;
    old_ = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    ::setenv("ZV_TEST_TOOLS", "/opt/tools", 1);
  }
  void TearDown() override {
    if (had_old_) {
      ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    ::unsetenv("ZV_TEST_TOOLS");
  }
  // An object on HKEY_CURRENT_USER\Software\Zevarine, value `name`, of `type`.
  static cRegistry At(const std::string& name, int32_t type) {
    cRegistry reg;
    reg.ClassKey(cRegistry::HKEY_CURRENT_USER);
    reg.SectionKey("Software\\Zevarine");
    reg.ValueKey(name);
    reg.ValueType(type);
    return reg;
  }
  // Reads the store directly, past the class under test. The result code is dropped: type 99 is
  // set beforehand and still stands when there is no such value, which is how the tests see that
  // nothing was stored.
  static ks::Value Stored(const std::string& name) {
    ks::Value v;
    v.type = 99;
    ks::Query_Value(ks::HKEY_CURRENT_USER, "Software\\Zevarine", name, v);
    return v;
  }

  test::Temp_Folder dir_;
  std::string old_;
  bool had_old_ = false;
};

TEST_F(Key_Store_Class, ANewObjectHasNoRootKey) {
  Scripted_Dialogs dialogs;
  // A new object's root key is not one the store knows, which gives error 9. The read reports it
  // in a message and still returns: nothing at first, and the default once one is set.
  dialogs.Expect_Message("Error reading registry, Bad file descriptor\r\nDec: 9\tHex: 9");
  cRegistry reg;
  EXPECT_FALSE(reg.KeyExists());
  EXPECT_TRUE(std::holds_alternative<std::monostate>(reg.Value()));
  reg.Default(Reg_Value(std::string("fallback")));
  dialogs.Expect_Message_Containing("Error reading registry, ");
  EXPECT_EQ(reg.Value(), Reg_Value(std::string("fallback")));
}

TEST_F(Key_Store_Class, TypeTable) {
  struct Case {
    const char* name;
    int32_t type;
    Reg_Value written;
    uint32_t stored_type;
    Reg_Value read;
  };
  // For text, the content decides the stored type and not the type asked for: a name between two
  // percent signs makes it REG_EXPAND_SZ, even when no such variable exists, and anything else is
  // REG_SZ. Two adjacent percent signs enclose no name. Numbers are stored as REG_DWORD, even when
  // big-endian was asked for.
  const std::vector<Case> cases = {
      {"plain", cRegistry::REG_SZ, std::string("photo finish"), ks::REG_SZ,
       std::string("photo finish")},
      {"expand asked, plain given", cRegistry::REG_EXPAND_SZ, std::string("lane 3"), ks::REG_SZ,
       std::string("lane 3")},
      {"a variable in plain", cRegistry::REG_SZ, std::string("%ZV_TEST_TOOLS%\\bin"),
       ks::REG_EXPAND_SZ, std::string("/opt/tools\\bin")},
      {"path", cRegistry::REG_SZ, std::string("%PATH%"), ks::REG_EXPAND_SZ,
       std::string(std::getenv("PATH"))},
      {"unknown variable", cRegistry::REG_SZ, std::string("%ZV_NOT_SET%x"), ks::REG_EXPAND_SZ,
       std::string("%ZV_NOT_SET%x")},
      {"two adjacent", cRegistry::REG_SZ, std::string("100%% sure"), ks::REG_SZ,
       std::string("100%% sure")},
      {"number as text", cRegistry::REG_SZ, int32_t{42}, ks::REG_SZ, std::string("42")},
      {"dword", cRegistry::REG_DWORD, int32_t{305419896}, ks::REG_DWORD, int32_t{305419896}},
      {"dword of 16 bits", cRegistry::REG_DWORD, int16_t{-2}, ks::REG_DWORD, int32_t{-2}},
      {"big-endian asked", cRegistry::REG_DWORD_BIG_ENDIAN, int32_t{7}, ks::REG_DWORD, int32_t{7}},
      {"bytes", cRegistry::REG_BINARY, Bytes{0, 1, 2, 255, 0}, ks::REG_BINARY,
       Bytes{0, 1, 2, 255, 0}},
      {"no bytes", cRegistry::REG_BINARY, Bytes{}, ks::REG_BINARY, Bytes{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cRegistry reg = At(c.name, c.type);
    reg.Value(c.written);
    EXPECT_EQ(Stored(c.name).type, c.stored_type);
    EXPECT_EQ(reg.Last_Value(), c.written);
    // Type 0 makes the following read take the type from the store, so ValueType then tells what
    // was really stored.
    reg.ValueType(0);
    EXPECT_EQ(reg.Value(), c.read);
    EXPECT_EQ(reg.ValueType(), static_cast<int32_t>(c.stored_type));
  }
  // 305419896 is 0x12345678, stored lowest byte first.
  EXPECT_EQ(Stored("dword").data, (Bytes{0x78, 0x56, 0x34, 0x12}));
  EXPECT_EQ(Stored("plain").data.size(), 13u);  // the text and its terminating zero
}

TEST_F(Key_Store_Class, StoredFormsTheClassDidNotWrite) {
  // Set_Value is used here without the class, which would otherwise have made the key.
  ASSERT_EQ(ks::Create_Key(ks::HKEY_CURRENT_USER, "Software\\Zevarine"), 0);
  struct Case {
    const char* name;
    uint32_t type;
    Bytes data;
    Reg_Value read;
  };
  // The last byte of a text is taken for its terminator and dropped unseen, so a, b, c without a
  // zero reads as "ab", and the five bytes of the multi-text read as four. Bytes that are not
  // UTF-8 are read as ANSI: 0xE9 becomes C3 A9. A type the class does not know comes back as raw
  // bytes.
  const std::vector<Case> cases = {
      {"big-endian", ks::REG_DWORD_BIG_ENDIAN, {0x12, 0x34, 0x56, 0x78}, int32_t{0x12345678}},
      {"zero bytes", ks::REG_SZ, {}, std::string()},
      {"no terminating zero", ks::REG_SZ, {'a', 'b', 'c'}, std::string("ab")},
      {"multi", ks::REG_MULTI_SZ, {'a', 0, 'b', 0, 0}, std::string("a\0b\0", 4)},
      {"other type", 11, {1, 2, 3}, Bytes{1, 2, 3}},
      {"ansi", ks::REG_SZ, {'c', 'a', 'f', 0xE9, 0}, std::string("caf\xC3\xA9")},
      // Numbers whose bytes do not fit their type are damaged: the caller's default.
      {"number without bytes", ks::REG_DWORD, {}, std::string("dflt")},
      {"number of three bytes", ks::REG_DWORD, {1, 2, 3}, std::string("dflt")},
      {"number of five bytes", ks::REG_DWORD, {1, 2, 3, 4, 5}, std::string("dflt")},
      {"big-endian without bytes", ks::REG_DWORD_BIG_ENDIAN, {}, std::string("dflt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ks::Set_Value(ks::HKEY_CURRENT_USER, "Software\\Zevarine", c.name, {c.type, c.data}),
              0);
    cRegistry reg = At(c.name, 0);
    reg.Default(Reg_Value(std::string("dflt")));
    EXPECT_EQ(reg.Value(), c.read);
  }
}

TEST_F(Key_Store_Class, WritesThatFailOrWriteNothing) {
  // A number type given a text: nothing stored, nothing raised, kept as the last value.
  cRegistry text_as_dword = At("count", cRegistry::REG_DWORD);
  text_as_dword.Value(Reg_Value(std::string("12")));
  // Still the preset 99, so the store holds no such value.
  EXPECT_EQ(Stored("count").type, 99u);
  EXPECT_EQ(text_as_dword.Last_Value(), Reg_Value(std::string("12")));

  // Type 0: the key is made, then the write fails.
  cRegistry untyped;
  untyped.ClassKey(cRegistry::HKEY_CURRENT_USER);
  untyped.SectionKey("Software\\Untyped");
  untyped.ValueKey("v");
  try {
    untyped.Value(Reg_Value(int32_t{5}));
    ADD_FAILURE() << "no error";
  } catch (const cRegistry_Error& e) {
    EXPECT_EQ(e.number(), cRegistry::Err_Set_Value);
    // The root key appears as a signed number: 0x80000001 is -2147483647.
    EXPECT_EQ(e.description(),
              "Failed to set registry value Key: '-2147483647',Section: 'Software\\Untyped',Key: "
              "'v' to value: '5'");
    EXPECT_TRUE(e.source().ends_with(".cRegistry"));
  }
  // The failed write does not take back the key it made.
  EXPECT_TRUE(untyped.KeyExists());

  cRegistry bytes = At("b", cRegistry::REG_BINARY);
  // Unlike the number type above, REG_BINARY given a text raises an error.
  EXPECT_EQ(test::Error_Of([&] { bytes.Value(Reg_Value(std::string("ab"))); }), 26001);

  cRegistry no_root;
  no_root.SectionKey("x");
  no_root.ValueType(cRegistry::REG_SZ);
  // With no root key the section cannot be made, so the error is the one for creating keys and not
  // Err_Set_Value.
  EXPECT_EQ(test::Error_Of([&] { no_root.Value(Reg_Value(std::string("a"))); }), 26001);
}

// Each member that refuses raises with its own statement, which the error report names.
TEST_F(Key_Store_Class, AFailingMemberRaisesAtItsOwnStatement) {
  cRegistry lanes;
  lanes.ClassKey(cRegistry::HKEY_LOCAL_MACHINE);
  lanes.SectionKey("SOFTWARE\\Zevarine\\Lanes");
  // This key lies below the one parent names, so parent exists but cannot be deleted, and it has
  // no value called "none" to delete.
  ASSERT_TRUE(lanes.CreateKey());
  cRegistry parent = lanes;
  parent.SectionKey("SOFTWARE\\Zevarine");
  parent.ValueKey("none");
  cRegistry untyped = At("v", 0);
  cRegistry bytes = At("b", cRegistry::REG_BINARY);
  cRegistry no_root;
  no_root.SectionKey("x");
  struct Case {
    const char* member;
    const char* statement;
    std::function<void()> call;
  };
  // Each case names a text to search from and the raising statement expected after it. The one for
  // DeleteValue starts at the store call, because that member has another failure, for a key that
  // cannot be opened.
  const Case cases[] = {
      {"bool cRegistry::CreateKey()", "Raise_Error(26001", [&] { no_root.CreateKey(); }},
      {"bool cRegistry::DeleteKey()", "Raise_Error(26001", [&] { parent.DeleteKey(); }},
      {"key_store::Delete_Value(Root(", "Raise_Error(26001", [&] { parent.DeleteValue(); }},
      {"void cRegistry::Value(const Reg_Value& vValue)", "Raise_Error(Err_Set_Value",
       [&] { untyped.Value(Reg_Value(int32_t{5})); }},
      {"void cRegistry::Value(const Reg_Value& vValue)", "throw cRegistry_Error(26001",
       [&] { bytes.Value(Reg_Value(std::string("ab"))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // The expected line is looked up in the source when the test runs, so edits that move the
    // statement do no harm. Rewording the statement or the signature makes the lookup fail, and
    // the table must then be changed with it.
    const int32_t line = test::Source_Line("core/cregistry.cpp", c.member, c.statement);
    ASSERT_GT(line, 0);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const cRegistry_Error& e) {
      EXPECT_EQ(e.line(), line);
    }
  }
}

TEST_F(Key_Store_Class, KeysCreatedListedAndDeleted) {
  cRegistry reg;
  reg.ClassKey(cRegistry::HKEY_LOCAL_MACHINE);
  for (const char* key : {"SOFTWARE\\Zevarine\\Lanes", "SOFTWARE\\Zevarine\\Heats"}) {
    reg.SectionKey(key);
    EXPECT_TRUE(reg.CreateKey());
    EXPECT_TRUE(reg.KeyExists());
  }
  reg.SectionKey("software\\ZEVARINE");  // names match without regard to case
  EXPECT_TRUE(reg.KeyExists());
  // Stale contents and a count of -1 show that both are overwritten and that the list is not
  // appended to.
  std::vector<std::string> names = {"stale"};
  int32_t count = -1;
  EXPECT_TRUE(reg.EnumerateSections(names, count));
  EXPECT_EQ(count, 2);
  // Lanes was made first but Heats is listed first: keys do not come in the order they were made.
  // Values do, as the next list shows.
  EXPECT_EQ(names, (std::vector<std::string>{"Heats", "Lanes"}));

  reg.ValueType(cRegistry::REG_SZ);
  // The empty name is the key's unnamed default value. It is counted and listed like the others.
  for (const char* name : {"zeta", "alpha", ""}) {
    reg.ValueKey(name);
    reg.Value(Reg_Value(std::string(name) + "!"));
  }
  EXPECT_TRUE(reg.EnumerateValues(names, count));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(names, (std::vector<std::string>{"zeta", "alpha", ""}));

  reg.ValueKey("alpha");
  EXPECT_TRUE(reg.DeleteValue());
  // Deleting a value that is already gone is an error, not a silent success.
  EXPECT_EQ(test::Error_Of([&] { reg.DeleteValue(); }), 26001);
  reg.EnumerateValues(names, count);
  EXPECT_EQ(count, 2);

  // A key with keys below it stays.
  try {
    reg.DeleteKey();
    ADD_FAILURE() << "deleted";
  } catch (const cRegistry_Error& e) {
    EXPECT_EQ(e.number(), 26001);
    // The text quotes the section as the caller spelled it, not as it was stored. The number is
    // HKEY_LOCAL_MACHINE, 0x80000002, taken as signed.
    EXPECT_EQ(e.description(),
              "Failed to delete registry Key: '-2147483646',Section: 'software\\ZEVARINE");
  }
  reg.SectionKey("SOFTWARE\\Zevarine\\Lanes");
  EXPECT_TRUE(reg.DeleteKey());
  EXPECT_FALSE(reg.KeyExists());
  try {
    reg.DeleteValue();
    ADD_FAILURE() << "deleted";
  } catch (const cRegistry_Error& e) {
    // Here the key itself is gone, so the call fails while opening it and raises a different text
    // from that of a missing value.
    EXPECT_EQ(e.description(),
              "Failed to open key '-2147483646',Section: 'SOFTWARE\\Zevarine\\Lanes' for delete "
              "access");
  }
  // A key that cannot be opened lists nothing, and that is no failure.
  EXPECT_TRUE(reg.EnumerateSections(names, count));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(reg.EnumerateValues(names, count));
  EXPECT_EQ(count, 0);
}

TEST_F(Key_Store_Class, ValuesSurviveANewInstance) {
  {
    // The writers go out of scope before the reader is made, so what is read can only come from
    // the store. The text holds a tab, a line break and "%25", which must come back as those three
    // characters and not as a single percent sign.
    cRegistry writer = At("last heat", cRegistry::REG_SZ);
    writer.Value(Reg_Value(std::string("Final A\ttab\nline %25")));
    cRegistry number = At("heats", cRegistry::REG_DWORD);
    number.Value(Reg_Value(int32_t{-7}));
  }
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "Zevarine_replay" / "key_store" /
                                      "HKEY_CURRENT_USER.keys"));
  cRegistry reader;
  // ValueEx sets root, section, name and type in one call and then reads. Type 0 leaves the type
  // to the store, and the reader reports it afterwards.
  EXPECT_EQ(reader.ValueEx(cRegistry::HKEY_CURRENT_USER, "Software\\Zevarine", "last heat", 0,
                           Reg_Value()),
            Reg_Value(std::string("Final A\ttab\nline %25")));
  EXPECT_EQ(reader.ValueType(), cRegistry::REG_SZ);
  EXPECT_EQ(
      reader.ValueEx(cRegistry::HKEY_CURRENT_USER, "Software\\Zevarine", "heats", 0, Reg_Value()),
      Reg_Value(int32_t{-7}));
  // A missing value gives the default without a word.
  Scripted_Dialogs dialogs;
  // Contrast this with a read whose key is missing, which does show a message: here the key exists
  // and only the value does not.
  EXPECT_EQ(reader.ValueEx(cRegistry::HKEY_CURRENT_USER, "Software\\Zevarine", "none", 0,
                           Reg_Value(int32_t{3})),
            Reg_Value(int32_t{3}));
  // An empty text written as REG_SZ writes the default instead.
  reader.ValueEx(cRegistry::HKEY_CURRENT_USER, "Software\\Zevarine", "blank", cRegistry::REG_SZ,
                 Reg_Value(std::string("dflt")), Reg_Value(std::string()));
  EXPECT_EQ(At("blank", 0).Value(), Reg_Value(std::string("dflt")));
  EXPECT_TRUE(dialogs.Messages().empty());
}

// Line breaks, tabs and percent signs in key and value names are kept as written: a name can
// neither end its line in the store's file nor add a key or value of its own.
TEST_F(Key_Store_Class, LineBreaksInKeyAndValueNamesStayInsideTheirNames) {
  // Each name carries what, written bare, would be a line of a key or a value of its own.
  const std::string key = "Software\\Zevarine\\Heat\r\nA\nK Forged";
  // The name also holds "%0A" as plain characters. These must come back as they are, not as a line
  // break, while the real line breaks beside them are kept too.
  const std::string name = "last\nheat\t%0A\nV Software\\Zevarine\tforged\t4\t07000000";
  cRegistry writer;
  writer.ClassKey(cRegistry::HKEY_CURRENT_USER);
  writer.SectionKey(key);
  writer.ValueKey(name);
  writer.ValueType(cRegistry::REG_DWORD);
  writer.Value(Reg_Value(int32_t{42}));

  cRegistry reader;
  EXPECT_EQ(reader.ValueEx(cRegistry::HKEY_CURRENT_USER, key, name, 0, Reg_Value()),
            Reg_Value(int32_t{42}));
  std::vector<std::string> names;
  // The names are listed through the store itself, so the check does not lean on the class that
  // wrote them.
  ASSERT_EQ(ks::Enum_Values(ks::HKEY_CURRENT_USER, key, names), 0);
  EXPECT_EQ(names, std::vector<std::string>{name});
  ASSERT_EQ(ks::Enum_Keys(ks::HKEY_CURRENT_USER, "Software\\Zevarine", names), 0);
  EXPECT_EQ(names, std::vector<std::string>{"Heat\r\nA\nK Forged"});
  // Nothing the names held became a key or value of its own.
  EXPECT_EQ(ks::Key_Exists(ks::HKEY_CURRENT_USER, "Forged"), ENOENT);
  // The name's second line, read as a line of its own, would have made this value.
  EXPECT_EQ(Stored("forged").type, 99u);
  // The part of the key name before its line break must not exist as a key either.
  EXPECT_EQ(ks::Key_Exists(ks::HKEY_CURRENT_USER, "Software\\Zevarine\\Heat"), ENOENT);
  ASSERT_EQ(ks::Enum_Keys(ks::HKEY_CURRENT_USER, "Software", names), 0);
  EXPECT_EQ(names, std::vector<std::string>{"Zevarine"});

  // Deleted by its name, the value goes and the key stays.
  writer.DeleteValue();
  ASSERT_EQ(ks::Enum_Values(ks::HKEY_CURRENT_USER, key, names), 0);
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(writer.KeyExists());
}

TEST_F(Key_Store_Class, TwoProgramsWritingAtOnceKeepEveryValue) {
  // The key is made before the fork, so that both processes only add values to it.
  ASSERT_EQ(ks::Create_Key(ks::HKEY_CURRENT_USER, "Software\\Zevarine"), 0);
  constexpr int Per_Writer = 60;
  // Returns the number of failed writes instead of asserting, because it also runs in the child,
  // whose test failures would not reach the parent's report. The number i fits one byte, as
  // Per_Writer is 60.
  auto write_all = [](const std::string& prefix) {
    int failures = 0;
    for (int i = 0; i < Per_Writer; ++i) {
      const ks::Value v{ks::REG_DWORD, {static_cast<uint8_t>(i), 0, 0, 0}};
      if (ks::Set_Value(ks::HKEY_CURRENT_USER, "Software\\Zevarine", prefix + std::to_string(i),
                        v) != 0) {
        ++failures;
      }
    }
    return failures;
  };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit status. _exit skips destructors and exit handlers, so the
  // child neither removes the temporary folder the parent is still using nor goes on with the
  // remaining tests.
  if (child == 0) ::_exit(write_all("child ") == 0 ? 0 : 1);
  EXPECT_EQ(write_all("parent "), 0);
  int status = 0;
  // The child must have ended before the values are counted.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::vector<std::string> names;
  ASSERT_EQ(ks::Enum_Values(ks::HKEY_CURRENT_USER, "Software\\Zevarine", names), 0);
  // 2 * 60 = 120 names. If one process wrote the store back from an outdated copy, values of the
  // other would be missing here.
  EXPECT_EQ(names.size(), 2u * Per_Writer);
  for (const char* prefix : {"child ", "parent "}) {
    for (int i = 0; i < Per_Writer; ++i) {
      const std::string name = prefix + std::to_string(i);
      EXPECT_EQ(Stored(name).data, (Bytes{static_cast<uint8_t>(i), 0, 0, 0})) << name;
    }
  }
}

TEST_F(Key_Store_Class, ARemoteMachineNeverConnects) {
  cRegistry reg = At("remote", cRegistry::REG_SZ);
  reg.Machine("ab");
  // A name shorter than three characters is taken as no machine. A longer one gets two leading
  // backslashes unless it has them already.
  EXPECT_EQ(reg.Machine(), "");
  reg.Machine("abc");
  EXPECT_EQ(reg.Machine(), "\\\\abc");
  reg.Machine("\\\\timing-pc");
  EXPECT_EQ(reg.Machine(), "\\\\timing-pc");
  Scripted_Dialogs dialogs;  // no message either way
  reg.Value(Reg_Value(std::string("x")));
  // With a machine set, the write goes nowhere: it raises nothing, shows nothing and does not fall
  // back to this computer's store.
  EXPECT_EQ(Stored("remote").type, 99u);
  EXPECT_FALSE(reg.KeyExists());  // nothing was created
  reg.Default(Reg_Value(std::string("d")));
  EXPECT_EQ(reg.Value(), Reg_Value(std::string("d")));
  // Back on this computer, where the key was never made.
  reg.Machine("");
  // The default set earlier still applies, but on this computer the missing key is reported.
  dialogs.Expect_Message("Error reading registry, No such file or directory\r\nDec: 2\tHex: 2");
  EXPECT_EQ(reg.Value(), Reg_Value(std::string("d")));
}

TEST_F(Key_Store_Class, FileTypeRegistrationAndFurtherVerbs) {
  auto read = [](int32_t root, const std::string& key) {
    cRegistry r;
    return Reg_Value_Text(r.ValueEx(root, key, "", 0, Reg_Value(std::string("<none>"))));
  };
  // Surrounding blanks and quotes given with the path must make no difference: both spellings end
  // up as the same path, quoted once.
  for (const std::string& path :
       {std::string("  /opt/zv/Zevarine_replay "), std::string("\"/opt/zv/Zevarine_replay\"")}) {
    cRegistry reg;
    reg.CreateEXEAssociation(path, "qv3_ext", "Zevarine data file", "qv3", "", true, "", false, "",
                             true, "", 0);
    EXPECT_EQ(reg.ClassKey(), cRegistry::HKEY_LOCAL_MACHINE);
    // The registration is read through both roots, as HKEY_CLASSES_ROOT is a view of
    // SOFTWARE\Classes under HKEY_LOCAL_MACHINE.
    for (const auto& [root, prefix] :
         {std::pair{cRegistry::HKEY_CLASSES_ROOT, std::string()},
          std::pair{cRegistry::HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\Classes\\")}}) {
      EXPECT_EQ(read(root, prefix + ".qv3"), "qv3_ext");
      EXPECT_EQ(read(root, prefix + "qv3_ext"), "Zevarine data file");
      EXPECT_EQ(read(root, prefix + "qv3_ext\\shell\\open"), "&Open");
      EXPECT_EQ(read(root, prefix + "qv3_ext\\shell\\open\\command"),
                "\"/opt/zv/Zevarine_replay\" \"%1\"");
      EXPECT_EQ(read(root, prefix + "qv3_ext\\shell\\print\\command"),
                "\"/opt/zv/Zevarine_replay\" /p \"%1\"");
      EXPECT_EQ(read(root, prefix + "qv3_ext\\shell\\add"), "&Install qv3");
      EXPECT_EQ(read(root, prefix + "qv3_ext\\DefaultIcon"), "\"/opt/zv/Zevarine_replay\",0");
    }
    // The %1 of the commands is a name between percent signs only with a second one: REG_SZ.
    cRegistry type;
    type.ValueEx(cRegistry::HKEY_CLASSES_ROOT, "qv3_ext\\shell\\open\\command", "", 0, {});
    EXPECT_EQ(type.ValueType(), cRegistry::REG_SZ);

    // Right after, the class key is HKEY_LOCAL_MACHINE, where the class is not: refused.
    reg.CreateAdditionalEXEAssociations(
        "qv3_ext", {std::string("export"), std::string("&Export"), std::string("zv /e \"%1\"")});
    EXPECT_EQ(read(cRegistry::HKEY_CLASSES_ROOT, "qv3_ext\\shell\\export"), "<none>");
  }
  Scripted_Dialogs quiet;
  cRegistry reg;
  reg.ClassKey(cRegistry::HKEY_CLASSES_ROOT);
  // The list holds triples of verb, menu text and command, so a list of one is refused without a
  // message. So is a class that does not exist, in the next call.
  reg.CreateAdditionalEXEAssociations("qv3_ext", {std::string("export")});  // not in threes
  reg.CreateAdditionalEXEAssociations("no_class", {});
  // The root is set again so that the call which must succeed does not depend on what the refused
  // ones left behind.
  reg.ClassKey(cRegistry::HKEY_CLASSES_ROOT);
  reg.CreateAdditionalEXEAssociations(
      "qv3_ext", {std::string("export"), std::string("&Export"), std::string("zv /e \"%1\"")});
  EXPECT_EQ(read(cRegistry::HKEY_CLASSES_ROOT, "qv3_ext\\shell\\export"), "&Export");
  EXPECT_EQ(
      read(cRegistry::HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\qv3_ext\\shell\\export\\command"),
      "zv /e \"%1\"");
  EXPECT_TRUE(quiet.Messages().empty());
}

TEST_F(Key_Store_Class, ByteOrderAndExpansion) {
  // The bytes are reversed as a 32-bit pattern, so a positive number may turn negative: 0x000000FF
  // becomes 0xFF000000.
  EXPECT_EQ(cRegistry::ReverseLongBytes(0x12345678), 0x78563412);
  EXPECT_EQ(cRegistry::ReverseLongBytes(-1), -1);
  EXPECT_EQ(cRegistry::ReverseLongBytes(0x000000FF), static_cast<int32_t>(0xFF000000u));
  EXPECT_EQ(cRegistry::ExpandEnvironmentText("%ZV_TEST_TOOLS%/a %ZV_TEST_TOOLS%"),
            "/opt/tools/a /opt/tools");
  // The first two percent signs enclose " of ", which is no variable, and the last name has no
  // closing sign, so the text stays as it is.
  EXPECT_EQ(cRegistry::ExpandEnvironmentText("50% of %ZV_TEST_TOOLS"), "50% of %ZV_TEST_TOOLS");
  EXPECT_EQ(cRegistry::ExpandEnvironmentText("%%"), "%%");
}

TEST(System_Error_Text, KnownAndUnknownCodes) {
  EXPECT_EQ(System_Error_Text(2), "No such file or directory\r\nDec: 2\tHex: 2");
  // A negative code is shown in hexadecimal as its 32-bit pattern, so -1 gives FFFFFFFF. A code
  // without a text of its own also gets an extra blank line before the numbers.
  EXPECT_EQ(System_Error_Text(-1), "(No such error)\r\n\r\nDec: -1\tHex: FFFFFFFF");
  EXPECT_EQ(System_Error_Text(12345), "(No such error)\r\n\r\nDec: 12345\tHex: 3039");
}

}  // namespace
}  // namespace zv

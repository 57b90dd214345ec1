// Renaming and deleting the open recording, copying the last captured recording, and putting
// the settings file aside: the files on disk and the window's recording afterwards.
#include <sys/mount.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "core/settings.h"
#include "core/ui/window_registry.h"
#include "platform/drive_info.h"
#include "results/export_globals.h"
#include "results/frm_results.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/file_rights.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"
#include "viewer/viewer_events.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

class FileCommands : public Shell_Test {
 protected:
  void SetUp() override {
    Shell_Test::SetUp();
    g_Folders[2].clear();
    g_Last_Captured_File.clear();
  }
  void TearDown() override {
    g_Folders[2].clear();
    g_Last_Captured_File.clear();
    Shell_Test::TearDown();
  }
  std::string Make(const std::string& relative) {
    Recording_Plan plan;
    plan.width = 64;
    plan.height = 48;
    plan.frames = 4;
    const fs::path path = folder_.path() / relative;
    fs::create_directories(path.parent_path());
    Make_Recording(plan).Write(path);
    return path.string();
  }
  bool Open() const { return g_Video_File && g_Video_File->File_open(); }
  // Rename and Delete on a recording that is no longer where it was last known to be: each
  // refuses plainly, naming that last place.
  void Expect_Both_Refused_As_Gone(Frm_kanot_2& w, const std::string& last_known) {
    const std::string said = "The recording " + last_known +
                             " was moved to another disk or removed while it was open. Nothing "
                             "was ";
    dialogs.Expect_Message(said + "renamed; open it again from where it is now.");
    w.Menu_Click("item_rename_file");
    dialogs.Expect_Message(said + "deleted; open it again from where it is now.");
    w.Menu_Click("item_Delete_File");
    dialogs.Verify();
  }
  // The names in a folder, hidden ones included.
  static std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(FileCommands, RenameKeepsTheRecordingInItsFolderAndNeverOverAFile) {
  Frm_kanot_2& w = Load_Shown();
  struct Case {
    const char* name;
    std::string recording;  // in the test's folder
    std::optional<std::string> answer;
    std::string renamed;  // "" when the recording keeps its name
    std::string message;  // part of the message shown, "" for none
  };
  const std::string dir = folder_.path().string();
  const Case cases[] = {
      {"new name", "Heat5.qv3", dir + "/Heat5_final", "Heat5_final.qv3", ""},
      {"dotted folder", "race.2/Heat5.qv3", dir + "/race.2/Heat6", "race.2/Heat6.qv3", ""},
      {"bare name", "Heat7.qv3", "Heat7_b.qv3", "Heat7_b.qv3", ""},
      {"existing target", "Heat8.qv3", "Heat9.qv3", "", "exists already"},
      {"up a folder", "Heat10.qv3", "../x", "", "recording's folder"},
      {"another folder", "Heat11.qv3", "a/b", "", "recording's folder"},
      {"cancel", "Heat12.qv3", std::nullopt, "", ""},
  };
  const std::string other = Make("Heat9.qv3");
  const std::string other_bytes = Read_Bytes(other);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Make(c.recording);
    const std::string bytes = Read_Bytes(path);
    w.Handle_Open_File(path);
    ASSERT_TRUE(Open());
    dialogs.Expect_Input("New filename?", c.answer);
    if (!c.message.empty()) dialogs.Expect_Message_Containing(c.message);
    w.Menu_Click("item_rename_file");
    dialogs.Reset();
    const std::string now = c.renamed.empty() ? path : (folder_.path() / c.renamed).string();
    EXPECT_TRUE(Open());
    EXPECT_EQ(w.File_Path(), now);
    EXPECT_EQ(g_Video_File->File_name(), now);
    EXPECT_EQ(fs::exists(path), c.renamed.empty());
    EXPECT_TRUE(Read_Bytes(now) == bytes);
    EXPECT_EQ(w.windowTitle().toStdString(),
              "Zevarine_free Video Replay " + fs::path(now).filename().string());
    EXPECT_TRUE(Read_Bytes(other) == other_bytes);
  }
  EXPECT_FALSE(fs::exists(folder_.path().parent_path() / "x.qv3"));
  EXPECT_TRUE(errors.empty());

  // A time taken after the rename lands in the renamed file.
  w.Handle_Open_File((folder_.path() / "Heat5_final.qv3").string());
  w.Set_slider_value(4);
  Slider_play_Scroll();
  Slider_play_KeyDown('2', 0);
  const std::optional<LaneResult> stored =
      Lane_Record_In_File((folder_.path() / "Heat5_final.qv3").string(), 2);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->GoalField, 4);
}

TEST_F(FileCommands, RenameAsksWithTheWholePathAndNeedsARecording) {
  Frm_kanot_2& w = Load_Shown();
  dialogs.Expect_Message("No file open!");
  w.Menu_Click("item_rename_file");
  const std::string path = Make("Heat1.qv3");
  w.Handle_Open_File(path);
  dialogs.Expect_Input("New filename?", "   ");
  w.Menu_Click("item_rename_file");
  EXPECT_EQ(dialogs.Prompts().back().title, "Name change");
  EXPECT_EQ(dialogs.Prompts().back().default_text, path);
  EXPECT_TRUE(Open());
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(FileCommands, DeleteAsksFirst) {
  Frm_kanot_2& w = Load_Shown();
  dialogs.Expect_Message("No file open!");
  w.Menu_Click("item_Delete_File");

  const std::string path = Make("Heat3.qv3");
  w.Handle_Open_File(path);
  dialogs.Expect_Message("Delete " + path + "?", vbCancel);
  w.Menu_Click("item_Delete_File");
  EXPECT_EQ(dialogs.Prompts().back().buttons, vbOKCancel + vbQuestion + vbDefaultButton2);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(Open());

  dialogs.Expect_Message("Delete " + path + "?", vbOK);
  w.Menu_Click("item_Delete_File");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(Open());
  EXPECT_EQ(w.windowTitle().toStdString(), "Zevarine_free Video Replay ");
  EXPECT_TRUE(errors.empty());
}

TEST_F(FileCommands, TestCopyCopiesWholeAndAsksBeforeReplacing) {
  Frm_kanot_2& w = Load_Shown();
  const std::string source = Make("capture/Heat4.qv3");
  const fs::path dest = folder_.path() / "dest";
  fs::create_directories(dest);
  g_Last_Captured_File = source;

  // No folder chosen: cancelling the browser leaves nothing to copy to.
  dialogs.Expect_Folder(std::nullopt);
  dialogs.Expect_Message("Can't find destination folder for file copy!");
  w.Menu_Click("item_test_copy");
  EXPECT_EQ(dialogs.Prompts().front().default_text, QDir::homePath().toStdString());
  EXPECT_TRUE(Names(dest).empty());

  dialogs.Expect_Folder(dest.string());
  w.Menu_Click("item_test_copy");
  EXPECT_EQ(Names(dest), std::set<std::string>{"Heat4.qv3"});
  EXPECT_TRUE(Read_Bytes(dest / "Heat4.qv3") == Read_Bytes(source));

  // The folder is kept; an existing copy is replaced only after a question.
  Write_Bytes(dest / "Heat4.qv3", "older copy");
  dialogs.Expect_Message_Containing("exists already. Replace it?", vbCancel);
  w.Menu_Click("item_test_copy");
  EXPECT_EQ(Read_Bytes(dest / "Heat4.qv3"), "older copy");
  dialogs.Expect_Message_Containing("exists already. Replace it?", vbOK);
  w.Menu_Click("item_test_copy");
  EXPECT_TRUE(Read_Bytes(dest / "Heat4.qv3") == Read_Bytes(source));
  EXPECT_EQ(Names(dest), std::set<std::string>{"Heat4.qv3"});

  g_Last_Captured_File = (folder_.path() / "capture/gone.qv3").string();
  dialogs.Expect_Message("The last captured recording " + g_Last_Captured_File +
                         " is not there any more, so there is none to copy.");
  w.Menu_Click("item_test_copy");
  EXPECT_EQ(Names(dest), std::set<std::string>{"Heat4.qv3"});
  EXPECT_TRUE(errors.empty());
}

// A write into a folder where a killed run left temporaries: those older than this run go, a
// temporary of a run still writing stays; for each writer that makes temporaries.
TEST_F(FileCommands, TheFirstWriteIntoAFolderClearsTheTemporariesOfAKilledRun) {
  Frm_kanot_2& w = Load_Shown();
  const std::string recording = Make("capture/Heat4.qv3");
  w.Handle_Open_File(recording);
  ASSERT_TRUE(Open());
  g_Last_Captured_File = recording;
  struct Case {
    const char* writer;
    const char* written;  // the file the writer puts into the folder
    std::function<void(const fs::path& folder)> write;
  };
  const Case cases[] = {
      {"settings", "Zevarine_HDMI.ini",
       [](const fs::path& folder) {
         g_Ini_File = (folder / "Zevarine_HDMI.ini").string();
         Write_Ini("Canoe", "last_dir", "x", g_Ini_File);
       }},
      {"test copy", "Heat4.qv3",
       [&](const fs::path& folder) {
         g_Folders[2] = folder.string();
         w.Menu_Click("item_test_copy");
       }},
      {"frame export", "Heat4_0001.jpg",
       [&](const fs::path& folder) { w.Save_Jpeg((folder / "Heat4_0001.jpg").string()); }},
  };
  const auto hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    const fs::path folder = folder_.path() / c.writer;
    fs::create_directories(folder);
    Write_Bytes(folder / ".zvtmp4242_0", "killed mid-write");
    fs::last_write_time(folder / ".zvtmp4242_0", hour_ago);
    Write_Bytes(folder / ".Heat4.qv3.part-AbC123", "not ours");
    fs::last_write_time(folder / ".Heat4.qv3.part-AbC123", hour_ago);
    Write_Bytes(folder / ".zvtmp4343_0", "being written");
    c.write(folder);
    EXPECT_EQ(Names(folder),
              (std::set<std::string>{".Heat4.qv3.part-AbC123", ".zvtmp4343_0", c.written}));
  }
  EXPECT_TRUE(errors.empty());
}

// A copy into a folder on a file system mounted read-only says so before it copies anything:
// from the mount table, and on a real read-only mount where the test may make one.
TEST_F(FileCommands, TestCopyIntoAReadOnlyFolderSaysTheFolderIsReadOnly) {
  Frm_kanot_2& w = Load_Shown();
  g_Last_Captured_File = Make("capture/Heat4.qv3");
  const fs::path dest = folder_.path() / "dest";
  fs::create_directories(dest);
  g_Folders[2] = dest.string();
  const std::string canonical = fs::canonical(dest).string();
  struct Restore_Mounts {
    ~Restore_Mounts() { Set_Mount_Table_Source(std::nullopt); }
  } restore;
  const std::string table = "1 0 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n2 1 0:99 / " + canonical +
                            " ro,relatime - vfat /dev/sdb1 ro\n";
  Set_Mount_Table_Source(Mount_Table_Source{[table] { return table; }, {}});
  dialogs.Expect_Message("The folder " + dest.string() + " is read-only! Nothing was copied.");
  w.Menu_Click("item_test_copy");
  ASSERT_EQ(dialogs.Prompts().size(), 1u);
  EXPECT_EQ(dialogs.Prompts()[0].buttons, vbOKOnly + vbExclamation);
  EXPECT_TRUE(Names(dest).empty());
  Set_Mount_Table_Source(std::nullopt);

  // The same on the machine's own mount table, where a read-only mount can be made here.
  const fs::path mounted = folder_.path() / "mounted";
  fs::create_directories(mounted);
  if (::mount("tmpfs", mounted.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0) {
    struct Unmount {
      const fs::path& at;
      ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mounted};
    g_Folders[2] = mounted.string();
    dialogs.Expect_Message("The folder " + mounted.string() + " is read-only! Nothing was copied.");
    w.Menu_Click("item_test_copy");
    EXPECT_TRUE(Names(mounted).empty());
  } else {
    std::fprintf(stderr, "no read-only mount could be made here: %s\n", std::strerror(errno));
  }

  // A writable folder takes the copy.
  g_Folders[2] = dest.string();
  w.Menu_Click("item_test_copy");
  EXPECT_EQ(Names(dest), std::set<std::string>{"Heat4.qv3"});
  EXPECT_TRUE(errors.empty());
}

TEST_F(FileCommands, RenameIniChangesOnlyTheSuffix) {
  Frm_kanot_2& w = Load_Shown();
  const fs::path mini = folder_.path() / "mini";
  fs::create_directories(mini);
  g_Ini_File = (mini / "Zevarine_HDMI.ini").string();
  Write_Bytes(g_Ini_File, "[Canoe]\r\nlast_dir=x\r\n");
  w.Menu_Click("item_rename_ini");
  EXPECT_EQ(Names(mini), std::set<std::string>{"Zevarine_HDMI.inx"});
  EXPECT_EQ(Read_Bytes(mini / "Zevarine_HDMI.inx"), "[Canoe]\r\nlast_dir=x\r\n");

  // A second settings file aside asks before it replaces the first.
  Write_Bytes(g_Ini_File, "[Canoe]\r\n");
  dialogs.Expect_Message_Containing("exists already. Replace it?", vbCancel);
  w.Menu_Click("item_rename_ini");
  EXPECT_EQ(Read_Bytes(mini / "Zevarine_HDMI.inx"), "[Canoe]\r\nlast_dir=x\r\n");
  EXPECT_EQ(Read_Bytes(g_Ini_File), "[Canoe]\r\n");
  EXPECT_TRUE(errors.empty());
}

// Nothing captured on this computer, or the last capture gone: said before a destination
// folder is asked for, and nothing is copied.
TEST_F(FileCommands, TestCopyWithNoCapturedRecordingSaysSoBeforeAskingForAFolder) {
  Frm_kanot_2& w = Load_Shown();
  const fs::path dest = folder_.path() / "dest";
  fs::create_directories(dest);
  struct Case {
    std::string last_captured;
    std::string message;
  };
  const std::string gone = (folder_.path() / "capture/Heat4.qv3").string();
  const Case cases[] = {
      {"", "No recording has been captured on this computer, so there is none to copy."},
      {"N/A", "No recording has been captured on this computer, so there is none to copy."},
      {gone,
       "The last captured recording " + gone + " is not there any more, so there is none to copy."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last_captured);
    g_Last_Captured_File = c.last_captured;
    for (const bool folder_known : {false, true}) {
      g_Folders[2] = folder_known ? dest.string() : std::string();
      dialogs.Expect_Message(c.message);
      w.Menu_Click("item_test_copy");
      dialogs.Reset();
      EXPECT_TRUE(Names(dest).empty());
    }
  }
  EXPECT_TRUE(errors.empty());
}

// Another program renames or moves the open recording, and may put another file under its old
// name: rename and delete act on the recording where it is now, never on the other file; the
// caption and the export's name follow it.
TEST_F(FileCommands, RenameAndDeleteActOnTheOpenRecordingWhereItIsNow) {
  Frm_kanot_2& w = Load_Shown();
  enum class Command { Rename, Delete };
  struct Case {
    const char* name;
    Command command;
    bool other_file_at_old_name;
  };
  const Case cases[] = {
      {"rename, nothing at the old name", Command::Rename, false},
      {"rename, another file at the old name", Command::Rename, true},
      {"delete, nothing at the old name", Command::Delete, false},
      {"delete, another file at the old name", Command::Delete, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = folder_.path() / ("case" + std::to_string(n++));
    const std::string path = Make(folder.filename().string() + "/Heat3_1.qv3");
    const std::string moved = (folder / "Heat7_2.qv3").string();
    const std::string bytes = Read_Bytes(path);
    w.Handle_Open_File(path);
    ASSERT_TRUE(Open());
    fs::rename(path, moved);
    const std::string other_bytes = "another program's file";
    if (c.other_file_at_old_name) Write_Bytes(path, other_bytes);

    if (c.command == Command::Rename) {
      dialogs.Expect_Input("New filename?", "Heat7_final");
      w.Menu_Click("item_rename_file");
      dialogs.Verify();
      ASSERT_FALSE(dialogs.Prompts().empty());
      EXPECT_EQ(dialogs.Prompts().back().default_text, moved);
      dialogs.Reset();
      const std::string renamed = (folder / "Heat7_final.qv3").string();
      EXPECT_TRUE(Open());
      EXPECT_FALSE(fs::exists(moved));
      EXPECT_TRUE(Read_Bytes(renamed) == bytes);
      EXPECT_EQ(g_Video_File->File_name(), renamed);
      EXPECT_EQ(w.File_Path(), renamed);
      EXPECT_EQ(w.windowTitle().toStdString(), "Zevarine_free Video Replay Heat7_final.qv3");
    } else {
      dialogs.Expect_Message("Delete " + moved + "?", vbOK);
      w.Menu_Click("item_Delete_File");
      dialogs.Reset();
      EXPECT_FALSE(Open());
      EXPECT_FALSE(fs::exists(moved));
    }
    if (c.other_file_at_old_name) {
      EXPECT_EQ(Read_Bytes(path), other_bytes);
    } else {
      EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_TRUE(errors.empty());
    errors.clear();
  }
}

// A recording deleted, or moved to another disk, while it is open has no name that leads to it:
// rename and delete refuse with a plain message, and a file another program put under its old
// name is left alone.
TEST_F(FileCommands, RenameAndDeleteRefuseARecordingRemovedWhileOpen) {
  Frm_kanot_2& w = Load_Shown();
  const std::string path = Make("rec/Heat3_1.qv3");
  w.Handle_Open_File(path);
  ASSERT_TRUE(Open());
  fs::remove(path);
  Write_Bytes(path, "another program's file");
  Expect_Both_Refused_As_Gone(w, path);
  EXPECT_EQ(Read_Bytes(path), "another program's file");
  EXPECT_EQ(Names(folder_.path() / "rec"), std::set<std::string>{"Heat3_1.qv3"});
  EXPECT_TRUE(Open());
  EXPECT_TRUE(errors.empty());
}

// Back in the window after another program renamed the open recording: the caption names it as
// it is now, and the XML export takes its heat number from that name.
TEST_F(FileCommands, TheCaptionAndTheExportNameFollowARenamedRecording) {
  Frm_kanot_2& w = Load_Shown();
  const fs::path out = folder_.path() / "out";
  fs::create_directories(out);
  g_Export_Folder = out.string();
  const std::string path = Make("Heat3_1.qv3");
  const std::string moved = (folder_.path() / "Heat7_2.qv3").string();
  w.Handle_Open_File(path);
  ASSERT_TRUE(Open());
  w.Set_slider_value(3);
  Slider_play_Scroll();
  Slider_play_KeyDown('2', 0);
  EXPECT_EQ(w.windowTitle().toStdString(), "Zevarine_free Video Replay Heat3_1.qv3");

  fs::rename(path, moved);
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(&w, &activate);
  EXPECT_EQ(w.windowTitle().toStdString(), "Zevarine_free Video Replay Heat7_2.qv3");
  EXPECT_EQ(w.File_Path(), moved);

  Frm_results& results = Form<Frm_results>();
  results.findChild<QRadioButton*>(QStringLiteral("Opt_exp_format_2"))->click();
  results.findChild<QPushButton*>(QStringLiteral("Cmd_export"))->click();
  EXPECT_EQ(Names(out), std::set<std::string>{"ZQ_Result_Heat7.xml"});
  EXPECT_TRUE(errors.empty());
}

// A folder the operator may not change: the recording cannot be deleted. Said plainly, nothing
// deleted and the recording left open; asked first only where the folder itself allows it and
// the removal is refused at the file (another user's file in a shared folder).
TEST_F(FileCommands, DeleteInAFolderTheOperatorMayNotChangeSaysWhyAndKeepsTheRecordingOpen) {
  Frm_kanot_2& w = Load_Shown();
  struct Case {
    const char* name;
    fs::perms mode;
    bool others_file;  // folder and file belong to another user
    bool asked;
    const char* why;
  };
  const Case cases[] = {
      {"folder not writable", fs::perms::owner_read | fs::perms::owner_exec, false, false,
       "Permission denied"},
      {"another user's file in a shared folder", fs::perms::all | fs::perms::sticky_bit, true, true,
       "Operation not permitted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.others_file && ::geteuid() != 0) {
      std::fprintf(stderr, "giving files to another user needs root: row left out\n");
      continue;
    }
    const fs::path folder = folder_.path() / c.name;
    const std::string path = Make(folder.filename().string() + "/Heat3_1.qv3");
    const std::string bytes = Read_Bytes(path);
    w.Handle_Open_File(path);
    ASSERT_TRUE(Open());
    if (c.others_file) {
      ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
      ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    const Folder_Mode locked(folder, c.mode);
    const Without_Override_Rights as_operator;
    if (!c.others_file) {
      ASSERT_TRUE(Without_Override_Rights::Write_Refused(folder));
    }
    if (c.asked) dialogs.Expect_Message("Delete " + path + "?", vbOK);
    dialogs.Expect_Message(path + "\r\ncould not be deleted: " + c.why + ". Nothing was deleted.");
    w.Menu_Click("item_Delete_File");
    dialogs.Reset();
    EXPECT_TRUE(Read_Bytes(path) == bytes);
    EXPECT_TRUE(Open());
    EXPECT_EQ(w.File_Path(), path);
    EXPECT_EQ(w.windowTitle().toStdString(), "Zevarine_free Video Replay Heat3_1.qv3");
    EXPECT_TRUE(errors.empty());
    errors.clear();
  }
}

// A recording whose name holds a backslash, beside a folder of the name before it: rename and
// delete act on that recording, never on the file in the folder.
TEST_F(FileCommands, RenameAndDeleteActOnTheNameTheyChecked) {
  Frm_kanot_2& w = Load_Shown();
  const std::string odd = Make("a\\b.qv3");
  const std::string bytes = Read_Bytes(odd);
  const fs::path other = folder_.path() / "a" / "b.qv3";
  fs::create_directories(other.parent_path());
  Write_Bytes(other, "another recording");
  for (const bool rename : {true, false}) {
    SCOPED_TRACE(rename ? "rename" : "delete");
    if (!fs::exists(odd)) Write_Bytes(odd, bytes);
    w.Handle_Open_File(odd);
    ASSERT_TRUE(Open());
    const std::string renamed = (folder_.path() / "c.qv3").string();
    if (rename) {
      dialogs.Expect_Input("New filename?", "c");
      w.Menu_Click("item_rename_file");
      EXPECT_TRUE(Read_Bytes(renamed) == bytes);
      EXPECT_EQ(w.File_Path(), renamed);
      fs::remove(renamed);
    } else {
      dialogs.Expect_Message("Delete " + odd + "?", vbOK);
      w.Menu_Click("item_Delete_File");
      EXPECT_FALSE(Open());
    }
    dialogs.Reset();
    EXPECT_FALSE(fs::exists(odd));
    EXPECT_EQ(Read_Bytes(other), "another recording");
    EXPECT_TRUE(errors.empty());
    errors.clear();
  }
}

// Renamed by another program, then removed: the window keeps naming the recording by the last
// path it was seen at, not by the name it was opened by, under which another file now is.
TEST_F(FileCommands, ARecordingRenamedAndThenRemovedIsNamedByItsLastPath) {
  Frm_kanot_2& w = Load_Shown();
  const std::string path = Make("Heat3_1.qv3");
  const std::string moved = (folder_.path() / "Heat7_2.qv3").string();
  w.Handle_Open_File(path);
  ASSERT_TRUE(Open());
  const auto activate = [&w] {
    QEvent event(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &event);
  };
  fs::rename(path, moved);
  activate();
  ASSERT_EQ(w.windowTitle().toStdString(), "Zevarine_free Video Replay Heat7_2.qv3");
  Write_Bytes(path, "another program's file");
  fs::remove(moved);
  activate();
  EXPECT_EQ(w.windowTitle().toStdString(), "Zevarine_free Video Replay Heat7_2.qv3");
  EXPECT_EQ(w.File_Path(), moved);
  Expect_Both_Refused_As_Gone(w, moved);
  EXPECT_EQ(Read_Bytes(path), "another program's file");
  EXPECT_TRUE(errors.empty());
}

// While the question is open another program moves the recording and puts another file under
// its name: the command looks again before it acts, and leaves both files alone.
TEST_F(FileCommands, RenameAndDeleteLookAgainAfterTheQuestion) {
  Frm_kanot_2& w = Load_Shown();
  int n = 0;
  for (const bool rename : {true, false}) {
    SCOPED_TRACE(rename ? "rename" : "delete");
    const fs::path folder = folder_.path() / ("case" + std::to_string(n++));
    const std::string path = Make(folder.filename().string() + "/Heat3_1.qv3");
    const std::string moved = (folder / "Heat7_2.qv3").string();
    const std::string bytes = Read_Bytes(path);
    w.Handle_Open_File(path);
    ASSERT_TRUE(Open());
    if (rename) {
      dialogs.Expect_Input("New filename?", "Heat9");
    } else {
      dialogs.Expect_Message("Delete " + path + "?", vbOK);
    }
    dialogs.While_Open([&] {
      fs::rename(path, moved);
      Write_Bytes(path, "another program's file");
    });
    dialogs.Expect_Message("The recording " + path + " was moved to " + moved +
                           " while the question was open. Nothing was " +
                           (rename ? "renamed." : "deleted."));
    w.Menu_Click(rename ? "item_rename_file" : "item_Delete_File");
    dialogs.Reset();
    EXPECT_EQ(Read_Bytes(path), "another program's file");
    EXPECT_TRUE(Read_Bytes(moved) == bytes);
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Heat3_1.qv3", "Heat7_2.qv3"}));
    EXPECT_TRUE(Open());
    EXPECT_TRUE(errors.empty());
    errors.clear();
  }
}

}  // namespace
}  // namespace zv::test

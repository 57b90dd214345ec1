// The race result document: its exact layout on disk, heats, results and competitor entries,
// reading back, overriding and deleting entries, loading and saving.
#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <filesystem>
#include <string>

#include "results/class_zevarine_result_xml.h"
#include "tests/support/error_reports.h"
#include "tests/support/fake_clock.h"
#include "tests/support/run_time_error.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::Read_Bytes;
using test::Temp_Folder;
using test::Write_Bytes;

// The same moment the fixture sets on the fake clock, in the document's own form; the two must be
// changed together.
constexpr const char* Now = "2024-05-18 10:00:00";

// What an outside parser makes of the text: empty when it is well-formed, else its complaint.
std::string Parse_Error(const std::string& text) {
  // atEnd() becomes true after an error as well as at the end of the text, so the loop stops on
  // malformed input too, and hasError() tells the two cases apart.
  QXmlStreamReader reader(QByteArray::fromStdString(text));
  while (!reader.atEnd()) reader.readNext();
  return reader.hasError() ? reader.errorString().toStdString() : std::string();
}

// The clock is set before a test calls Initialize_DOM, which stamps the time into the document.
// The clock, folder and scripted dialogs are declared before doc_, so they exist when it is built
// and are destroyed after it.
class Result_Document_Test : public ::testing::Test {
 protected:
  Result_Document_Test() { clock_.Set_Now(2024, 5, 18, 10, 0, 0); }

  // The document saved to a file and read back as bytes.
  std::string Saved() {
    // This replaces whatever file name the test gave the document before. A test that saves under
    // another name has to set that name again after calling Saved(), or read its own file without
    // it.
    doc_.XML_Filename(folder_ / "result.xml");
    EXPECT_TRUE(doc_.Serialize());
    return Read_Bytes(folder_ / "result.xml");
  }

  Fake_Clock clock_;
  Temp_Folder folder_;
  Scripted_Dialogs dialogs_;
  Class_Zevarine_result_XML doc_;
};

TEST_F(Result_Document_Test, NewDocumentHasTheExactLayout) {
  doc_.Initialize_DOM();
  doc_.Set_Comment("made here");
  // A new document takes its four times from the clock and fills unknown texts with a single
  // blank, not with nothing. The comment stands after the root element, and each line break is CR
  // LF.
  const std::string expected = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n") +
                               "<race><raceinfo>\r\n<initiated_at>" + Now +
                               "</initiated_at>\r\n<videofile_initiated_at>" + Now +
                               "</videofile_initiated_at>\r\n<heat_started_at>" + Now +
                               "</heat_started_at>\r\n<last_capture_at>" + Now +
                               "</last_capture_at>\r\n\r\n<lastfile>false</lastfile>"
                               "<event> </event>\r\n<racetype> </racetype>"
                               "<capturehost> </capturehost><backofficehost> </backofficehost>"
                               "\r\n</raceinfo><heats/>\r\n<results/></race>\r\n"
                               "<!--made here-->\r\n";
  const std::string saved = Saved();
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(Parse_Error(saved), "");
}

TEST_F(Result_Document_Test, HeatsAndResultsAreAddedOncePerId) {
  doc_.Initialize_DOM();
  doc_.Create_Heat_node("H1", "Final A", "10:00:00");
  // A second heat with the same id changes nothing: the first name and start time stay. Results
  // are likewise kept once per id, in the order they were first added, and "H2" shows that a
  // result needs no heat entry.
  doc_.Create_Heat_node("H1", "Other name", "11:00:00");
  doc_.Create_Result_Node("H1");
  doc_.Create_Result_Node("H2");
  doc_.Create_Result_Node("H1");
  const std::string saved = Saved();
  EXPECT_NE(saved.find("<heats><heat id=\"H1\" name=\"Final A\" start_time=\"10:00:00\"/>\r\n"
                       "</heats>\r\n<results><result id=\"H1\"/><result id=\"H2\"/></results>"),
            std::string::npos)
      << saved;
}

TEST_F(Result_Document_Test, CompetitorEntriesLeaveOutEmptyParts) {
  doc_.Initialize_DOM();
  doc_.Create_Result_Node("1");
  doc_.Create_Competitor_Node("1", "7", "1:02,30", "", "", "", "");
  doc_.Create_Competitor_Node("1", "8", "1:03,00", "", "", "heat1.qv3", "123");
  // After the elapsed time come delta, place, video file and video frame. Only an empty text
  // leaves its element out; the single blank given as video file counts as a value and is written.
  doc_.Create_Competitor_Node("1", "9", "1:04,00", "+1,70", "3", " ", "");
  const std::string saved = Saved();
  EXPECT_NE(saved.find("<result id=\"1\">"
                       "\r\n<competitor nbr=\"7\"><elapsed_time>1:02,30</elapsed_time></competitor>"
                       "\r\n<competitor nbr=\"8\"><elapsed_time>1:03,00</elapsed_time>"
                       "<video_file>heat1.qv3</video_file><video_frame>123</video_frame>"
                       "</competitor>"
                       "\r\n<competitor nbr=\"9\"><elapsed_time>1:04,00</elapsed_time>"
                       "<delta_time>+1,70</delta_time><place>3</place><video_file> </video_file>"
                       "</competitor></result>"),
            std::string::npos)
      << saved;
}

TEST_F(Result_Document_Test, CompetitorForAHeatWithoutResultIsAnErrorAndAddsNothing) {
  doc_.Initialize_DOM();
  const std::string before = doc_.XML();
  // The error is raised before the document is touched, which the unchanged XML text confirms. A
  // result node for the heat has to be created first.
  EXPECT_EQ(test::Error_Of([&] { doc_.Create_Competitor_Node("5", "1", "x", "", "", "", ""); }),
            91);
  EXPECT_EQ(doc_.XML(), before);
}

TEST_F(Result_Document_Test, EntriesAreFoundPerHeatByPlainComparison) {
  doc_.Initialize_DOM();
  // Ids with quotes and apostrophes are values like any other, never part of a query text.
  for (const std::string heat : {"A", "it's \"B\"", "C']|//*"}) {
    doc_.Create_Result_Node(heat);
    doc_.Create_Competitor_Node(heat, "12", "t", "", "", "file-" + heat, "7");
  }
  // This number exists only under heat "A", which lets the last lookup below show that the search
  // stays within the heat it was given.
  doc_.Create_Competitor_Node("A", "o'neil", "t", "", "", "other", "8");
  std::string file = "unchanged";
  int16_t frame = -1;
  doc_.Read_Competitor_node("it's \"B\"", "12", file, frame);
  EXPECT_EQ(file, "file-it's \"B\"");
  EXPECT_EQ(frame, 7);
  doc_.Read_Competitor_node("A", "o'neil", file, frame);
  EXPECT_EQ(file, "other");
  EXPECT_EQ(frame, 8);
  // Present in another heat only: not found.
  doc_.Read_Competitor_node("C']|//*", "o'neil", file, frame);
  // A miss is no error; it clears both outputs. The "other" and 8 left by the call before become
  // "" and 0, so a caller cannot mistake an earlier answer for this one.
  EXPECT_EQ(file, "");
  EXPECT_EQ(frame, 0);
  // The count runs over the whole document: number 12 in three heats and one more in "A" make 4.
  EXPECT_EQ(doc_.Count_Competitor_Nodes(), 4);
}

TEST_F(Result_Document_Test, ReadingAnEntryWithoutVideoPartsIsAnError) {
  doc_.Initialize_DOM();
  doc_.Create_Result_Node("1");
  doc_.Create_Competitor_Node("1", "3", "t", "", "", "", "");
  doc_.Create_Competitor_Node("1", "4", "t", "", "", "f", "abc");
  std::string file;
  int16_t frame = 0;
  // Unlike a missing entry, an entry that is there but has no video file and frame raises an
  // error, and a frame that is not a number raises a different one. Callers must be ready for
  // both.
  EXPECT_EQ(test::Error_Of([&] { doc_.Read_Competitor_node("1", "3", file, frame); }), 91);
  EXPECT_EQ(test::Error_Of([&] { doc_.Read_Competitor_node("1", "4", file, frame); }), 13);
}

TEST_F(Result_Document_Test, OverrideChangesAWholeEntryAndSaves) {
  doc_.Initialize_DOM();
  doc_.XML_Filename(folder_ / "marathon.xml");
  doc_.Create_Result_Node("1");
  doc_.Create_Competitor_Node("1", "3", "1:00,00", "", "", "a.qv3", "10");
  // Time, video file and frame are replaced, while the delta and place arguments are not used:
  // neither "ignored" reaches the entry. The call saves the document itself, so the file name must
  // be set beforehand.
  doc_.Override_Competitor_Node("1", "3", "2:00,00", "ignored", "ignored", "b.qv3", "20");
  const std::string saved = Read_Bytes(folder_ / "marathon.xml");
  EXPECT_NE(saved.find("<competitor nbr=\"3\"><elapsed_time>2:00,00</elapsed_time>"
                       "<video_file>b.qv3</video_file><video_frame>20</video_frame></competitor>"),
            std::string::npos)
      << saved;
  EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(Result_Document_Test, OverrideOfAnIncompleteOrMissingEntryChangesNothing) {
  doc_.Initialize_DOM();
  doc_.XML_Filename(folder_ / "marathon.xml");
  doc_.Create_Result_Node("1");
  // Elapsed time and video file present, video frame missing.
  doc_.Create_Competitor_Node("1", "3", "1:00,00", "", "", "a.qv3", "");
  // An override needs the time, video file and video frame elements all present. The check comes
  // before any change, so an entry without a frame keeps its old time as well, and nothing is
  // saved: the file never comes into being.
  const std::string before = doc_.XML();
  dialogs_.Expect_Message("Override failed!");
  doc_.Override_Competitor_Node("1", "3", "2:00,00", "", "", "b.qv3", "20");
  dialogs_.Expect_Message("Override failed!");
  doc_.Override_Competitor_Node("1", "99", "2:00,00", "", "", "b.qv3", "20");
  dialogs_.Verify();
  EXPECT_EQ(doc_.XML(), before);
  EXPECT_FALSE(fs::exists(folder_ / "marathon.xml"));
}

TEST_F(Result_Document_Test, DeleteRemovesTheEntryAndKeepsItsLineBreak) {
  doc_.Initialize_DOM();
  doc_.XML_Filename(folder_ / "d.xml");
  doc_.Create_Result_Node("1");
  doc_.Create_Competitor_Node("1", "3", "t", "", "", "", "");
  doc_.Delete_Competitor_Node("1", "3");
  // The line break is a text node in front of the entry, not part of it, so it stays behind in the
  // result. Like an override, a successful delete saves the document by itself.
  EXPECT_NE(Read_Bytes(folder_ / "d.xml").find("<result id=\"1\">\r\n</result>"),
            std::string::npos);
  dialogs_.Expect_Message("Delete failed!");
  doc_.Delete_Competitor_Node("1", "3");
}

// A document read back and added to is written as the same document added to without the
// reading: declaration, comment and every line break in place.
TEST_F(Result_Document_Test, LoadingKeepsContentAndFormAndAnEmptyDocumentOnFailure) {
  doc_.Initialize_DOM();
  doc_.Set_Comment("made here");
  doc_.Create_Result_Node("1");
  doc_.Create_Competitor_Node("1", "3", "t", "", "", "f", "5");
  const std::string first = Saved();
  Class_Zevarine_result_XML loaded;
  ASSERT_TRUE(loaded.Load_Existing_XML(folder_ / "result.xml"));
  EXPECT_EQ(loaded.Count_Competitor_Nodes(), 1);
  EXPECT_EQ(loaded.XML(), first);
  // The same entry is added to the loaded document and to the one that never left memory, so any
  // form lost in loading would show as a difference between the two files.
  loaded.Create_Competitor_Node("1", "4", "u", "", "", "", "");
  doc_.Create_Competitor_Node("1", "4", "u", "", "", "", "");
  loaded.XML_Filename(folder_ / "loaded.xml");
  ASSERT_TRUE(loaded.Serialize());
  EXPECT_EQ(Read_Bytes(folder_ / "loaded.xml"), Saved());
  EXPECT_NE(loaded.XML().find("</competitor>\r\n<competitor nbr=\"4\">"), std::string::npos);

  Write_Bytes(folder_ / "empty.xml", "");
  // The object still holds the document loaded above. A failed load drops it instead of keeping
  // it, so XML() is empty afterwards.
  EXPECT_FALSE(loaded.Load_Existing_XML(folder_ / "empty.xml"));
  EXPECT_EQ(loaded.XML(), "");

  Write_Bytes(folder_ / "broken.xml", "<race><raceinfo>");
  loaded.Load_Existing_XML(folder_ / "broken.xml");
  EXPECT_EQ(loaded.XML(), "");
  loaded.Load_Existing_XML(folder_ / "missing.xml");
  EXPECT_EQ(loaded.XML(), "");
  // After a failed load there is no tree to write into, and setting a field raises an error rather
  // than starting a new document.
  EXPECT_EQ(test::Error_Of([&] { loaded.Capture_Host("x"); }), 91);
}

// A protected file or a missing folder is the operator's to mend and is said in words; a document
// that was never given a file name is the program's fault and goes to the error report.
TEST_F(Result_Document_Test, FailedSaveIsSaidAndLeavesTheOldFileWhole) {
  test::Trapped_Reports errors;
  doc_.Initialize_DOM();
  const fs::path target = folder_.path() / "locked.xml";
  Write_Bytes(target, "old bytes");
  fs::permissions(target, fs::perms::owner_read);
  doc_.XML_Filename(target.string());
  dialogs_.Expect_Message(target.string() + " is write-protected!\r\n" + target.string() +
                          " was not written.");
  EXPECT_FALSE(doc_.Serialize());
  const fs::path missing = folder_.path() / "no-such-folder";
  doc_.XML_Filename((missing / "x.xml").string());
  dialogs_.Expect_Message_Containing("Can't find the folder " + missing.string() + "!");
  EXPECT_FALSE(doc_.Serialize());
  dialogs_.Verify();
  // Checked before the file name is emptied, so that the single report expected below can come
  // only from the missing name.
  EXPECT_TRUE(errors.reports.empty());
  doc_.XML_Filename("");
  EXPECT_FALSE(doc_.Serialize());
  ASSERT_EQ(errors.reports.size(), 1u);
  EXPECT_EQ(errors.reports[0].procedure, "Serialize of Class Module Class_Zevarine_result_XML");
  EXPECT_EQ(Read_Bytes(target), "old bytes");
  // The one entry left is locked.xml: the failed saves left no temporary file and did not create
  // the missing folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace zv

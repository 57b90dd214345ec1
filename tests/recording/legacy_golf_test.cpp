// The golf product's header items on the handler, the setters that persist them by suffix, the
// chunks appended to an AVI recording and the headers written back, frames kept in memory, and
// the properties text of a .qv3 recording of the golf product. Files are built byte by byte
// (tests/fixtures) in a temporary folder and read back from the disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "header/cls_xml_header.h"
#include "kernels/binder.h"
#include "platform/app_data.h"
#include "platform/vb_error.h"
#include "recording/avi_info.h"
#include "recording/cls_videofile_handler.h"
#include "tests/fixtures/dv_builder.h"
#include "tests/fixtures/dv_encode.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/recording/handler_files_fixture.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/error_reports.h"
#include "tests/support/run_time_error.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

using test::Error_Of;

const test::Rgb Colours[] = {{230, 30, 30}, {30, 200, 30}, {30, 30, 230}};

// One flat DV frame; k counts from 0 here, while the handler numbers frames from 1, so Encoded(0)
// is frame 1.
std::vector<uint8_t> Encoded(int k) {
  return test::Encode_DV_Frame([&](int, int) { return Colours[k % 3]; });
}

// Headers with the golf section are built while the program-wide golf switch is on.
struct Golf_Switch {
  // Tied to a scope so that the switch is cleared even when a failed ASSERT leaves the test early,
  // and later tests start with it off. The destructor sets false instead of restoring the former
  // value, so two of these must not be nested.
  Golf_Switch() { g_Golf_Header = true; }
  ~Golf_Switch() { g_Golf_Header = false; }
};

// The golf section of a new header of the golf product, as the header builds it.
std::string Golf_Section() {
  // Taken from a header the program itself creates, so the fixtures follow its golf elements
  // without a copy of the text here.
  Golf_Switch on;
  Cls_XML_header h;
  h.Golfing(true);
  h.Create_Header();
  const std::string x = h.XML_string();
  const size_t from = x.find("<golf>");
  const size_t to = x.find("</golf>");
  EXPECT_NE(from, std::string::npos);
  // The 7 is the length of the closing tag, which belongs to the returned section.
  return x.substr(from, to + 7 - from);
}

// Inserts in front of the last closing root tag, so the section becomes the last child of the
// root. The text is taken by value and the caller's string stays as it was.
std::string With_Golf(std::string xml) {
  xml.insert(xml.rfind("</QVK_header>"), Golf_Section());
  return xml;
}

// Copies the bytes because the offset need not be aligned for a 32-bit read. The caller must make
// sure that four bytes exist at that offset.
uint32_t LE32_At(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

std::string Text_At(const std::vector<uint8_t>& b, size_t at, size_t n) {
  return std::string(reinterpret_cast<const char*>(b.data()) + at, n);
}

class Legacy_Golf : public test::Handler_Files_Test {
 protected:
  // A .qv2 of two real DV frames with one stream and the golf section.
  std::string Qv2(const std::string& name) {
    test::Qvk1_Plan plan;
    plan.xml = With_Golf(test::Legacy_Header_XML("1", "2", {test::Stream_Facts{}}));
    // Two frames give fields 1 to 4, so a test can put field 3 on display and tell it from frame
    // 2.
    plan.frames = {Encoded(0), Encoded(1)};
    return Write(name, test::Qvk1_Bytes(plan));
  }
  // A DV AVI of two real frames; with_header: a header chunk of the golf product in front of the
  // movie list, its text padded with blanks as the capture program wrote it.
  static test::Avi_Plan Avi_Plan(bool with_header) {
    test::Avi_Plan plan;
    plan.frames = {Encoded(0), Encoded(1)};
    if (with_header) {
      std::string xml = With_Golf(test::Legacy_Header_XML("1", "2", {test::Stream_Facts{}}));
      // The fixed 30000 bytes leave room for a header that grows when an item is set, so it can be
      // rewritten in place without moving the movie list behind it.
      xml.resize(30000, ' ');
      plan.top_chunks = {test::Riff_Chunk("QVXM", {xml.begin(), xml.end()})};
    }
    return plan;
  }
  std::string Avi(const std::string& name, bool with_header) {
    return Write(name, test::Make_Avi(Avi_Plan(with_header)).bytes);
  }
  // A .qv3 of four frames with the golf section and the given special application.
  std::string Qv3(const std::string& name, const std::string& specapp) {
    test::Recording_Plan plan;
    plan.width = 64;
    plan.height = 48;
    plan.frames = 4;
    plan.area_size = 100000;
    plan.header.file_comment1 = "swing 3";
    test::Recording_Builder rec = test::Make_Recording(plan);
    rec.xml = With_Golf(rec.xml);
    const std::string empty = "<specapp1></specapp1>";
    // If the builder no longer wrote the empty element, find would return npos and replace would
    // throw, so the test could not run on with an application that was never set.
    rec.xml.replace(rec.xml.find(empty), empty.size(), "<specapp1>" + specapp + "</specapp1>");
    const std::string path = dir_ / name;
    rec.Write(path);
    return path;
  }
  // An AVI is opened by setting the name first and then calling Open_AVI_File; other recordings go
  // through Open_File. The suffix is compared exactly, so test files need a lower-case ".avi".
  static bool Open(cls_VideoFile_handler& h, const std::string& path) {
    if (std::filesystem::path(path).extension() == ".avi") {
      h.File_name(path);
      return h.Open_AVI_File();
    }
    return h.Open_File(path);
  }
};

TEST_F(Legacy_Golf, HeaderItemsForwardToTheDocument) {
  using Get = std::function<std::string(cls_VideoFile_handler&)>;
  using Let = std::function<void(cls_VideoFile_handler&, const std::string&)>;
  // One row for each header item: how to read it, how to set it, what a new golf header holds, and
  // whether reading it without a header raises an error or gives an empty text.
  struct Item {
    const char* name;
    Get get;
    Let let;
    const char* preset;   // of a new golf header; nullptr: not looked at
    bool missing_raises;  // else the header's own fallback, ""
  };
  using H = cls_VideoFile_handler;
  const Item items[] = {
      {"Must_print", [](H& h) { return h.Must_print(); },
       [](H& h, const std::string& v) { h.Must_print(v); }, "0,1,2,3,4,5", false},
      {"Graded_at", [](H& h) { return h.Graded_at(); },
       [](H& h, const std::string& v) { h.Graded_at(v); }, nullptr, true},
      {"Grade_slice", [](H& h) { return h.Grade_slice(); },
       [](H& h, const std::string& v) { h.Grade_slice(v); }, "99", false},
      {"Grade_direction", [](H& h) { return h.Grade_direction(); },
       [](H& h, const std::string& v) { h.Grade_direction(v); }, "99", false},
      {"Grade_top", [](H& h) { return h.Grade_top(); },
       [](H& h, const std::string& v) { h.Grade_top(v); }, "99", true},
      {"Grade_toe", [](H& h) { return h.Grade_toe(); },
       [](H& h, const std::string& v) { h.Grade_toe(v); }, "99", true},
      {"Grade_club", [](H& h) { return h.Grade_club(); },
       [](H& h, const std::string& v) { h.Grade_club(v); }, "xx", true},
      {"Grade_comment", [](H& h) { return h.Grade_comment(); },
       [](H& h, const std::string& v) { h.Grade_comment(v); }, nullptr, true},
      {"Venue", [](H& h) { return h.Venue(); }, [](H& h, const std::string& v) { h.Venue(v); },
       "xxx", true},
      {"File_comment1", [](H& h) { return h.File_comment1(); },
       [](H& h, const std::string& v) { h.File_comment1(v); }, "0000", true},
      {"Player_Comment", [](H& h) { return h.Player_Comment(); },
       [](H& h, const std::string& v) { h.Update_Player_Comment("ignored.qv2", v); }, "xxx", true},
  };
  // Never gets a header, so it shows what each getter does when its element is missing.
  cls_VideoFile_handler empty;
  // Has to be on before Create_Header runs, otherwise the new header would lack the golf elements
  // whose presets are checked below.
  Golf_Switch on;
  handler_.Header().Golfing(true);
  handler_.Header().Create_Header();
  // Parsed, as a header read from a file is.
  handler_.Header().XML_string(handler_.Header().XML_string());
  for (const Item& item : items) {
    SCOPED_TRACE(item.name);
    if (item.preset) {
      EXPECT_EQ(item.get(handler_), item.preset);
    }
    // The text has a two-byte UTF-8 letter, so a setter or getter that damages non-ASCII text
    // fails. The item's name makes every value different, so one left by an earlier row cannot
    // pass for this one.
    item.let(handler_, std::string("Gr\xC3\xBCn ") + item.name);
    EXPECT_EQ(item.get(handler_), std::string("Gr\xC3\xBCn ") + item.name);
    // No header: the element is missing.
    EXPECT_EQ(Error_Of([&] { item.get(empty); }),
              item.missing_raises ? vberr::Object_Variable_Not_Set : 0);
  }
  EXPECT_FALSE(handler_.Graded_active());
  handler_.Graded_active(true);
  EXPECT_TRUE(handler_.Graded_active());
  EXPECT_EQ(handler_.Rounded_Compressed_Size(), handler_.Area_Size());
  EXPECT_TRUE(trapped_.reports.empty());
}

// Each case marks a swing position in a fresh file, closes it and reads it back with another
// handler. What is expected depends on the suffix, since the same call stores a field number in
// one kind of file and a frame number in another.
TEST_F(Legacy_Golf, SwingFieldsPersistBySuffix) {
  struct Case {
    const char* name;
    std::function<void(Legacy_Golf&, cls_VideoFile_handler&)> act;
    int16_t impact, top;
  };
  Image_Box box(360, 288);
  const Case cases[] = {
      // A .qv2 is marked by the field on display, an AVI by the frame.
      {"this.qv2",
       [&](Legacy_Golf&, cls_VideoFile_handler& h) {
         // Field 3 lies in frame 2. The expected 3 therefore proves that the field number was
         // stored, not the frame number.
         h.Draw_field_3(3, box, 0, 1, 0);
         h.Set_This_Impact_Frame();
       },
       3, 0},
      {"this.avi",
       [&](Legacy_Golf&, cls_VideoFile_handler& h) {
         // No image box is given: the draw only makes frame 2 the current one, and 2 is what gets
         // stored.
         int32_t frame = 2;
         h.Draw_Frame(frame, nullptr, 0, 1, nullptr, 0);
         h.Set_This_Impact_Frame();
       },
       2, 0},
      {"this.qv3", [](Legacy_Golf&, cls_VideoFile_handler& h) { h.Set_This_Impact_Frame(); }, 0, 0},
      {"specific.qv2",
       [](Legacy_Golf&, cls_VideoFile_handler& h) {
         // With a .qv2 or a .qv3 the arguments themselves are stored, whatever is on display;
         // nothing has been drawn here.
         h.Set_Specific_Impact_Field(17);
         h.Set_Specific_Top_Frame(11);
       },
       17, 11},
      {"specific.qv3",
       [](Legacy_Golf&, cls_VideoFile_handler& h) {
         h.Set_Specific_Impact_Field(17);
         h.Set_Specific_Top_Frame(11);
       },
       17, 11},
      {"specific.avi",
       [&](Legacy_Golf&, cls_VideoFile_handler& h) {
         // Frame 1 is made current, so the impact reads back as 1 although 17 is passed. The top
         // frame has no such rule and keeps its argument, 11.
         int32_t frame = 1;
         h.Draw_Frame(frame, nullptr, 0, 1, nullptr, 0);
         h.Set_Specific_Impact_Field(17);  // the frame on display, not the argument
         h.Set_Specific_Top_Frame(11);
       },
       1, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    // The AVI is built with a header chunk, because the marks are kept in the XML header and need
    // one to be written to.
    const std::string path = name.ends_with(".qv2")   ? Qv2(name)
                             : name.ends_with(".avi") ? Avi(name, true)
                                                      : Qv3(name, "golf");
    ASSERT_TRUE(Open(handler_, path));
    c.act(*this, handler_);
    // Closed before a second handler opens the file, so the values compared below come from the
    // disk and not from this handler's memory.
    handler_.Close_File();
    cls_VideoFile_handler again;
    ASSERT_TRUE(Open(again, path));
    EXPECT_EQ(again.Impact_field(), c.impact);
    EXPECT_EQ(again.Top_field(), c.top);
  }
  // The message after the macro is evaluated only on failure, when the list has at least one
  // entry, so indexing it does no harm when it is empty.
  EXPECT_TRUE(trapped_.reports.empty()) << trapped_.reports[0].description;
}

TEST_F(Legacy_Golf, StreamRectangleFrameCountAndPlayerCommentPersist) {
  const std::string path = Qv2("rect.qv2");
  ASSERT_TRUE(handler_.Open_File(path));
  // The arguments run bottom, left, right, top, as the four reads below show: b = 288, l = 10, r =
  // 350, t = 20.
  handler_.Set_Selrect_stream1(288, 10, 350, 20);
  // The file name may be empty: the comment still reaches the open recording, as the second
  // handler finds it there.
  handler_.Update_Player_Comment("", "Good tempo");
  // The file holds two frames, so reading back 1 shows that the count comes from the header item
  // and not from counting the data.
  handler_.Set_Frames_no(1);
  // The first handler still has the file open. Each setter must have written its change through by
  // now, not kept it back until the file is closed.
  cls_VideoFile_handler again;
  ASSERT_TRUE(again.Open_File(path));
  Cls_XML_header& hdr = again.Header();
  EXPECT_EQ(hdr.Selection_Rectangle(1, "b"), 288);
  EXPECT_EQ(hdr.Selection_Rectangle(1, "l"), 10);
  EXPECT_EQ(hdr.Selection_Rectangle(1, "r"), 350);
  EXPECT_EQ(hdr.Selection_Rectangle(1, "t"), 20);
  EXPECT_EQ(again.Player_Comment(), "Good tempo");
  EXPECT_EQ(again.Num_Frames(), 1);
  EXPECT_TRUE(trapped_.reports.empty());
}

TEST_F(Legacy_Golf, ChunksAppendedAfterTheRiffData) {
  const std::string path = Avi("append.avi", false);
  const std::vector<uint8_t> before = test::File_Bytes(path);
  ASSERT_TRUE(Open(handler_, path));
  EXPECT_FALSE(handler_.Has_XML_header());
  EXPECT_FALSE(handler_.Has_DV_Header());

  // The new chunk must start exactly where the file ended. It takes 8 bytes for name and length,
  // then 30000 of text.
  const size_t xml_at = before.size();
  {
    // Needed only while the header is created inside the append; the block ends before the DV
    // header is added.
    Golf_Switch on;
    handler_.Golf_header(true);
    handler_.Append_XML_header();
  }
  std::vector<uint8_t> after = test::File_Bytes(path);
  ASSERT_EQ(after.size(), xml_at + 8 + 30000);
  // The first 8 bytes are left out because the RIFF length in bytes 4 to 7 has to grow. Everything
  // after them must be untouched.
  EXPECT_TRUE(std::equal(before.begin() + 8, before.end(), after.begin() + 8));
  // The RIFF length counts what follows its own 8-byte head, so after each append it must be the
  // file size less 8, or readers would not see the new chunk as part of the RIFF data.
  EXPECT_EQ(LE32_At(after, 4), after.size() - 8);
  EXPECT_EQ(Text_At(after, xml_at, 4), "QVXM");
  EXPECT_EQ(LE32_At(after, xml_at + 4), 30000u);  // the real length
  EXPECT_EQ(Text_At(after, xml_at + 8, 5), "<?xml");
  EXPECT_EQ(after.back(), ' ');
  // The handler keeps file positions counted from 1, so it is one more than the offset used in
  // this test.
  EXPECT_EQ(handler_.QVXM_pos(), static_cast<int32_t>(xml_at + 1));
  EXPECT_TRUE(handler_.Has_XML_header());
  EXPECT_TRUE(handler_.Header().is_Golf());

  // After the header chunk, which is then no longer the last.
  const size_t dv_at = after.size();
  handler_.Append_DV_header();
  after = test::File_Bytes(path);
  ASSERT_EQ(after.size(), dv_at + 8 + 23860);
  EXPECT_EQ(LE32_At(after, 4), after.size() - 8);
  EXPECT_EQ(Text_At(after, dv_at, 4), "PKHD");
  EXPECT_EQ(LE32_At(after, dv_at + 4), 23860u);
  // The payload opens with a chunk of its own: its name is at dv_at + 8 and its length, 21974, at
  // dv_at + 12, inside the 23860 bytes of the outer one.
  EXPECT_EQ(Text_At(after, dv_at + 8, 4), "PKDV");
  EXPECT_EQ(LE32_At(after, dv_at + 12), 21974u);
  EXPECT_TRUE(handler_.Has_DV_Header());
  handler_.Close_File();

  // The file reads as an AVI with both chunks, and its header takes a rewrite.
  clsAVIInfo info;
  // Checked with the separate AVI reader, so the file is not judged only by the handler that wrote
  // it.
  ASSERT_TRUE(info.ReadFile(path));
  EXPECT_EQ(info.NumFrames(), 2);
  ASSERT_TRUE(Open(handler_, path));
  EXPECT_TRUE(handler_.Has_DV_Header());
  EXPECT_EQ(handler_.Impact_field(), 0);
  handler_.Set_Specific_Top_Frame(9);
  handler_.Close_File();
  ASSERT_TRUE(Open(handler_, path));
  EXPECT_EQ(handler_.Top_field(), 9);
  // Setting the top frame rewrites the header within its padding, so the file keeps its length and
  // the DV chunk behind it keeps its place.
  EXPECT_EQ(test::File_Bytes(path).size(), after.size());
  EXPECT_TRUE(trapped_.reports.empty());
}

// An append is only right when the RIFF data ends where the file ends, because the new chunk goes
// to the end of the file and the RIFF length is raised to cover it. Each case breaks that match in
// its own way, and both appends must raise without changing a byte.
TEST_F(Legacy_Golf, AppendsRefusedWhereTheRiffDataDoesNotEndTheFile) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const Case cases[] = {
      {"second part.avi",
       [](std::vector<uint8_t>& b) {
         // A whole second RIFF chunk after the first: a chunk appended at the end of the file
         // would lie outside the first one, whose length is the one to be updated.
         const auto part = test::Riff_Chunk("RIFF", {'A', 'V', 'I', 'X', 0, 0, 0, 0});
         b.insert(b.end(), part.begin(), part.end());
       }},
      {"bytes after.avi", [](std::vector<uint8_t>& b) { b.resize(b.size() + 10, 0); }},
      {"cut short.avi", [](std::vector<uint8_t>& b) { test::Put_LE32(b, 4, LE32_At(b, 4) + 64); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = test::Make_Avi(Avi_Plan(false)).bytes;
    c.damage(bytes);
    const std::string path = Write(c.name, bytes);
    ASSERT_TRUE(Open(handler_, path));
    EXPECT_EQ(Error_Of([&] { handler_.Append_DV_header(); }), vberr::Invalid_Procedure_Call);
    EXPECT_EQ(Error_Of([&] { handler_.Append_XML_header(); }), vberr::Invalid_Procedure_Call);
    EXPECT_EQ(test::File_Bytes(path), bytes);
  }

  // The two appends report a read-only file differently: the DV header raises an error, while the
  // XML header shows a message and returns normally. In both cases the file stays as it was.
  const std::string path = Avi("read only.avi", false);
  const std::vector<uint8_t> bytes = test::File_Bytes(path);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  ASSERT_TRUE(Open(handler_, path));
  EXPECT_EQ(Error_Of([&] { handler_.Append_DV_header(); }), vberr::Permission_Denied);
  dialogs_.Expect_Message("File is Read Only!");
  handler_.Append_XML_header();
  EXPECT_EQ(test::File_Bytes(path), bytes);
  // Nothing read from this file yet: no RIFF header to write back.
  cls_VideoFile_handler fresh;
  EXPECT_EQ(Error_Of([&] { fresh.Rewrite_AVI_Header(); }), vberr::Invalid_Procedure_Call);
}

TEST_F(Legacy_Golf, OlderHeaderChunkDeclaringSixtyThousandBytes) {
  test::Avi_Plan plan = Avi_Plan(false);
  std::string xml = test::Legacy_Header_XML("1", "2", {test::Stream_Facts{}});
  xml.resize(30000, ' ');
  // Placed after the movie list as the last chunk, which the offset computed below relies on.
  plan.after_chunks = {test::Riff_Chunk("QVXM", {xml.begin(), xml.end()})};
  std::vector<uint8_t> bytes = test::Make_Avi(plan).bytes;
  // The length field is the four bytes just ahead of the 30000 bytes of text that end the file. It
  // now promises 60000, twice what is there, so a reader that trusts it would run past the end of
  // the file.
  test::Put_LE32(bytes, bytes.size() - 30000 - 4, 60000);
  const std::string path = Write("older.avi", bytes);
  ASSERT_TRUE(Open(handler_, path));
  ASSERT_TRUE(handler_.Has_XML_header());
  EXPECT_EQ(handler_.Event_name(), "Test regatta");
  handler_.Event_name("Club final");  // persists within the 30000 bytes the chunk holds
  EXPECT_EQ(test::File_Bytes(path).size(), bytes.size());
  cls_VideoFile_handler again;
  ASSERT_TRUE(Open(again, path));
  EXPECT_EQ(again.Event_name(), "Club final");
  EXPECT_TRUE(trapped_.reports.empty());
}

TEST_F(Legacy_Golf, FrameRateForcedInTheMainHeader) {
  const std::string path = Avi("rate.avi", false);
  const std::vector<uint8_t> before = test::File_Bytes(path);
  ASSERT_TRUE(Open(handler_, path));
  // A rate of 0 has no frame duration. The error must come before anything is written, which the
  // byte comparison after it confirms.
  EXPECT_EQ(Error_Of([&] { handler_.Force_Framerate(0); }), vberr::Division_By_Zero);
  EXPECT_EQ(test::File_Bytes(path), before);
  handler_.Force_Framerate(30);
  const std::vector<uint8_t> after = test::File_Bytes(path);
  handler_.Close_File();
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  ASSERT_TRUE(Open(handler_, path));
  EXPECT_EQ(Error_Of([&] { handler_.Force_Framerate(50); }), vberr::Permission_Denied);
  EXPECT_EQ(test::File_Bytes(path), after);
  // The main header stores microseconds per frame: 1000000 / 30 = 33333 after rounding. The field
  // is at offset 32, after 12 bytes of RIFF head, 12 of list head and 8 of chunk head.
  EXPECT_EQ(LE32_At(after, 32), 33333u);
  // Apart from the four bytes of that field nothing may differ. The loop stops at the first stray
  // byte, so that one shift does not give thousands of failures.
  for (size_t i = 0; i < after.size(); ++i) {
    if ((i < 32 || i >= 36) && after[i] != before[i]) {
      ADD_FAILURE() << "byte " << i << " changed";
      break;
    }
  }
  clsAVIInfo info;
  EXPECT_TRUE(info.ReadFile(path));
}

TEST_F(Legacy_Golf, DescriptorWrittenBackOnlyIntoItsOwnFile) {
  test::Sdv_Plan plan;
  plan.streams = 1;
  plan.frames_field = 1;
  plan.sel_start = 4;
  plan.frames = {Encoded(0)};
  const std::vector<uint8_t> bytes = test::Sdv_Bytes(plan);
  const std::string sdv = Write("multi.sdv", bytes);
  ASSERT_TRUE(handler_.Open_File(sdv));
  std::vector<uint8_t> damaged = bytes;
  // One byte is changed on the disk behind the handler's back. The handler still holds the
  // descriptor as it was read at opening, so writing it back must restore the original file
  // exactly.
  damaged[3834] = 99;
  test::Write_Bytes(sdv, damaged);  // in place: the open file sees it
  handler_.Rewrite_DV_header();
  EXPECT_EQ(test::File_Bytes(sdv), bytes);

  const std::string qv2 = Qv2("other.qv2");
  const std::vector<uint8_t> qv2_bytes = test::File_Bytes(qv2);
  ASSERT_TRUE(handler_.Open_File(qv2));
  // A .qv2 has no such descriptor of its own. The call must end in a message and leave the file
  // alone, although this handler had read a descriptor from the .sdv before.
  dialogs_.Expect_Message_Containing("Error rewrite DV header");
  handler_.Rewrite_DV_header();
  EXPECT_EQ(test::File_Bytes(qv2), qv2_bytes);

  // A read-only .sdv: the error in the message, the file as it was.
  std::filesystem::permissions(sdv, std::filesystem::perms::owner_read);
  ASSERT_TRUE(handler_.Open_File(sdv));
  dialogs_.Expect_Message_Containing("Error rewrite DV header");
  handler_.Rewrite_DV_header();
  // 70 is the Visual Basic number for "Permission denied". The blank in front keeps a longer
  // number that ends in 70 from matching.
  EXPECT_NE(dialogs_.Messages().back().find(" 70"), std::string::npos);
  EXPECT_EQ(test::File_Bytes(sdv), bytes);
  EXPECT_TRUE(trapped_.reports.empty());
}

TEST_F(Legacy_Golf, FramesKeptInMemory) {
  std::vector<uint8_t> dv;
  for (int k = 0; k < 3; ++k) {
    const auto f = Encoded(k);
    dv.insert(dv.end(), f.begin(), f.end());
  }
  ASSERT_TRUE(handler_.Open_File(Write("clip.dv", dv)));
  Image_Box box(360, 288);
  for (int round = 0; round < 2; ++round) {  // a second reading draws from the file again
    SCOPED_TRACE(round);
    handler_.Read_In_Bitmaps();
    // Taken after the frames have been read in. The count must not move during the draws below,
    // which proves that they come from memory.
    const int64_t decodes = handler_.DV_Decodes();
    for (int32_t k = 1; k <= 3; ++k) {
      // Draw_Frame takes the number by reference and may change it, so it gets a copy and the loop
      // counter stays intact.
      int32_t frame = k;
      handler_.Draw_Frame(frame, &box, 0, 1, nullptr, 0);
      const QColor shown = box.Picture().pixelColor(180, 144);
      EXPECT_NEAR(shown.red(), Colours[k - 1].r, 30);
      EXPECT_NEAR(shown.green(), Colours[k - 1].g, 30);
      EXPECT_NEAR(shown.blue(), Colours[k - 1].b, 30);
    }
    EXPECT_EQ(handler_.DV_Decodes(), decodes);
  }
  const int refreshes = box.Refreshes();
  // Clears the box to black and repaints it exactly once; the refresh count is compared with the
  // one taken just before.
  handler_.Fill_PBox(box);
  EXPECT_EQ(box.Picture().pixelColor(180, 144), QColor(Qt::black));
  EXPECT_EQ(box.Refreshes(), refreshes + 1);
  EXPECT_TRUE(trapped_.reports.empty());
}

TEST_F(Legacy_Golf, FrameBufferWrittenToTheDataFolderOnly) {
  std::vector<uint8_t> dv = Encoded(1);
  ASSERT_TRUE(handler_.Open_File(Write("one.dv", dv)));
  handler_.Read_Frame(1, 1);
  ASSERT_NE(handler_.Frame_address(), nullptr);
  // The buffer holds the frame as it is in the file, still DV coded, not the decoded picture.
  EXPECT_EQ(std::memcmp(handler_.Frame_address(), dv.data(), dv.size()), 0);
  const std::filesystem::path out = std::filesystem::path(Local_App_Data_Folder()) / "dv_frame.dv";
  // Stands for an older, longer file under the same name. If it were overwritten without being
  // cut, its 0xEE bytes would remain behind the new frame.
  test::Write_Bytes(out, std::vector<uint8_t>(300000, 0xEE));  // longer than a frame
  handler_.xWrite_DV_frame();
  const std::vector<uint8_t> written = test::File_Bytes(out);
  // The file may be somewhat longer than the frame, but it must begin with the frame and be
  // shorter than the 300000 bytes that were there before.
  ASSERT_GE(written.size(), dv.size());
  EXPECT_LT(written.size(), size_t{300000});
  EXPECT_TRUE(std::equal(dv.begin(), dv.end(), written.begin()));
  // A link in the file's place is not followed.
  std::filesystem::remove(out);
  const std::string elsewhere = Write("elsewhere.bin", {1, 2, 3});
  // The plain file had to be removed first, as a link cannot be created over an existing name.
  // Writing through the link would change a file outside the data folder, so the call must raise
  // and the three bytes must survive.
  std::filesystem::create_symlink(elsewhere, out);
  EXPECT_NE(Error_Of([&] { handler_.xWrite_DV_frame(); }), 0);
  EXPECT_EQ(test::File_Bytes(elsewhere), (std::vector<uint8_t>{1, 2, 3}));
  // Removes the link itself, not the file it points to, so the data folder is left without it for
  // later tests.
  std::filesystem::remove(out);
}

TEST_F(Legacy_Golf, PropertiesTextOfAGolfRecording) {
  // Lines shared by all cases. Frames, dimensions and comment repeat what Qv3 puts into its plan:
  // 4, 64*48 and "swing 3".
  const std::string common =
      "File_size: 0.4 MB\r\nProgressive : False\r\nFrames : 4\r\nDimensions : 64*48\r\n"
      "Rotated : False\r\nFourcc : IJL\r\nCodec : Intel\r\nQuality : 90\r\nMeasured fps : 25\r\n"
      "Phidget serial  : \r\nComment : swing 3\r\nSelection start/end = 0/0\r\n";
  const std::string swing = "Swing top at =  0\r\nSwing impact at =  0\r\n";
  struct Case {
    const char* specapp;
    std::string tail;
  };
  // The application name is compared without regard to case but shown as it was stored: "GOLF" and
  // "golf" both bring the two swing lines, "canoe" does not.
  const Case cases[] = {
      {"GOLF", "Special application =  GOLF\r\n" + swing},
      {"golf", "Special application =  golf\r\n" + swing},
      {"canoe", "Special application =  canoe\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.specapp);
    ASSERT_TRUE(handler_.Open_File(Qv3(std::string(c.specapp) + ".qv3", c.specapp)));
    EXPECT_EQ(handler_.Property_String(), common + c.tail);
  }
  // The canoe recording, last in the table, is still open. Both positions are set on it, yet the
  // text stays the same, because the application decides whether they are shown.
  handler_.Set_Specific_Top_Frame(12);
  handler_.Set_Specific_Impact_Field(34);
  EXPECT_EQ(handler_.Property_String(), common + "Special application =  canoe\r\n");
  ASSERT_TRUE(handler_.Open_File(Qv3("swing.qv3", "Golf")));
  handler_.Set_Specific_Top_Frame(12);
  handler_.Set_Specific_Impact_Field(34);
  // Opened again under its own name, so that 12 and 34 in the text are the values read from the
  // file.
  ASSERT_TRUE(handler_.Open_File(handler_.File_name()));
  EXPECT_EQ(handler_.Property_String(), common +
                                            "Special application =  Golf\r\n"
                                            "Swing top at =  12\r\nSwing impact at =  34\r\n");
  EXPECT_TRUE(trapped_.reports.empty());
}

}  // namespace
}  // namespace zv

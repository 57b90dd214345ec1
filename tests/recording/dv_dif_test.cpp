// The DV DIF pack parser: video system, aspect, recording date and time, camera settings and the
// subcode time code, read from frames built block by block.
#include "recording/dv_dif.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "tests/fixtures/dv_builder.h"

namespace zv {
namespace {

using test::DV_Frame_Plan;

// The results are kept by the parser and read through the DV_ functions afterwards, when this
// frame is already gone. Each call replaces the results of the one before.
void Parse(const DV_Frame_Plan& plan) {
  const std::vector<uint8_t> frame = test::Make_DV_Frame(plan);
  DV_Header_Parse(frame.data(), frame.size());
}

TEST(DV_Packs, TimeCodeTextAndFrameNumber) {
  DV_Frame_Plan plan;
  // The bytes after the pack number are frames, seconds, minutes and hours, with one decimal digit
  // in each half byte, so 0x10 means 10 hours.
  plan.subcode = {test::Raw_Pack(0x13, 0x07, 0x03, 0x02, 0x10)};
  Parse(plan);
  EXPECT_EQ(DV_Timecode_String(), "10:02:03 frame: 7");
  // 10:02:03 is 36123 seconds; at 25 frames each that is 903075, plus frame 7.
  EXPECT_EQ(DV_Timecode_Frames(), 903082);
}

// Every digit of the time code counts, the tens too, and the flag bits beside the digits are
// not part of them.
TEST(DV_Packs, TimeCodeTensDigits) {
  struct Case {
    test::DV_Pack pack;
    const char* text;
    int32_t frames;
  };
  // With the flag bits removed, 0xD7 leaves 0x17 for frame 17, 0xC7 leaves 0x47, 0xB5 leaves 0x35
  // and 0xD2 leaves 0x12. Keeping a flag would give an impossible digit.
  const Case cases[] = {
      {test::Timecode_Pack(0, 0, 10, 0), "00:00:10 frame: 0", 250},
      {test::Timecode_Pack(23, 59, 59, 24), "23:59:59 frame: 24",
       ((23 * 60 + 59) * 60 + 59) * 25 + 24},
      // Drop-frame and colour-frame flags over the frame tens, flags over the other tens.
      {test::Raw_Pack(0x13, 0xD7, 0xC7, 0xB5, 0xD2), "12:35:47 frame: 17",
       ((12 * 60 + 35) * 60 + 47) * 25 + 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DV_Frame_Plan plan;
    plan.subcode = {c.pack};
    Parse(plan);
    EXPECT_EQ(DV_Timecode_String(), c.text);
    EXPECT_EQ(DV_Timecode_Frames(), c.frames);
  }
}

TEST(DV_Packs, WithoutTimeCodeTheTextIsZero) {
  DV_Frame_Plan plan;
  // A default plan carries a time code of its own, so the list has to be emptied to test a frame
  // without one.
  plan.subcode = {};
  Parse(plan);
  EXPECT_EQ(DV_Timecode_String(), "00:00:00 frame: 0");
  EXPECT_EQ(DV_Timecode_Frames(), 0);
}

TEST(DV_Packs, TheFirstTimeCodeWinsAndOutOfRangeSaysNoInformation) {
  DV_Frame_Plan plan;
  std::vector<test::DV_Pack> packs(12, test::Raw_Pack(0xFF, 0xFF, 0xFF, 0xFF, 0xFF));
  packs[2] = test::Timecode_Pack(1, 2, 3, 4);
  packs[8] = test::Timecode_Pack(5, 6, 7, 8);  // second subcode block
  plan.subcode = packs;
  Parse(plan);
  EXPECT_EQ(DV_Timecode_String(), "01:02:03 frame: 4");
  // The text tells an invalid time code from a missing one, but the frame count is 0 in both
  // cases, as it is for a real 00:00:00 frame 0.
  plan.subcode = {test::Raw_Pack(0x13, 0x00, 0x00, 0x60, 0x00)};  // 60 minutes
  Parse(plan);
  EXPECT_EQ(DV_Timecode_String(), "No information");
  EXPECT_EQ(DV_Timecode_Frames(), 0);
}

TEST(DV_Packs, SystemFromTheSourcePack) {
  struct Case {
    std::vector<test::DV_Pack> vaux;
    int16_t system;
    int16_t signal_type;
  };
  // The order matters: the case without a source pack follows one that gave 60, so its 0 also
  // proves that a parse clears the earlier system.
  const Case cases[] = {
      {{test::Source_Pack(true)}, 50, 0},
      {{test::Source_Pack(false)}, 60, 0},
      {{}, 0, 0},
      {{test::Source_Pack(true, 4)}, 50, 4},
  };
  for (const Case& c : cases) {
    DV_Frame_Plan plan;
    plan.vaux = c.vaux;
    Parse(plan);
    EXPECT_EQ(DV_System(), c.system);
    EXPECT_EQ(DV_Signal_Type(), c.signal_type);
  }
}

TEST(DV_Packs, RecordingDateTimeAndAspect) {
  DV_Frame_Plan plan;
  plan.vaux = {test::Source_Pack(true), test::Aspect_Pack(0x02), test::Date_Pack(2039, 5, 18),
               test::Time_Pack(10, 15, 30)};
  Parse(plan);
  EXPECT_EQ(DV_Rec_Date_Time(), "2039-05-18 10:15:30");
  EXPECT_EQ(DV_Rec_Hours(), 10);
  EXPECT_EQ(DV_Rec_Minutes(), 15);
  EXPECT_FALSE(DV_Is_Wide());
  // There is no time pack this time, so the clock must return to 00:00:00 and not keep 10:15:30.
  // The years 2039 and 1940 lie on either side of the point where two-digit years change century.
  plan.vaux = {test::Aspect_Pack(0x01), test::Date_Pack(1940, 1, 2)};
  Parse(plan);
  EXPECT_EQ(DV_Rec_Date_Time(), "1940-01-02 00:00:00");
  EXPECT_TRUE(DV_Is_Wide());
}

TEST(DV_Packs, CameraPacks) {
  DV_Frame_Plan plan;
  // Shutter pack at VAUX place 1.3, whose last two bytes hold the shutter value 60.
  plan.vaux = {test::Raw_Pack(0x70, 0x08 * 1 + 0, 0x2F, 0xE4, 0xFF),
               test::Raw_Pack(0x71, 0xFF, 0xFF, 0x20, 0x30),
               test::Raw_Pack(0x7F, 0xFF, 0xFF, 60, 0x00)};
  Parse(plan);
  EXPECT_EQ(DV_AE_Mode_Text(), "Shutter priority");
  // The byte 0x2F serves two settings: its lower half, 0xF, is the gain of 15, and the mode comes
  // from the upper half.
  EXPECT_EQ(DV_Gain_Text(), "15");
  EXPECT_EQ(DV_White_Balance_Text(), "Wb mode = No Information ,Wb = Sunlight");
  EXPECT_EQ(DV_Iris_Text(), "2");  // 2^(8/8)
  EXPECT_EQ(DV_Focal_Length_Text(), "32");
  EXPECT_EQ(DV_Zoom_Text(), "3");
  EXPECT_EQ(DV_Shutter_Text(), "1/250");
  plan.vaux = {test::Raw_Pack(0x70, 12, 0x00, 0x00, 0xFF), test::Raw_Pack(0x71, 0, 0, 0xFF, 0xFF)};
  Parse(plan);
  // The iris is 2^(12/8) = 2.83, shown with one decimal. The 0xFF bytes in the second pack stand
  // for missing values, hence "No info" for focal length and zoom.
  EXPECT_EQ(DV_Iris_Text(), "2.8");
  EXPECT_EQ(DV_AE_Mode_Text(), "Fully automatic");
  EXPECT_EQ(DV_White_Balance_Text(), "Wb mode = auto ,Wb = Candle");
  EXPECT_EQ(DV_Focal_Length_Text(), "No info");
  EXPECT_EQ(DV_Zoom_Text(), "No info");
}

TEST(DV_Packs, AZeroShutterIsReportedAndStopsTheParse) {
  // g_Compiled and the report sink are shared by the whole program, so both are put back after the
  // parse. The sink also refers to the local vector and mustn't outlive it.
  const bool was = g_Compiled;
  g_Compiled = true;
  std::vector<int32_t> numbers;
  Set_Error_Report_Sink(
      [&](const std::string&, int32_t n, int32_t, const std::string& proc, const std::string&) {
        numbers.push_back(n);
        EXPECT_EQ(proc, "DV_Header_Parse of Module Timecode_module");
      });
  DV_Frame_Plan plan;
  // The filler pack keeps the shutter pack in third place, where the camera test has it too.
  plan.vaux = {test::Source_Pack(true), test::Raw_Pack(0xFF, 0, 0, 0, 0),
               test::Raw_Pack(0x7F, 0xFF, 0xFF, 0x00, 0x00)};
  Parse(plan);
  Set_Error_Report_Sink({});
  g_Compiled = was;
  // 11 is Visual Basic's "Division by zero", reported once. What was read before it stays valid,
  // so the system is still 50.
  EXPECT_EQ(numbers, std::vector<int32_t>{11});
  EXPECT_EQ(DV_System(), 50);
  EXPECT_EQ(DV_Timecode_String(), "00:00:00 frame: 0");  // not read after the error
}

TEST(DV_Packs, NoFrameOrAShortOneStaysInside) {
  DV_Header_Parse(nullptr, 0);
  // A null frame isn't an error, but it does clear the results of earlier parses.
  EXPECT_EQ(DV_Rec_Date_Time(), "0-00-00 00:00:00");
  EXPECT_EQ(DV_System(), 0);
  const std::vector<uint8_t> frame = test::Make_DV_Frame(DV_Frame_Plan{});
  // DIF blocks are 80 bytes long: the header fills the first and the subcode starts at byte 80.
  // The VAUX blocks begin at byte 240, so a parse of 100 bytes finds the time code but no system.
  const std::vector<uint8_t> start(frame.begin(), frame.begin() + 100);
  DV_Header_Parse(start.data(), start.size());  // the subcode's first pack lies within 100
  EXPECT_EQ(DV_Timecode_String(), "10:02:03 frame: 7");
  EXPECT_EQ(DV_System(), 0);  // the VAUX blocks were cut off
}

}  // namespace
}  // namespace zv

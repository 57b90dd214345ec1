/*
 * Checks the helpers that turn times, paths, numbers and bytes into text and back, mostly by
 * running tables of inputs against exact results. A failing row is named by the input streamed
 * after the check. Tests that touch the clock set a Fake_Clock first, because the date, time and
 * uptime functions take no time argument. Two rules recur: positions count from 1 with 0 for
 * absent, and ties round to the even neighbour.
 */
#include "core/formatting.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "platform/vb_error.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/run_time_error.h"

namespace zv {
namespace {

using test::Error_Of;

// Milliseconds become hundredths with ties to even: 15 and 25 both give 02, while 995 is 99,5
// hundredths and carries to 1,00. The untrimmed form starts with a blank or a minus and pads the
// minutes. Hours appear once they are not zero.
TEST(Formatting, Display_Mill_Time_Table) {
  struct Case {
    int32_t ms;
    const char* untrimmed;
    const char* trimmed;
  } cases[] = {
      {0, " 00:00,00", "0,00"},
      {5, " 00:00,00", "0,00"},
      {15, " 00:00,02", "0,02"},
      {25, " 00:00,02", "0,02"},
      {985, " 00:00,98", "0,98"},
      {995, " 00:01,00", "1,00"},
      {5'000, " 00:05,00", "5,00"},
      {59'985, " 00:59,98", "59,98"},
      {59'995, " 01:00,00", "1:00,00"},
      {65'432, " 01:05,43", "1:05,43"},
      {600'000, " 10:00,00", "10:00,00"},
      {3'723'450, " 1:02:03,45", "1:02:03,45"},
      {-5'000, "-00:05,00", "-5,00"},
      {90'000'000, " 1:00:00,00", "1:00:00,00"},
      // Rounded first, then taken modulo a day: 23:59:59,995 is the next day's midnight.
      {86'399'995, " 00:00,00", "0,00"},
      {86'399'994, " 23:59:59,99", "23:59:59,99"},
      {std::numeric_limits<int32_t>::max(), " 20:31:23,65", "20:31:23,65"},
      {std::numeric_limits<int32_t>::min(), "-20:31:23,65", "-20:31:23,65"},
  };
  Scripted_Dialogs no_prompts;
  for (const auto& c : cases) {
    EXPECT_EQ(Display_Mill_Time(c.ms, false), c.untrimmed) << c.ms;
    EXPECT_EQ(Display_Mill_Time(c.ms, true), c.trimmed) << c.ms;
  }
}

TEST(Formatting, Date_And_Time_Texts_Of_The_Injected_Clock) {
  Fake_Clock clock;
  clock.Set_Now(2017, 6, 20, 7, 8, 9);
  clock.Set_Tick(65'432);
  EXPECT_EQ(Date_String(), "2017-06-20");
  EXPECT_EQ(Now_String(), "2017-06-20 07:08:09");
  EXPECT_EQ(Time_String(), "07:08:09");
  EXPECT_EQ(Computer_Uptime_String(), " 01:05,43");
  clock.Set_Tick(0xFFFFEC78u);  // -5000 read as signed
  EXPECT_EQ(Computer_Uptime_String(), "-00:05,00");
  Local_Date_Time t;
  t.year = 2024, t.month = 12, t.day = 1, t.hour = 23, t.minute = 4, t.second = 5;
  // The same mm is the month after yy and the minute after hh, hence 12 and then 04.
  EXPECT_EQ(Format_Date_Time(t, "yy/mm/dd hh.mm"), "24/12/01 23.04");
}

// Mode 16 gives the folder, 0 the name and 1 the whole path. The last separator of either kind
// splits the path, and drop_slash takes it off the folder. A path ending in a separator has an
// empty name.
TEST(Formatting, ParsePath_Table) {
  struct Case {
    const char* path;
    int16_t mode;
    bool drop_slash;
    const char* result;
  } cases[] = {
      {R"(C:\data\heat1.qv3)", 16, false, R"(C:\data\)"},
      {R"(C:\data\heat1.qv3)", 16, true, R"(C:\data)"},
      {R"(C:\data\heat1.qv3)", 0, false, "heat1.qv3"},
      {R"(C:\data\heat1.qv3)", 1, false, R"(C:\data\heat1.qv3)"},
      {R"(C:\)", 0, false, ""},
      {R"(C:\)", 16, false, R"(C:\)"},
      {"/home/race/heat1.qv3", 16, false, "/home/race/"},
      {"/home/race/heat1.qv3", 16, true, "/home/race"},
      {"/home/race/heat1.qv3", 0, false, "heat1.qv3"},
      {R"(/home/race\sub/x.qv3)", 0, false, "x.qv3"},
      {"", 16, false, ""},
  };
  Scripted_Dialogs no_prompts;
  for (const auto& c : cases) {
    EXPECT_EQ(ParsePath(c.path, c.mode, c.drop_slash), c.result) << c.path << " " << c.mode;
  }
}

// A non-empty path with no separator gives a message and an empty result, whereas the empty path
// in the table above expects no message.
TEST(Formatting, ParsePath_Without_A_Separator_Says_So) {
  Scripted_Dialogs d;
  d.Expect_Message("5 5 *Error in ParsePath");
  EXPECT_EQ(ParsePath("heat1.qv3", 16), "");
  EXPECT_EQ(d.Prompts()[0].buttons, vbOKOnly);
}

// A dot in a folder name does not count, a final dot gives no suffix, and the suffix keeps its
// case.
TEST(Formatting, File_Suffix_Looks_At_The_Last_Component_Only) {
  struct Case {
    const char* path;
    const char* suffix;
  } cases[] = {
      {R"(C:\data\heat1.qv3)", "qv3"},
      {R"(C:\my.data\heat)", ""},
      {"heat.", ""},
      {"/home/u/.local/share/heat", ""},
      {"/tmp/x.y/a.B.QV2", "QV2"},
      {"noext", ""},
      {"", ""},
      {"/tmp/dir.d/", ""},
  };
  Scripted_Dialogs no_prompts;
  for (const auto& c : cases) EXPECT_EQ(File_Suffix(c.path), c.suffix) << c.path;
}

// The third argument is the last position at which a match may end; 0 or leaving it out sets no
// limit.
TEST(Formatting, InStr_Last_Before_And_InStr_Last) {
  EXPECT_EQ(InStr_Last_Before("a.b.c", "."), 4);
  EXPECT_EQ(InStr_Last_Before("a.b.c", ".", 3), 2);
  EXPECT_EQ(InStr_Last_Before("a.b.c", ".", 1), 0);
  EXPECT_EQ(InStr_Last_Before("abcabc", "bc", 5), 2);  // the one ending at 6 is too late
  EXPECT_EQ(InStr_Last_Before("abcabc", "bc", 99), 5);
  // An empty search text is found at the limit itself, or at the text's length without one; a
  // limit past the end gives 0.
  EXPECT_EQ(InStr_Last_Before("abc", "", 2), 2);
  EXPECT_EQ(InStr_Last_Before("abc", "", 4), 0);
  EXPECT_EQ(InStr_Last_Before("abc", ""), 3);
  EXPECT_EQ(InStr_Last_Before("xABx", "ab", 0, Compare_Binary), 0);
  EXPECT_EQ(InStr_Last_Before("xABx", "ab", 0, Compare_Text), 2);

  // Here the number is the first position where a match may begin, so starting at 6 misses the
  // match at 5.
  EXPECT_EQ(InStr_Last(1, "abcabc", "bc"), 5);
  EXPECT_EQ(InStr_Last(5, "abcabc", "bc"), 5);
  EXPECT_EQ(InStr_Last(6, "abcabc", "bc"), 0);
  EXPECT_EQ(InStr_Last(1, "abc", "x"), 0);
  EXPECT_EQ(InStr_Last(1, "aXa", "x", Compare_Text), 2);
  EXPECT_EQ(Error_Of([] { InStr_Last(0, "abc", "a"); }), vberr::Invalid_Procedure_Call);
}

// Both functions change the caller's string as well as returning it. Safe_File_Name leaves the
// drive's colon alone, and a two-character text stays whole; Safe_Name_Part spares no such prefix.
TEST(Formatting, Safe_File_Name_Cleans_The_Callers_Text) {
  std::string path = R"(C:\2017-06-20 12:30,1)";
  EXPECT_EQ(Safe_File_Name(path), R"(C:\2017_06_20 12_30_1)");
  EXPECT_EQ(path, R"(C:\2017_06_20 12_30_1)");
  std::string short_one = "-:";
  EXPECT_EQ(Safe_File_Name(short_one), "-:");
  std::string name_part = "K-1 final,A:B";
  EXPECT_EQ(Safe_Name_Part(name_part), "K_1 final_A_B");
  EXPECT_EQ(name_part, "K_1 final_A_B");
}

// A text too long for the array clears it rather than being cut, and an empty text leaves the
// array as it was. Reading back drops the zero bytes at the end.
TEST(Formatting, String_To_Bytes_And_Back) {
  std::array<uint8_t, 4> marker{9, 9, 9, 9};
  String_To_Bytes("QVK3", marker);
  EXPECT_EQ(marker, (std::array<uint8_t, 4>{81, 86, 75, 51}));
  std::array<uint8_t, 3> too_small{9, 9, 9};
  String_To_Bytes("QVK3", too_small);
  EXPECT_EQ(too_small, (std::array<uint8_t, 3>{0, 0, 0}));
  std::array<uint8_t, 3> untouched{9, 9, 9};
  String_To_Bytes("", untouched);
  EXPECT_EQ(untouched, (std::array<uint8_t, 3>{9, 9, 9}));
  std::array<uint8_t, 6> accented{};
  String_To_Bytes("Åre€", accented);  // four characters, four Windows-1252 bytes
  EXPECT_EQ(accented, (std::array<uint8_t, 6>{0xC5, 'r', 'e', 0x80, 0, 0}));
  EXPECT_EQ(Bytes_To_String(accented), "Åre€");
  EXPECT_EQ(Bytes_To_String(marker), "QVK3");
  EXPECT_EQ(Bytes_To_String(std::array<uint8_t, 0>{}), "");
  // One element more than a signed 16-bit number can count (32767), so even a one-character text
  // fails.
  std::vector<uint8_t> huge(32'768);
  EXPECT_EQ(Error_Of([&] { String_To_Bytes("x", huge); }), vberr::Overflow);
  std::vector<uint8_t> area(32'000);
  String_To_Bytes("<xml/>", area);
  EXPECT_EQ(Bytes_To_String(area), "<xml/>");
}

// The first match wins: RG stands at 6 and 10, and 6 is returned. The pattern is compared as
// Windows-1252 bytes, so the euro sign is the single byte 0x80.
TEST(Formatting, Find_Byte_Array_Table) {
  const std::vector<uint8_t> buffer{'Q', 'V', 'T', 'D', 'x', 'R', 'G', 'B', 'S', 'R', 'G'};
  struct Case {
    const char* pattern;
    int32_t position;
  } cases[] = {
      {"QVTD", 1},  // offset 0 is searched too
      {"RGBS", 6}, {"RG", 6},   {"G", 7}, {"RGBE", 0},
      {"RGX", 0},  {"RGB!", 0},  // partial match running off the end: absent, no message box
      {"GQ", 0},
  };
  Scripted_Dialogs no_prompts;
  for (const auto& c : cases)
    EXPECT_EQ(Find_Byte_Array(buffer, c.pattern), c.position) << c.pattern;
  EXPECT_EQ(Find_Byte_Array(std::vector<uint8_t>{'R', 'G'}, "RGBS"), 0);
  EXPECT_EQ(Find_Byte_Array(std::vector<uint8_t>{}, "R"), 0);
  EXPECT_EQ(Find_Byte_Array(std::vector<uint8_t>{0x80, 'x'}, "€x"), 1);
}

// The lowest byte is the first character: 0x33475651 holds 51 56 47 33, which reads QVG3.
TEST(Formatting, FourCC_And_Long_To_String4) {
  EXPECT_EQ(FourCC_String(0x64737664u), "dvsd");
  // A high fourth byte is a character like any other.
  EXPECT_EQ(FourCC_String(0x80434241u), "ABC€");
  EXPECT_EQ(Long_To_String4(static_cast<int32_t>(0xE9434241u)), "ABCé");
  EXPECT_EQ(Long_To_String4(0x33475651), "QVG3");
}

// Among integers -1 is true and 1 is not. The text comparisons are exact, including case and
// blanks.
TEST(Formatting, Switch_Texts) {
  EXPECT_EQ(Bool_To_String(true), "True");
  EXPECT_EQ(Bool_To_String(false), "False");
  EXPECT_EQ(Bool_To_String(-1), "True");
  EXPECT_EQ(Bool_To_String(1), "False");
  EXPECT_EQ(Bool_To_String(int16_t{-1}), "True");
  EXPECT_TRUE(String_To_Bool("True"));
  for (const char* s : {"true", "TRUE", "-1", " True", ""}) EXPECT_FALSE(String_To_Bool(s)) << s;
  EXPECT_EQ(Checked_To_Value("Checked"), 1);
  EXPECT_EQ(Checked_To_Value("checked"), 0);
}

// Half_Up rounds halves towards positive infinity, so -3 gives -1. The largest 32-bit value must
// work too, where adding 1 before halving would overflow.
TEST(Formatting, Small_Sums_Table) {
  struct Case {
    int32_t n, half_up;
    int16_t parity;
    bool odd;
  } cases[] = {{7, 4, 1, true},
               {8, 4, 2, false},
               {0, 0, 2, false},
               {1, 1, 1, true},
               {-3, -1, 1, true},
               {-4, -2, 2, false},
               {2147483647, 1073741824, 1, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(Half_Up(c.n), c.half_up) << c.n;
    EXPECT_EQ(Field_Parity(c.n), c.parity) << c.n;
    EXPECT_EQ(Is_Odd(c.n), c.odd) << c.n;
  }
  // The quotient is rounded with ties to even, then multiplied back: 100 / 40 is 2.5, becomes 2
  // and gives 80, while 60 / 40 is 1.5 and also gives 80.
  struct Multiple {
    int32_t a;
    int16_t b;
    int32_t result;
  } multiples[] = {{60, 40, 80},   {100, 40, 80}, {20, 40, 0}, {-20, 40, 0},
                   {-60, 40, -80}, {7, 1, 7},     {14, -4, 16}};
  for (const auto& m : multiples) EXPECT_EQ(Round_To_Multiple(m.a, m.b), m.result) << m.a;
  EXPECT_EQ(Error_Of([] { Round_To_Multiple(5, 0); }), vberr::Division_By_Zero);
  // The quotient 1073741823.5 rounds to 1073741824, and doubling that passes the 32-bit limit.
  EXPECT_EQ(Error_Of([] { Round_To_Multiple(2147483647, 2); }), vberr::Overflow);
  EXPECT_EQ(Min_Long(3, -2), -2);
  // The larger value is rounded to a whole number, ties to even: 2.5 gives 2 and -1.5 gives -2.
  EXPECT_EQ(Max_Variant(3, 7.4), 7);
  EXPECT_EQ(Max_Variant(2.5, 2.5), 2);
  EXPECT_EQ(Max_Variant(-1.5, -3), -2);
}

}  // namespace
}  // namespace zv

/*
 * Converts sample strings between UTF-8 and the single-byte sets Windows-1252 and Latin-1, and
 * compares the results byte for byte. Byte values survive the way out and back, text without a
 * byte in the target set becomes question marks, and the length function has to agree with the
 * real conversion.
 */
#include "platform/encoding.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(Encoding, Cp1252_High_Bytes_Round_Trip) {
  // The case with a NUL gives its length explicitly, because a string built from the bare literal
  // would end at the zero byte.
  struct Case {
    std::string cp1252, utf8;
  } cases[] = {
      {"\x80", "\u20AC"}, {"\x8A", "\u0160"},      {"\x96", "\u2013"},
      {"\x9F", "\u0178"}, {"\xE5\xE4\xF6", "åäö"}, {"\xC9", "É"},
      {"\xA0", "\u00A0"}, {"abc", "abc"},          {std::string("\0x", 2), std::string("\0x", 2)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1252_To_Utf8(c.cp1252), c.utf8);
    EXPECT_EQ(Utf8_To_Cp1252(c.utf8), c.cp1252);
  }
}

TEST(Encoding, Every_Cp1252_Byte_Survives_The_Round_Trip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8_To_Cp1252(Cp1252_To_Utf8(all)), all);
  EXPECT_EQ(Utf8_To_Latin1(Latin1_To_Utf8(all)), all);
}

TEST(Encoding, Unassigned_Cp1252_Bytes_Are_C1_Controls) {
  EXPECT_EQ(Cp1252_To_Utf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
}

TEST(Encoding, Latin1_Keeps_C1_Where_Cp1252_Has_Letters) {
  EXPECT_EQ(Latin1_To_Utf8("\x80"), "\u0080");
  EXPECT_EQ(Utf8_To_Latin1("\u20AC"), "?");
  EXPECT_EQ(Utf8_To_Cp1252("\u20AC"), "\x80");
}

TEST(Encoding, Unmappable_And_Malformed_Become_Question_Marks) {
  struct Case {
    std::string utf8, cp1252;
  } cases[] = {
      {"a\u4E2Db", "a?b"},      // CJK
      {"\U0001F600", "?"},      // outside the BMP: one character, one "?"
      {"\xFF", "?"},            // not a lead byte
      {"a\xC3", "a?"},          // truncated at the end
      {"\xC3(", "?("},          // bad continuation keeps the next character
      {"\xC0\xAF", "??"},       // overlong
      {"\xED\xA0\x80", "???"},  // surrogate
      {"\u0100", "?"},          // Latin Extended-A without a Windows-1252 byte
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8_To_Cp1252(c.utf8), c.cp1252) << c.cp1252;
}

TEST(Encoding, Cp1252_Length_Counts_Bytes_Of_The_Converted_Text) {
  // The UTF-8 size would be wrong here: "åäö€" takes 9 bytes in UTF-8 and 4 once converted.
  for (std::string s : {"", "abc", "åäö€", "\U0001F600x", "a\xC3"}) {
    EXPECT_EQ(Cp1252_Length(s), Utf8_To_Cp1252(s).size()) << s;
  }
}

}  // namespace
}  // namespace zv

#pragma once
// The core's pure text and number routines (module Non_dependant): the race-time text, date and
// time texts, paths taken apart, texts to and from the byte arrays of the file formats, switch
// texts and a few small sums. None keeps state.
//
// Texts are UTF-8 in memory; the byte-array routines convert to and from Windows-1252 at the
// byte boundary. Positions returned by the search routines are 1-based and count bytes of the
// UTF-8 text (characters, for the ASCII texts they are used on).
//
// The routines that can raise take the caller's place as a defaulted last argument, so an error
// report names the caller's statement.

#include <cstdint>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace zv {

// The race-time text: [h:]mm:ss,cc of the count's absolute value, rounded to hundredths (halves
// to even) and then taken modulo 24 hours. Untrimmed it starts with "-" for a negative count,
// else a blank; trimmed, leading zeros and colons go while 5 characters remain, and only a
// negative count gets a sign. The lowest 32-bit count formats like any other negative one.
std::string Display_Mill_Time(int32_t mill, bool trim);
// The untrimmed race-time text of the system millisecond tick read as a signed number.
std::string Computer_Uptime_String();

// A date-time formatted with the original's format letters: yyyy/YYYY year, yy two-digit year,
// mm/MM month (minutes when it follows an hour field), nn/NN minutes, dd/DD day, hh/HH hour of a
// 24-hour clock, ss/SS seconds; every other character stands for itself. ":" is written as ":".
std::string Format_Date_Time(const Local_Date_Time& when, std::string_view format);
// "YYYY-MM-DD", "yyyy-mm-dd hh:nn:ss" and "HH:MM:SS" of the current local time.
std::string Date_String();
std::string Now_String();
std::string Time_String();

// ParsePath: mode 16 gives the folder through the last separator ("/" or "\"), without it when
// drop_slash is set; mode 0 the file name after it; any other mode the path unchanged. An empty
// path gives "". A path with no separator shows "5 5 *Error in ParsePath" and gives "".
inline constexpr int16_t Parse_Path_Folder = 16;
inline constexpr int16_t Parse_Path_File = 0;
std::string ParsePath(const std::string& path, int16_t mode, bool drop_slash = false);
// The text after the last "." of the path's last component (after the last "/" or "\"), case
// kept; "" when that component has no dot. A failure shows "File suffix error!" and gives "".
std::string File_Suffix(const std::string& path);
// True for the suffix of a .qv3 recording in any case ("qv3", "QV3", "Qv3"): a recording named
// heat.QV3 is as much a recording as heat.qv3.
bool Is_QV3_Suffix(std::string_view suffix);

// Comparison modes of the search routines: exact, or ignoring the case of ASCII letters.
inline constexpr int Compare_Binary = 0;
inline constexpr int Compare_Text = 1;
// The 1-based start of the last occurrence of find that ends at or before end_pos (0 or less: the
// end of the text); 0 when none. An empty find gives end_pos when it is within the text, else 0.
int32_t InStr_Last_Before(std::string_view text, std::string_view find, int32_t end_pos = 0,
                          int compare = Compare_Binary);
// The 1-based start of the last occurrence of find that starts at or after start (1-based); 0
// when none, also for an empty find. A start below 1 raises error 5.
int32_t InStr_Last(int32_t start, std::string_view text, std::string_view find,
                   int compare = Compare_Binary,
                   std::source_location where = std::source_location::current());

// Replaces ":", "-" and "," by "_" from the third character on (a drive letter and its colon
// survive), in the caller's text itself; returns the result.
std::string Safe_File_Name(std::string& path);
// The same cleaning over the whole text, for a file name without a folder: it has no drive
// letter to spare.
std::string Safe_Name_Part(std::string& name);

// The byte arrays of the file formats: element 0 of the span is the original's index 1.
// String_To_Bytes: an empty text changes nothing; otherwise every byte becomes 0, then the text's
// Windows-1252 bytes are copied from the start when they fit whole (else all stay 0). An array
// of more than 32,767 bytes raises error 6.
void String_To_Bytes(const std::string& text, std::span<uint8_t> bytes,
                     std::source_location where = std::source_location::current());
// The bytes as Windows-1252 text, cut before the first zero byte.
std::string Bytes_To_String(std::span<const uint8_t> bytes);
// The 1-based position of the pattern's Windows-1252 bytes in the buffer, searching from every
// offset; 0 when absent (a match cut off by the buffer's end is absent). An empty pattern is
// found at 1 in a non-empty buffer.
int32_t Find_Byte_Array(std::span<const uint8_t> bytes, std::string_view pattern);
// The four bytes of the code, lowest first, as Windows-1252 characters. Long_To_String4 is the
// same for a signed value.
std::string FourCC_String(uint32_t code);
std::string Long_To_String4(int32_t value);

// Switch texts: "True" for true, "False" otherwise. A 16-bit switch value is true only at -1.
std::string Bool_To_String(bool flag);
std::string Bool_To_String(int flag);
// True only for exactly "True".
bool String_To_Bool(std::string_view text);
// 1 for exactly "Checked", else 0.
int16_t Checked_To_Value(std::string_view text);

// Half of n rounded up (n / 2 + 0.4 rounded): the frame of field n.
int32_t Half_Up(int32_t n);
// 1 for odd n (negative ones too), 2 for even n.
int16_t Field_Parity(int32_t n);
// a / b rounded to the nearest whole number (halves to even), times b. b = 0 raises error 11; a
// result beyond 32 bits raises error 6.
int32_t Round_To_Multiple(int32_t a, int16_t b,
                          std::source_location where = std::source_location::current());
bool Is_Odd(int32_t n);
int32_t Min_Long(int32_t a, int32_t b);
// The larger of the two as a 32-bit integer (CLng rounding and range), a when they are equal.
int32_t Max_Variant(double a, double b,
                    std::source_location where = std::source_location::current());
void Do_Nothing();

}  // namespace zv

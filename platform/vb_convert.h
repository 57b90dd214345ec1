#pragma once
// The numeric conversions of the original's run-time library, as behaviours: the rounding,
// the range checks and the errors are what stored files and callers rely on.
//
// Each one that can raise takes the caller's place as a defaulted last argument: the error
// report's statement is the caller's line, not a line of this file.

#include <cstdint>
#include <source_location>
#include <string_view>

namespace zv {

// Round half to even, then range check: out of range raises error 6 (Overflow).
int16_t CInt(double value, std::source_location where = std::source_location::current());
int32_t CLng(double value, std::source_location where = std::source_location::current());
// From text: leading and trailing blanks allowed, "." as the decimal point whatever the locale,
// an optional sign and exponent; a text that is not a number raises error 13 (Type mismatch),
// a number out of range error 6.
int16_t CInt(std::string_view text, std::source_location where = std::source_location::current());
int32_t CLng(std::string_view text, std::source_location where = std::source_location::current());
// A text as a double, under the same rules (error 13 when not a number).
double CDbl(std::string_view text, std::source_location where = std::source_location::current());

// Int: the largest whole number not above the value (floor). Fix: toward zero.
double Int(double value);
double Fix(double value);

// Val: the number at the start of the text (blanks, tabs and line feeds skipped anywhere, "."
// as the decimal point, "&H" hex and "&O" octal read too), 0 when there is none. Never fails:
// a number beyond the Double range gives the largest Double of its sign.
double Val(std::string_view text);

// a / b as the original's "/" computes it: a division by zero is run-time error 11.
double Vb_Divide(double a, double b, std::source_location where = std::source_location::current());

// Whether the text is a number as CDbl reads it (IsNumeric).
bool IsNumeric(std::string_view text);

}  // namespace zv

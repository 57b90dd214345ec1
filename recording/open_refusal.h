#pragma once
// Why an opening refuses a file: the texts the operator is told, one plain message for a file
// the program cannot use, instead of an error report. A fault of the program itself still goes
// to the report.

#include <functional>
#include <string>
#include <string_view>

namespace zv {

// The file is not a recording of this program.
inline constexpr std::string_view Not_A_Zevarine_File = "Not a valid zevarine file!";
// The file holds no frame that could be shown.
inline constexpr std::string_view No_Video_Frames = "No video frames in this file!";

// Runs read, a read of one header value, to check the value before it is used. "" when the read
// went through; otherwise what is wrong with the value: "<what> is missing!" (error 91), "<what>
// is not a number!" (13) or "<what> is out of range!" (6). Any other error is not the file's
// and reaches the caller.
std::string Header_Value_Problem(std::string_view what, const std::function<void()>& read);

// "<what> is out of range!", for a value read as a number that the program cannot use.
std::string Out_Of_Range(std::string_view what);

}  // namespace zv

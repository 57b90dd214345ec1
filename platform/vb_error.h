#pragma once
// A run-time error as the program's error convention knows it: the error number of the
// original run-time library, its description and the source line where it was raised.
// Every layer raises these; the trap helper (core/error_trap.h) turns them into reports.

#include <cstdint>
#include <source_location>
#include <stdexcept>
#include <string>

namespace zv {

// The run-time error numbers the program raises or reports.
namespace vberr {
inline constexpr int32_t Invalid_Procedure_Call = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t Out_Of_Memory = 7;
inline constexpr int32_t Subscript_Out_Of_Range = 9;
inline constexpr int32_t Division_By_Zero = 11;
inline constexpr int32_t Type_Mismatch = 13;
inline constexpr int32_t Bad_File_Name_Or_Number = 52;
inline constexpr int32_t File_Not_Found = 53;
inline constexpr int32_t Bad_File_Mode = 54;
inline constexpr int32_t File_Already_Open = 55;
inline constexpr int32_t Device_IO_Error = 57;
inline constexpr int32_t File_Already_Exists = 58;
inline constexpr int32_t Disk_Full = 61;
inline constexpr int32_t Input_Past_End_Of_File = 62;
inline constexpr int32_t Bad_File_Name = 64;
inline constexpr int32_t Permission_Denied = 70;
inline constexpr int32_t Path_File_Access_Error = 75;
inline constexpr int32_t Path_Not_Found = 76;
inline constexpr int32_t Object_Variable_Not_Set = 91;
inline constexpr int32_t Entry_Point_Not_Found = 453;
inline constexpr int32_t File_Not_Found_Dll = 48;  // "Error in loading DLL"
}  // namespace vberr

// The standard description of a run-time error number ("Overflow", "Type mismatch", ...);
// "Application-defined or object-defined error" for a number it does not know.
std::string Vb_Error_Description(int32_t number);

class VbError : public std::runtime_error {
 public:
  explicit VbError(int32_t number, std::string description = {},
                   std::source_location where = std::source_location::current());

  int32_t number() const noexcept { return number_; }
  const std::string& description() const noexcept { return description_; }
  // The source line of the raise: the "statement number" of the error report.
  int32_t line() const noexcept { return line_; }

 private:
  int32_t number_;
  std::string description_;
  int32_t line_;
};

// Raises run-time error `number`; an empty description takes the standard one.
[[noreturn]] void Raise(int32_t number, std::string description = {},
                        std::source_location where = std::source_location::current());

// The errno of a failed system call as the run-time error the original's file layer raised
// (53 file not found, 70 permission denied, 61 disk full, 76 path not found, else 75).
int32_t Vb_Error_From_Errno(int err) noexcept;

}  // namespace zv

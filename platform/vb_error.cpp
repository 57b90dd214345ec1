/*
 * Carries the program's run-time errors: Raise throws a VbError holding a number, a description
 * and the raising source line, and the description falls back to a table when none is given. A
 * failed system call reaches the same convention by way of its errno, which is turned into one of
 * these numbers first.
 */
#include "platform/vb_error.h"

#include <cerrno>

namespace zv {

std::string Vb_Error_Description(int32_t number) {
  switch (number) {
    case 3: return "Return without GoSub";
    case 5: return "Invalid procedure call or argument";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 10: return "This array is fixed or temporarily locked";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 14: return "Out of string space";
    case 28: return "Out of stack space";
    case 48: return "Error in loading DLL";
    case 51: return "Internal error";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 63: return "Bad record number";
    case 64: return "Bad file name";
    case 67: return "Too many files";
    case 68: return "Device unavailable";
    case 70: return "Permission denied";
    case 71: return "Disk not ready";
    case 74: return "Can't rename with different drive";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    case 91: return "Object variable or With block variable not set";
    case 92: return "For loop not initialized";
    case 94: return "Invalid use of Null";
    case 380: return "Invalid property value";
    case 424: return "Object required";
    case 438: return "Object doesn't support this property or method";
    case 453: return "Specified DLL function not found";
    case 482: return "Printer error";
    default: return "Application-defined or object-defined error";
  }
}

// The base class is initialised before the members, so it copies the description while that is
// still whole; only then is the text moved into description_. Both take the table's text when the
// caller gave none, so what() and description() agree.
VbError::VbError(int32_t number, std::string description, std::source_location where)
    : std::runtime_error(description.empty() ? Vb_Error_Description(number) : description),
      number_(number),
      description_(description.empty() ? Vb_Error_Description(number) : std::move(description)),
      line_(static_cast<int32_t>(where.line())) {}

// The place is handed on explicitly: left to its default it would be evaluated here, and each
// report would name this function instead of the caller's statement.
void Raise(int32_t number, std::string description, std::source_location where) {
  throw VbError(number, std::move(description), where);
}

int32_t Vb_Error_From_Errno(int err) noexcept {
  switch (err) {
    case ENOENT: return vberr::File_Not_Found;
    case ENOTDIR: return vberr::Path_Not_Found;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return vberr::Permission_Denied;
    case ENOSPC:
    case EDQUOT: return vberr::Disk_Full;
    case EEXIST: return vberr::File_Already_Exists;
    case EIO: return vberr::Device_IO_Error;
    case ENOMEM: return vberr::Out_Of_Memory;
    case ENAMETOOLONG: return vberr::Bad_File_Name;
    case EMFILE:
    // This number has no constant in vberr; the table above describes it as "Too many files".
    case ENFILE: return 67;
    // Also the answer for an err of 0, so call this only after a failure.
    default: return vberr::Path_File_Access_Error;
  }
}

}  // namespace zv

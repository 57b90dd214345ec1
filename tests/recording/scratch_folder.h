#pragma once
// The recording tests' name for the shared per-test folder.
#include "tests/support/temp_folder.h"

namespace zv::test {
using Scratch_Folder = Temp_Folder;
}  // namespace zv::test

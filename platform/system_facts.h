#pragma once
// The computer's facts as the program records them at start-up: processor, memory, monitors,
// bitness, maker and model, operating system and computer name. On Linux they come from the
// kernel (uname, sysconf) and from files under /proc, /sys and /etc. Tests point the layer at a
// fixture: a folder that stands for "/" and the kernel's answers. Nothing here throws: a fact
// that cannot be read gives a zero or an empty text, as a failed system call left zeros in the
// record it filled.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zv {

// What uname and sysconf say.
struct Kernel_Facts {
  std::string machine;    // uname: "x86_64", "i686", "aarch64" ...
  std::string node_name;  // uname: the computer's network name
  int32_t online_processors = 0;
  int32_t page_size = 0;
};

// Where the facts are read: the folder that stands for "/" and the kernel's answers.
struct System_Facts_Source {
  std::string root = "/";
  Kernel_Facts kernel;
};

// Points every query at a fixture; nullopt puts the live computer back.
void Set_System_Facts_Source(std::optional<System_Facts_Source> source);
// The live kernel's answers.
Kernel_Facts Live_Kernel_Facts();

// The system information record, in the shape the program knew it. Only the processor type,
// the count and the clock are used.
struct Cpu_Facts {
  int32_t processor_type = 0;  // 386, 486, 586 (x86 of 32 bits), 8664 (x86-64), 0 unknown
  int32_t number_of_processors = 0;
  int32_t page_size = 0;
  int32_t clock_mhz = 0;  // nominal clock; 0 when nothing tells it
};
Cpu_Facts Read_Cpu_Facts();
// The processor type number for a uname machine word (0 when unknown).
int32_t Processor_Type_Of_Machine(const std::string& machine);

// Physical memory in bytes, total and available.
struct Memory_Facts {
  uint64_t total_phys = 0;
  uint64_t avail_phys = 0;
};
Memory_Facts Read_Memory_Facts();

// The width the operating system runs in ("64", "32"), empty when unknown.
std::string Os_Address_Width();
// The processor's data width ("64", "32"), empty when unknown.
std::string Cpu_Data_Width();
// The computer's maker and model (sys_vendor and product_name of the DMI table), empty when
// the table is missing.
std::string Computer_Maker();
std::string Computer_Model();
// PRETTY_NAME of os-release; "Linux" for a file without it (the file format's own default);
// nothing when no os-release can be read.
std::optional<std::string> Os_Pretty_Name();
// The computer's name.
std::string Computer_Node_Name();
// The folder the system's shared libraries are loaded from (where the C library lies), as the
// system folder held the system's libraries; empty when it cannot be told.
std::string System_Library_Folder();

// The number of display monitors. The count comes from a counter that the program's window
// layer registers (its screens); without one there are no monitors to count.
using Monitor_Counter = std::function<int32_t()>;
void Set_Monitor_Counter(Monitor_Counter counter);
int32_t Count_Monitors();

}  // namespace zv

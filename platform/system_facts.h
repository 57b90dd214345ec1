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
// the count and the clock are used. Addresses and masks are the 32-bit values the record held.
struct Cpu_Facts {
  int32_t processor_type = 0;  // 386, 486, 586 (x86 of 32 bits), 8664 (x86-64), 0 unknown
  int32_t number_of_processors = 0;
  int32_t page_size = 0;
  int32_t clock_mhz = 0;  // nominal clock; 0 when nothing tells it
  // The lowest address a program may map (/proc/sys/vm/mmap_min_addr).
  int32_t minimum_application_address = 0;
  // The end of the highest mapping of the program's own space (/proc/self/maps), less one;
  // a space beyond 31 bits gives the largest 32-bit value.
  int32_t maximum_application_address = 0;
  // The processor architecture in the low 16 bits: 0 x86, 5 ARM, 6 Itanium, 9 x86-64,
  // 12 ARM 64, 0xFFFF unknown.
  int32_t oem_id = 0;
  // The processor family in the low 16 bits, model x 256 + stepping in the high 16 bits
  // (/proc/cpuinfo of an x86 processor; 0 where it does not say).
  int32_t level_and_revision = 0;
  // The granularity of a mapping: a page on this system.
  int32_t allocation_granularity = 0;
  // One bit per online processor 0 to 31 (/sys/devices/system/cpu/online).
  int32_t active_processor_mask = 0;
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

// The plain memory status record of 32-bit fields, as a 32-bit program saw it: a count of
// 4 GiB or more reads as all bits set (-1), the record's sign of an overflow. The paging file
// stands for the memory and swap together, the virtual memory for the program's own space.
struct Memory_Status_32 {
  int32_t length = 0;       // 32 once read
  int32_t memory_load = 0;  // per cent of the physical memory in use
  int32_t total_phys = 0;
  int32_t avail_phys = 0;
  int32_t total_page_file = 0;
  int32_t avail_page_file = 0;
  int32_t total_virtual = 0;
  int32_t avail_virtual = 0;
};
Memory_Status_32 Read_Memory_Status_32();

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

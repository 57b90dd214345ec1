#pragma once
// The computer's facts as texts: processor, memory, monitors, bitness, maker and model, the
// operating system and the computer's name. Start-up keeps them in the program-wide values; the
// event log, the error report and every new recording header show them. The facts themselves
// come from platform/system_facts.h.

#include <cstdint>
#include <string>

#include "platform/system_facts.h"

namespace zv {

// The system information record (Class_CPUInfo), read when the object is created. The clock is
// read again at each call, as the registry was.
// The members are the record's, in its order (platform/system_facts.h says where each comes
// from on this system).
class Class_CPUInfo {
 public:
  Class_CPUInfo();
  int32_t ProcessorType() const { return facts_.processor_type; }
  int32_t NumberOrfProcessors() const { return facts_.number_of_processors; }
  int32_t MaximumApplicationAddress() const { return facts_.maximum_application_address; }
  int32_t MinimumApplicationAddress() const { return facts_.minimum_application_address; }
  int32_t PageSize() const { return facts_.page_size; }
  int32_t OemID() const { return facts_.oem_id; }
  int32_t Reserved() const { return facts_.level_and_revision; }
  int32_t AllocationGranularity() const { return facts_.allocation_granularity; }
  int32_t ActiveProcessorMask() const { return facts_.active_processor_mask; }
  // The clock rate in MHz; 0 when nothing tells it.
  int32_t GetCPUSpeed() const;

 private:
  Cpu_Facts facts_;
};

// The physical memory (Class_Memstatus_2), read when the object is created.
class Class_Memstatus_2 {
 public:
  Class_Memstatus_2();
  // "7.88 GB (38% Free)": the total, then the share available. A total of 0 gives
  // "0 bytes (0% Free)" rather than a division by zero.
  std::string Mem_Tot_phys() const;

 private:
  double total_ = 0;
  double available_ = 0;
};

// The second memory probe (Cls_memory_status), which no part of the program creates: the plain
// status record of 32-bit fields, probed when the object is created and at each get_phys, with
// the available physical memory at the first probe, the smallest seen and the latest.
class Cls_memory_status {
 public:
  Cls_memory_status();
  // The total physical memory in units of 2^30 bytes, read as a signed 32-bit value (so a
  // total of 4 GiB or more, which the record gives as -1, reads negative), at full precision.
  std::string Total_phys() const;
  int32_t min_phys() const { return min_phys_; }
  int32_t initial_phys() const { return initial_phys_; }
  int32_t last_phys() const { return last_phys_; }
  void get_phys();
  // Seven fields joined by ",": available paging file, available physical memory, available
  // virtual memory, record length, memory load, total paging file, total physical memory.
  std::string Memory_string() const;

 private:
  Memory_Status_32 status_;
  int32_t initial_phys_ = 0;
  int32_t min_phys_ = 0;
  int32_t last_phys_ = 0;
};

// A number in full (15 significant digits) in the shortest form, with the user's decimal
// separator and an exponent where the number needs one: 2, 0.5, -9.31322574615479E-10.
std::string Full_Precision_Text(double value);

// A 64-bit count from its two 32-bit halves, each read as unsigned.
double Unsigned_64(uint32_t low, uint32_t high);

// A byte count as text: "1023 bytes", "1.5 KB", "7.88 GB", "2 TB". Rounded half to even, in
// the shortest form of the user's regional number format.
std::string Format_Bytes(double n);

// The processor text: "CPU= " + type + " " + count + " core " + clock in GHz + "GHz", the clock
// rounded to one decimal in the shortest regional form ("CPU= 586 4 core 2.9GHz").
std::string CPU_Text(int32_t processor_type, int32_t processors, int32_t mhz);

// A number rounded half to even to `decimals` places, written in the shortest form with the
// user's decimal separator: 8 -> "8", 1.50 -> "1.5", 2.9 -> "2,9" with a decimal comma.
std::string Regional_Shortest(double value, int decimals);

int32_t Monitor_Count();
// The width the operating system runs in, as text ("64"); empty when unknown.
std::string GetOsBitness();
// The processor's data width, as text ("64").
std::string Get_CPU_Datawidth();
// The computer's maker.
std::string GetManufacturer();
// The operating system's name, "Unknown OS" when it cannot be told.
std::string Get_OS_Caption();
// Maker and model joined by ","; "," when neither is known.
std::string Get_Manufacturer_Model();
// The computer's name.
std::string Get_Computer_Name();
// The folder of the system's libraries (the C library's), the stand-in for the system folder.
std::string System_Directory();
// Whether the program runs inside a development environment: never, for this program, so
// error trapping is always on.
bool In_IDE();

}  // namespace zv

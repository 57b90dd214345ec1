#pragma once
// The computer's facts as texts: processor, memory, monitors, bitness, maker and model, the
// operating system and the computer's name. Start-up keeps them in the program-wide values; the
// event log, the error report and every new recording header show them. The facts themselves
// come from platform/system_facts.h.

#include <cstdint>
#include <string>

namespace zv {

// The system information record (Class_CPUInfo), read when the object is created. The clock is
// read again at each call, as the registry was.
class Class_CPUInfo {
 public:
  Class_CPUInfo();
  int32_t ProcessorType() const { return processor_type_; }
  int32_t NumberOrfProcessors() const { return number_of_processors_; }
  int32_t PageSize() const { return page_size_; }
  // The clock rate in MHz; 0 when nothing tells it.
  int32_t GetCPUSpeed() const;

 private:
  int32_t processor_type_ = 0;
  int32_t number_of_processors_ = 0;
  int32_t page_size_ = 0;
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

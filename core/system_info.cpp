/*
 * Turns raw readings from the platform layer into the texts that start-up logs and keeps in
 * globals. Numbers are rounded first, then printed, and take the Qt locale's decimal sign last, so
 * these texts are for display rather than for reading back. The memory classes work from stored
 * readings, whereas the name and bitness functions ask the platform at each call.
 */
#include "core/system_info.h"

#include <QLocale>
#include <cmath>
#include <cstdio>

#include "core/error_trap.h"
#include "platform/system_facts.h"

namespace zv {

namespace {

// Round half to even at `decimals` places, as the program's rounding always is.
double Round_Even(double value, int decimals) {
  // nearbyint rounds halves to even in the default rounding mode: 0.125 at 2 places becomes 12.5,
  // then 12, then 0.12.
  const double scale = std::pow(10.0, decimals);
  return std::nearbyint(value * scale) / scale;
}

}  // namespace

std::string Regional_Shortest(double value, int decimals) {
  const double rounded = Round_Even(value, decimals);
  char buffer[64];
  // Negative zero equals 0, so -0.04 at one place prints as "0", not "-0".
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded == 0 ? 0.0 : rounded);
  std::string text = buffer;
  const auto point = text.find('.');
  // Zeros go only when there is a point, so a whole "100" keeps its own; "1.50" becomes "1.5".
  if (point != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    // Once "2.00" has shrunk to "2", the point's old position equals the length and nothing is
    // left to replace.
    if (text.size() > point) text.replace(point, 1, QLocale().decimalPoint().toStdString());
  }
  return text;
}

// The high word weighs 2^32. A double holds sums up to 2^53 exactly; larger ones may be rounded.
double Unsigned_64(uint32_t low, uint32_t high) {
  return static_cast<double>(high) * 4294967296.0 + static_cast<double>(low);
}

// The unit is chosen before rounding, so 1048575 bytes is still below the MB limit and shows as
// "1024 KB".
std::string Format_Bytes(double n) {
  constexpr double KiB = 1024.0;
  constexpr double MiB = KiB * 1024.0;
  constexpr double GiB = MiB * 1024.0;
  constexpr double TiB = GiB * 1024.0;
  if (n < KiB) return Regional_Shortest(n, 0) + " bytes";
  if (n < MiB) return Regional_Shortest(n / KiB, 1) + " KB";
  if (n < GiB) return Regional_Shortest(n / MiB, 2) + " MB";
  if (n < TiB) return Regional_Shortest(n / GiB, 2) + " GB";
  // The program once gave an empty text from here on; a machine with that much memory exists.
  return Regional_Shortest(n / TiB, 2) + " TB";
}

Class_CPUInfo::Class_CPUInfo() : facts_(Read_Cpu_Facts()) {}

// Takes a new reading instead of using facts_, so two calls can differ.
int32_t Class_CPUInfo::GetCPUSpeed() const { return Read_Cpu_Facts().clock_mhz; }

Class_Memstatus_2::Class_Memstatus_2() {
  const Memory_Facts facts = Read_Memory_Facts();
  total_ = static_cast<double>(facts.total_phys);
  available_ = static_cast<double>(facts.avail_phys);
}

std::string Class_Memstatus_2::Mem_Tot_phys() const {
  // With no total there is no share to tell; 0 % keeps the text's shape.
  const double free_share = total_ > 0 ? available_ / total_ * 100.0 : 0.0;
  // With 16 GiB in all and 4 GiB available this gives "16 GB (25% Free)".
  return Format_Bytes(total_) + " (" + Regional_Shortest(free_share, 0) + "% Free)";
}

// Up to 15 significant digits without trailing zeros; from 1E+15 on the text has an exponent.
std::string Full_Precision_Text(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15G", value == 0 ? 0.0 : value);
  std::string text = buffer;
  if (const auto point = text.find('.'); point != std::string::npos) {
    text.replace(point, 1, QLocale().decimalPoint().toStdString());
  }
  return text;
}

Cls_memory_status::Cls_memory_status() { get_phys(); }

// Each call renews the last and lowest free amounts, while the first nonzero reading stays as the
// initial one; 0 in either field counts as no reading yet.
void Cls_memory_status::get_phys() {
  status_ = Read_Memory_Status_32();
  status_.length = 32;
  last_phys_ = status_.avail_phys;
  if (initial_phys_ == 0) initial_phys_ = status_.avail_phys;
  if (min_phys_ == 0 || status_.avail_phys < min_phys_) min_phys_ = status_.avail_phys;
}

std::string Cls_memory_status::Total_phys() const {
  // The divisor is 2^30, so the text counts in GiB.
  return Full_Precision_Text(status_.total_phys / 1073741824.0);
}

std::string Cls_memory_status::Memory_string() const {
  // This order is the order of the text; the fourth number is the 32 that get_phys sets.
  const int32_t fields[] = {status_.avail_page_file, status_.avail_phys,  status_.avail_virtual,
                            status_.length,          status_.memory_load, status_.total_page_file,
                            status_.total_phys};
  std::string text;
  for (const int32_t field : fields) {
    if (!text.empty()) text += ',';
    text += std::to_string(field);
  }
  return text;
}

// For example 6, 8 and 3600 give "CPU= 6 8 core 3.6GHz"; 3000 MHz shows as "3GHz".
std::string CPU_Text(int32_t processor_type, int32_t processors, int32_t mhz) {
  return "CPU= " + std::to_string(processor_type) + " " + std::to_string(processors) + " core" +
         " " + Regional_Shortest(mhz / 1000.0, 1) + "GHz";
}

int32_t Monitor_Count() { return Count_Monitors(); }

std::string GetOsBitness() {
  std::string bitness;
  Trapped("GetOsBitness of Module Module_OS_Version", [&] { bitness = Os_Address_Width(); });
  return bitness;
}

std::string Get_CPU_Datawidth() { return Cpu_Data_Width(); }

std::string GetManufacturer() { return Computer_Maker(); }

std::string Get_OS_Caption() {
  std::string caption = "Unknown OS";
  if (auto name = Os_Pretty_Name()) caption = *name;
  return caption;
}

std::string Get_Manufacturer_Model() { return Computer_Maker() + "," + Computer_Model(); }

std::string Get_Computer_Name() { return Computer_Node_Name(); }

std::string System_Directory() { return System_Library_Folder(); }

bool In_IDE() { return false; }

}  // namespace zv

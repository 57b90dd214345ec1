/*
 * Gathers facts about the computer by parsing small text files and asking the kernel, and turns
 * failures into zeros, empty texts or nothing. File reads go through Read_Text, which places the
 * path under the fixture's root if one is set, and Kernel() swaps the uname and sysconf answers in
 * the same way, so one fixture replaces both. The parsers (Colon_Field, Leading_Number,
 * Whole_Number) report a missing value as nullopt, and the public readers choose the fallback. The
 * fixture and the monitor counter are shared state without a lock, so set them before other
 * threads ask for facts.
 */
#include "platform/system_facts.h"

#include <dlfcn.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/trim.h"

namespace zv {

namespace {

// A function-local static is built on the first call, so the setter and the readers can be called
// even while other globals are still being constructed.
std::optional<System_Facts_Source>& Fixture() {
  static std::optional<System_Facts_Source> source;
  return source;
}

Monitor_Counter& Counter() {
  static Monitor_Counter counter;
  return counter;
}

Kernel_Facts Kernel() {
  if (Fixture()) return Fixture()->kernel;
  return Live_Kernel_Facts();
}

// A path of the live file system, moved under the fixture's root when one is set.
std::filesystem::path Under_Root(const char* absolute) {
  const std::string root = Fixture() ? Fixture()->root : std::string("/");
  // relative_path drops the leading "/". Without that, joining an absolute path would discard the
  // root, and a fixture would silently read the live files.
  return std::filesystem::path(root) / std::filesystem::path(absolute).relative_path();
}

// The whole file, or nothing when it cannot be read (missing, a folder, no right to read).
std::optional<std::string> Read_Text(const char* absolute) noexcept {
  try {
    const auto path = Under_Root(absolute);
    std::error_code ec;
    // The check comes before the open because a stream can open a folder on Linux and fail only
    // when it reads. Files under /proc and /sys count as regular files.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // Copying until end of file matters here, since files under /proc report a size of 0. An empty
    // file comes back as an empty string, not as nullopt.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
  } catch (...) {
    return std::nullopt;
  }
}

// The first line of the file, trimmed; empty when the file cannot be read.
std::string Read_Line(const char* absolute) noexcept {
  try {
    auto text = Read_Text(absolute);
    if (!text) return {};
    const auto end = text->find('\n');
    // With no line break, end is npos and substr takes the whole text.
    return std::string(Trim(text->substr(0, end), White_Space));
  } catch (...) {
    return {};
  }
}

// A whole decimal number at the start of the text, or nothing.
std::optional<double> Leading_Number(const std::string& text) {
  const std::string trimmed(Trim(text, White_Space));
  if (trimmed.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(trimmed.c_str(), &end);
  // strtod stops at the first character it cannot use, so "16384 kB" gives 16384 and "2399.998"
  // keeps its fraction. It also accepts "inf" and "nan", which the finite check turns away.
  if (end == trimmed.c_str() || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

// The value after the colon of the first "name : value" line of /proc/cpuinfo or
// /proc/meminfo whose name matches.
std::optional<std::string> Colon_Field(const std::string& text, const std::string& name) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    // The whole name must match, so "model" does not pick up the "model name" line. /proc/cpuinfo
    // repeats its block for each processor, and the first match wins.
    if (Trim(line.substr(0, colon), White_Space) == name) {
      return std::string(Trim(line.substr(colon + 1), White_Space));
    }
  }
  return std::nullopt;
}

// Expects a value that is not negative. The upper limit is tested before rounding, so the cast
// cannot overflow; 2399.998 becomes 2400.
int32_t Clamp_32(double value) {
  if (value >= 2147483647.0) return 2147483647;
  return static_cast<int32_t>(std::llround(value));
}

int32_t Clock_Mhz() {
  // The nominal clock first, as the processor's description in the registry held it; the
  // highest clock of the frequency driver next; the clock /proc/cpuinfo saw last.
  for (const char* file : {"/sys/devices/system/cpu/cpu0/cpufreq/base_frequency",
                           "/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"}) {
    // These files hold kHz, so 3600000 becomes 3600. A missing file reads as an empty line and
    // gives no number; that or a zero moves on to the next source.
    if (auto khz = Leading_Number(Read_Line(file)); khz && *khz > 0) return Clamp_32(*khz / 1000);
  }
  if (auto cpuinfo = Read_Text("/proc/cpuinfo")) {
    if (auto mhz = Colon_Field(*cpuinfo, "cpu MHz")) {
      if (auto value = Leading_Number(*mhz)) return Clamp_32(*value);
    }
  }
  return 0;
}

// A count of bytes as a 32-bit field of the plain memory status record: 4 GiB or more is all
// bits set.
int32_t Field_32(uint64_t bytes) {
  // Counts from 2 GiB up come out negative: 3 GiB is 0xC0000000 and reads as -1073741824. Convert
  // back to uint32_t before comparing or calculating.
  return static_cast<int32_t>(static_cast<uint32_t>(std::min<uint64_t>(bytes, 0xFFFFFFFFu)));
}

// A number of the text as a whole, decimal or hexadecimal, or nothing.
std::optional<uint64_t> Whole_Number(const std::string& text, int base) {
  const std::string trimmed(Trim(text, White_Space));
  if (trimmed.empty()) return std::nullopt;
  char* end = nullptr;
  // strtoull reports overflow through errno but does not clear it on success, so an old error
  // would otherwise reject a good number.
  errno = 0;
  const unsigned long long value = std::strtoull(trimmed.c_str(), &end, base);
  // strtoull accepts a minus sign and wraps the value to a huge one, so the sign is checked by
  // hand.
  if (end == trimmed.c_str() || errno != 0 || trimmed[0] == '-') return std::nullopt;
  return value;
}

int32_t Oem_Id_Of_Machine(const std::string& machine) {
  if (machine == "x86_64" || machine == "amd64") return 9;
  if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86") return 0;
  // Must stay ahead of the "arm" prefix test, which would otherwise take "arm64" and answer 5
  // instead of 12.
  if (machine == "aarch64" || machine == "arm64") return 12;
  if (machine.rfind("arm", 0) == 0) return 5;
  if (machine == "ia64") return 6;
  return 0xFFFF;
}

int32_t Level_And_Revision() {
  const auto cpuinfo = Read_Text("/proc/cpuinfo");
  if (!cpuinfo) return 0;
  auto number = [&](const char* name) -> uint32_t {
    const auto field = Colon_Field(*cpuinfo, name);
    const auto value = field ? Whole_Number(*field, 10) : std::nullopt;
    // The cap at 255 keeps each number inside its own byte, so a large model or stepping cannot
    // spill into its neighbour.
    return value ? static_cast<uint32_t>(std::min<uint64_t>(*value, 0xFF)) : 0u;
  };
  const uint32_t family = number("cpu family");
  const uint32_t revision = number("model") << 8 | number("stepping");
  // Family 6, model 94 and stepping 3 give a revision of 0x5E03 and a result of 0x5E030006.
  return static_cast<int32_t>(family | revision << 16);
}

int32_t Active_Processor_Mask() {
  // "0-3,6": ranges and single processors, comma-separated.
  std::istringstream list(Read_Line("/sys/devices/system/cpu/online"));
  std::string item;
  uint32_t mask = 0;
  while (std::getline(list, item, ',')) {
    const auto dash = item.find('-');
    const auto first = Whole_Number(item.substr(0, dash), 10);
    const auto last = dash == std::string::npos ? first : Whole_Number(item.substr(dash + 1), 10);
    if (!first || !last) continue;
    // "0-3,6" sets bits 0 to 3 and then bit 6, giving 0x4F. The limit of 32 keeps the shift
    // defined and also ends the loop early on a very long range.
    for (uint64_t cpu = *first; cpu <= *last && cpu < 32; ++cpu) mask |= 1u << cpu;
  }
  return static_cast<int32_t>(mask);
}

int32_t Maximum_Application_Address() {
  const auto maps = Read_Text("/proc/self/maps");
  if (!maps) return 0;
  // The program's own half of the address space ends below the kernel's; the one page the
  // kernel maps above it for old system calls is no part of it.
  constexpr uint64_t Kernel_Half = 0x800000000000u;
  uint64_t highest = 0;
  std::istringstream lines(*maps);
  std::string line;
  while (std::getline(lines, line)) {
    const auto dash = line.find('-');
    const auto space = line.find(' ');
    // A line starts "start-end permissions", so the dash has to come before the first space; a
    // later dash may belong to the permissions or a file name.
    if (dash == std::string::npos || space == std::string::npos || space < dash) continue;
    const auto end = Whole_Number(line.substr(dash + 1, space - dash - 1), 16);
    if (end && *end <= Kernel_Half && *end > highest) highest = *end;
  }
  if (highest == 0) return 0;
  // The end of a mapping is the first address past it, hence the less one. An end of
  // 0x7FFD00000000 is far beyond 31 bits and gives 0x7FFFFFFF.
  return static_cast<int32_t>(std::min<uint64_t>(highest - 1, 0x7FFFFFFFu));
}

bool Has_Word(const std::string& words, const std::string& word) {
  std::istringstream in(words);
  std::string w;
  // Compares whole words, because a plain search for "lm" would also hit a flag such as "lahf_lm".
  while (in >> w) {
    if (w == word) return true;
  }
  return false;
}

}  // namespace

void Set_System_Facts_Source(std::optional<System_Facts_Source> source) {
  Fixture() = std::move(source);
}

Kernel_Facts Live_Kernel_Facts() {
  Kernel_Facts facts;
  utsname names{};
  if (uname(&names) == 0) {
    facts.machine = names.machine;
    facts.node_name = names.nodename;
  }
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf answers -1 when it cannot tell, which becomes 0 here and below.
  facts.online_processors = processors > 0 ? static_cast<int32_t>(processors) : 0;
  const long page = sysconf(_SC_PAGESIZE);
  facts.page_size = page > 0 ? static_cast<int32_t>(page) : 0;
  return facts;
}

int32_t Processor_Type_Of_Machine(const std::string& machine) {
  if (machine == "x86_64" || machine == "amd64") return 8664;
  if (machine == "i386") return 386;
  if (machine == "i486") return 486;
  // Both i586 and i686 report 586, the highest of the 32-bit x86 numbers used here.
  if (machine == "i586" || machine == "i686") return 586;
  return 0;
}

Cpu_Facts Read_Cpu_Facts() {
  Cpu_Facts facts;
  try {
    // Taken once, so the fields that depend on the kernel's answers agree with one another.
    const Kernel_Facts kernel = Kernel();
    facts.processor_type = Processor_Type_Of_Machine(kernel.machine);
    facts.number_of_processors = kernel.online_processors;
    facts.page_size = kernel.page_size;
    facts.clock_mhz = Clock_Mhz();
    const auto min_addr = Whole_Number(Read_Line("/proc/sys/vm/mmap_min_addr"), 10);
    facts.minimum_application_address =
        min_addr ? static_cast<int32_t>(std::min<uint64_t>(*min_addr, 0x7FFFFFFFu)) : 0;
    facts.maximum_application_address = Maximum_Application_Address();
    facts.oem_id = Oem_Id_Of_Machine(kernel.machine);
    facts.level_and_revision = Level_And_Revision();
    facts.allocation_granularity = kernel.page_size;
    facts.active_processor_mask = Active_Processor_Mask();
  } catch (...) {
    // What could be read stays; the rest stays 0.
  }
  return facts;
}

Memory_Facts Read_Memory_Facts() {
  Memory_Facts facts;
  try {
    auto meminfo = Read_Text("/proc/meminfo");
    if (!meminfo) return facts;
    auto bytes = [&](const char* name) -> std::optional<uint64_t> {
      auto field = Colon_Field(*meminfo, name);
      if (!field) return std::nullopt;
      auto kib = Leading_Number(*field);
      // The limit keeps the conversion and the multiplication within 64 bits: 1.0e15 KiB is about
      // 1.02e18 bytes, while the type holds about 1.8e19.
      if (!kib || *kib >= 1.0e15) return std::nullopt;
      return static_cast<uint64_t>(*kib) * 1024u;
    };
    facts.total_phys = bytes("MemTotal").value_or(0);
    // Older kernels have no estimate of the available memory; their free memory stands in.
    facts.avail_phys = bytes("MemAvailable").value_or(bytes("MemFree").value_or(0));
  } catch (...) {
    return Memory_Facts{};
  }
  return facts;
}

Memory_Status_32 Read_Memory_Status_32() {
  Memory_Status_32 status;
  try {
    const auto meminfo = Read_Text("/proc/meminfo");
    // Leaves length at 0, which lets a caller tell an unread record from a filled one.
    if (!meminfo) return status;
    auto bytes = [&](const std::string& text, const char* name) -> uint64_t {
      const auto field = Colon_Field(text, name);
      const auto kib = field ? Leading_Number(*field) : std::nullopt;
      if (!kib || *kib >= 1.0e15) return 0;
      return static_cast<uint64_t>(*kib) * 1024u;
    };
    const uint64_t total = bytes(*meminfo, "MemTotal");
    // Chosen by whether the field is present, not by its value, so a MemAvailable of 0 is kept and
    // does not fall back to MemFree.
    const uint64_t avail = Colon_Field(*meminfo, "MemAvailable") ? bytes(*meminfo, "MemAvailable")
                                                                 : bytes(*meminfo, "MemFree");
    status.length = 32;
    // With 16 GiB in total and 4 GiB available this is 100 - 25 = 75. The division drops the
    // fraction, so the load rounds up: one third available gives 67. The min keeps the load from
    // going below 0.
    status.memory_load =
        total > 0 ? static_cast<int32_t>(100 - std::min(avail, total) * 100 / total) : 0;
    status.total_phys = Field_32(total);
    status.avail_phys = Field_32(avail);
    // Memory and swap are added in 64 bits and limited afterwards; adding two limited fields would
    // wrap.
    status.total_page_file = Field_32(total + bytes(*meminfo, "SwapTotal"));
    status.avail_page_file = Field_32(avail + bytes(*meminfo, "SwapFree"));
    const Cpu_Facts cpu = Read_Cpu_Facts();
    // Both addresses are inclusive, hence the 1, which is added in 64 bits. From 65536 to
    // 0x7FFFFFFF the space is 2147418112 bytes.
    const uint64_t space = cpu.maximum_application_address > cpu.minimum_application_address
                               ? static_cast<uint64_t>(cpu.maximum_application_address -
                                                       cpu.minimum_application_address) +
                                     1
                               : 0;
    uint64_t used = 0;
    if (const auto self = Read_Text("/proc/self/status")) used = bytes(*self, "VmSize");
    status.total_virtual = Field_32(space);
    // A 64-bit process can have more mapped than the 31-bit space counted here; the test then
    // gives 0 where the unsigned subtraction would wrap.
    status.avail_virtual = Field_32(space > used ? space - used : 0);
  } catch (...) {
    return Memory_Status_32{};
  }
  return status;
}

std::string Os_Address_Width() {
  try {
    const std::string machine = Kernel().machine;
    if (machine.empty()) return {};
    // Names such as "x86_64", "aarch64" and "ppc64le" carry the width; "s390x" is a 64-bit machine
    // whose name does not.
    if (machine.find("64") != std::string::npos || machine == "s390x") return "64";
    return "32";
  } catch (...) {
    return {};
  }
}

std::string Cpu_Data_Width() {
  try {
    if (auto cpuinfo = Read_Text("/proc/cpuinfo")) {
      // An x86 processor says in its flags whether it has the 64-bit long mode.
      if (auto flags = Colon_Field(*cpuinfo, "flags")) return Has_Word(*flags, "lm") ? "64" : "32";
    }
    // Elsewhere a processor is at least as wide as the system that runs on it.
    return Os_Address_Width();
  } catch (...) {
    return {};
  }
}

std::string Computer_Maker() { return Read_Line("/sys/class/dmi/id/sys_vendor"); }

std::string Computer_Model() { return Read_Line("/sys/class/dmi/id/product_name"); }

std::optional<std::string> Os_Pretty_Name() {
  try {
    auto text = Read_Text("/etc/os-release");
    if (!text) text = Read_Text("/usr/lib/os-release");
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
      line = std::string(Trim(line, White_Space));
      if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
      // 12 is the length of "PRETTY_NAME=".
      std::string value = line.substr(12);
      // The size test keeps a lone quote from being taken as both the opening and the closing one.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      // The file quotes as a shell does: a backslash keeps the next character.
      std::string plain;
      for (size_t i = 0; i < value.size(); ++i) {
        // Skips the backslash and copies what follows, so \" becomes a plain quote. A backslash at
        // the very end has nothing to keep and is copied itself.
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        plain += value[i];
      }
      return plain;
    }
    return std::string("Linux");
  } catch (...) {
    return std::nullopt;
  }
}

std::string Computer_Node_Name() {
  try {
    return Kernel().node_name;
  } catch (...) {
    return {};
  }
}

std::string System_Library_Folder() {
  try {
    Dl_info info{};
    // Finds the library through the address of one of its functions, so no path is assumed. This
    // asks the running process and ignores a fixture.
    if (dladdr(reinterpret_cast<void*>(&uname), &info) == 0 || !info.dli_fname) return {};
    std::error_code ec;
    // Resolves links, so the answer is the real folder, for instance /usr/lib/... where /lib is a
    // link to /usr/lib.
    const auto library = std::filesystem::canonical(info.dli_fname, ec);
    if (ec) return {};
    return library.parent_path().string();
  } catch (...) {
    return {};
  }
}

void Set_Monitor_Counter(Monitor_Counter counter) { Counter() = std::move(counter); }

int32_t Count_Monitors() {
  try {
    // Calling an empty std::function throws, so no counter is tested for first. A counter that
    // throws or returns a negative number also counts as 0.
    if (!Counter()) return 0;
    const int32_t count = Counter()();
    return count > 0 ? count : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace zv

/*
 * Checks the functions that describe the computer by giving them one made of files.
 * Fixture_Computer builds a folder that stands for "/", registers it with chosen kernel answers as
 * the source of facts, and takes it back when destroyed. Tests write the /proc, /sys and /etc
 * files that matter to them and compare the numbers and texts the code derives, including what
 * comes out when a file is missing. A few checks at the end of a test or in one of their own ask
 * the live computer.
 */
#include "core/system_info.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system_facts.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// A folder that stands for "/" of a made-up computer, with the kernel's answers beside it.
class Fixture_Computer {
 public:
  // The source is one setting for the whole program, so two of these must not be alive together:
  // the later one replaces the earlier, and whichever goes first resets it. That is why the tests
  // put each computer in its own block or loop turn.
  explicit Fixture_Computer(std::string machine = "x86_64", int32_t processors = 4) {
    root_ = fs::temp_directory_path() /
            ("zv-facts-" + std::to_string(::getpid()) + "-" + std::to_string(++count_));
    fs::remove_all(root_);
    fs::create_directories(root_);
    kernel_.machine = std::move(machine);
    kernel_.node_name = "finish-tower";
    kernel_.online_processors = processors;
    kernel_.page_size = 4096;
    Set_System_Facts_Source(System_Facts_Source{root_.string(), kernel_});
  }
  ~Fixture_Computer() {
    Set_System_Facts_Source(std::nullopt);
    // With an error code remove_all reports a failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Write(const std::string& absolute, const std::string& text) {
    // Joining a path with an absolute one discards the left side, so "/proc/meminfo" has to lose
    // its leading slash to land under the root.
    const fs::path path = root_ / fs::path(absolute).relative_path();
    fs::create_directories(path.parent_path());
    // Overwrites what was there; the memory test uses this to change the readings halfway.
    std::ofstream(path, std::ios::binary) << text;
  }
  void Make_Folder(const std::string& absolute) {
    fs::create_directories(root_ / fs::path(absolute).relative_path());
  }

 private:
  // Together with the process id this gives each computer in a run its own folder.
  static inline int count_ = 0;
  fs::path root_;
  Kernel_Facts kernel_;
};

TEST(FormatBytes, RangesAndRounding) {
  // The unit is chosen before rounding, so 1048575 stays in KB and reads 1024 KB, not 1 MB. GB
  // values have up to two decimals: 8460000000 / 1073741824 is 7.879, shown as 7.88. Zeros at the
  // end are dropped.
  const struct {
    double n;
    const char* text;
  } cases[] = {
      {0, "0 bytes"},
      {1023, "1023 bytes"},
      {1024, "1 KB"},
      {1536, "1.5 KB"},
      {1048575, "1024 KB"},  // 1023.999 rounds up to one decimal
      {1048576, "1 MB"},
      {8589934592.0, "8 GB"},
      {8460000000.0, "7.88 GB"},
      {Unsigned_64(0xC0000000u, 0), "3 GB"},  // low half with its top bit set counts unsigned
      {1099511627776.0, "1 TB"},
      {1.5 * 1099511627776.0, "1.5 TB"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format_Bytes(c.n), c.text) << c.n;
}

TEST(FormatBytes, UsesTheRegionalDecimalSeparator) {
  // A default-constructed QLocale copies the current default, so it has to be made before the
  // default is changed.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(Format_Bytes(1536), "1,5 KB");
  EXPECT_EQ(CPU_Text(586, 4, 2900), "CPU= 586 4 core 2,9GHz");
  QLocale::setDefault(saved);
  // The separator is looked up at each call, so putting the locale back takes effect at once. This
  // expects a default locale with a decimal point.
  EXPECT_EQ(Format_Bytes(1536), "1.5 KB");
}

TEST(CpuText, ClockInShortestForm) {
  // The clock goes in as MHz and is divided by 1000: 2900 gives 2.9 and 3000 gives 3, without
  // ".0".
  EXPECT_EQ(CPU_Text(586, 4, 2900), "CPU= 586 4 core 2.9GHz");
  EXPECT_EQ(CPU_Text(8664, 8, 3000), "CPU= 8664 8 core 3GHz");
  // No clock known: the text ends in a blank, 0 and "GHz".
  EXPECT_EQ(CPU_Text(586, 1, 0), "CPU= 586 1 core 0GHz");
}

TEST(MemoryText, FromMeminfo) {
  // In the second case 3139453 / 8261719 is a hair under 38%, so the text shows that the share is
  // rounded, not cut off.
  const struct {
    const char* meminfo;
    const char* text;
  } cases[] = {
      {"MemTotal:       16777216 kB\nMemFree:  100 kB\nMemAvailable:   10066330 kB\n",
       "16 GB (60% Free)"},
      {"MemTotal:        8261719 kB\nMemAvailable:    3139453 kB\n", "7.88 GB (38% Free)"},
      // A kernel without the estimate: the free memory stands in.
      {"MemTotal:        1048576 kB\nMemFree:          262144 kB\n", "1 GB (25% Free)"},
      // No total: no division by zero.
      {"MemFree: 5 kB\n", "0 bytes (0% Free)"},
  };
  for (const auto& c : cases) {
    // A new computer for each case, so no line of an earlier meminfo can fill a gap in a later
    // one.
    Fixture_Computer computer;
    computer.Write("/proc/meminfo", c.meminfo);
    EXPECT_EQ(Class_Memstatus_2().Mem_Tot_phys(), c.text) << c.meminfo;
  }
  Fixture_Computer without_proc;
  // No meminfo file at all reads the same as one without a total.
  EXPECT_EQ(Class_Memstatus_2().Mem_Tot_phys(), "0 bytes (0% Free)");
}

TEST(CpuInfo, TypeCountAndClock) {
  {
    Fixture_Computer computer("x86_64", 8);
    // All three sources of a clock are present and disagree. The base frequency wins with 2900
    // MHz, over a maximum of 4200 and a current 800.
    computer.Write("/sys/devices/system/cpu/cpu0/cpufreq/base_frequency", "2900000\n");
    computer.Write("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "4200000\n");
    computer.Write("/proc/cpuinfo", "processor\t: 0\ncpu MHz\t\t: 800.000\n");
    Class_CPUInfo cpu;
    EXPECT_EQ(cpu.ProcessorType(), 8664);
    EXPECT_EQ(cpu.NumberOrfProcessors(), 8);
    EXPECT_EQ(cpu.GetCPUSpeed(), 2900);
  }
  {
    Fixture_Computer computer("i686", 2);
    // Without a base frequency the maximum is used: 3400000 kHz is 3400 MHz.
    computer.Write("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "3400000\n");
    EXPECT_EQ(Class_CPUInfo().ProcessorType(), 586);
    EXPECT_EQ(Class_CPUInfo().GetCPUSpeed(), 3400);
  }
  {
    Fixture_Computer computer("x86_64", 4);
    // With neither frequency file the "cpu MHz" line is used, and 3392.148 loses its fraction.
    computer.Write("/proc/cpuinfo", "processor\t: 0\nmodel name\t: Test\ncpu MHz\t\t: 3392.148\n");
    EXPECT_EQ(Class_CPUInfo().GetCPUSpeed(), 3392);
  }
  {
    // A machine type the code has no number for gives 0, and so does a clock that no file tells.
    Fixture_Computer computer("riscv64", 1);
    EXPECT_EQ(Class_CPUInfo().ProcessorType(), 0);
    EXPECT_EQ(Class_CPUInfo().GetCPUSpeed(), 0);
  }
}

TEST(CpuInfo, TheWholeSystemInformationRecord) {
  {
    Fixture_Computer computer("x86_64", 6);
    computer.Write("/proc/cpuinfo",
                   "processor\t: 0\ncpu family\t: 6\nmodel\t\t: 158\nstepping\t: 10\n"
                   "processor\t: 1\ncpu family\t: 6\nmodel\t\t: 158\nstepping\t: 10\n");
    // Processors 0 to 3 and 6 set bits 0 to 3 and 6, which makes 0b1001111. Number 40 has no place
    // in a 32-bit mask and is left out.
    computer.Write("/sys/devices/system/cpu/online", "0-3,6,40\n");
    computer.Write("/proc/sys/vm/mmap_min_addr", "65536\n");
    computer.Write("/proc/self/maps",
                   "55d0c0000000-55d0c0001000 r--p 00000000 08:01 1 /usr/bin/prog\n"
                   "7ffd1c000000-7ffd1c021000 rw-p 00000000 00:00 0 [stack]\n"
                   "ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0 [vsyscall]\n");
    const Class_CPUInfo cpu;
    EXPECT_EQ(cpu.OemID(), 9);
    // Model 158 is 0x9E in the top byte, stepping 10 is 0x0A in the next, and family 6 fills the
    // low half. The top bit is set, so the signed value is negative.
    EXPECT_EQ(cpu.Reserved(), static_cast<int32_t>(0x9E0A0006u));
    EXPECT_EQ(cpu.ActiveProcessorMask(), 0b1001111);
    EXPECT_EQ(cpu.MinimumApplicationAddress(), 65536);
    // A space beyond 31 bits is the largest value the 32-bit record holds.
    EXPECT_EQ(cpu.MaximumApplicationAddress(), 2147483647);
    EXPECT_EQ(cpu.PageSize(), 4096);
    // The fixture's page size serves for both values.
    EXPECT_EQ(cpu.AllocationGranularity(), 4096);
  }
  {
    Fixture_Computer computer("i686", 2);
    computer.Write("/sys/devices/system/cpu/online", "0-1\n");
    computer.Write("/proc/self/maps",
                   "08048000-08049000 r-xp 0 0:0 0 /prog\n"
                   "7ffe0000-7fff0000 rw-p 0 0:0 0 [stack]\n");
    const Class_CPUInfo cpu;
    EXPECT_EQ(cpu.OemID(), 0);
    // The end of a range in the maps file is exclusive, so the highest address is 0x7FFF0000 less
    // one.
    EXPECT_EQ(cpu.MaximumApplicationAddress(), 0x7FFEFFFF);
    EXPECT_EQ(cpu.ActiveProcessorMask(), 3);
    // Nothing tells the family, the model or the lowest address: zeros, as a failed call left.
    EXPECT_EQ(cpu.Reserved(), 0);
    EXPECT_EQ(cpu.MinimumApplicationAddress(), 0);
  }
  {
    Fixture_Computer computer("aarch64", 1);
    EXPECT_EQ(Class_CPUInfo().OemID(), 12);
    // No maps file was written for this computer, so there is no highest address to find.
    EXPECT_EQ(Class_CPUInfo().MaximumApplicationAddress(), 0);
  }
  // The live computer answers something for each.
  const Class_CPUInfo live;
  // The fixtures above are gone and have reset the source, so this object reads the real system.
  // The checks are loose because the values differ between computers.
  EXPECT_GT(live.MaximumApplicationAddress(), live.MinimumApplicationAddress());
  EXPECT_NE(live.ActiveProcessorMask(), 0);
  EXPECT_GT(live.AllocationGranularity(), 0);
}

TEST(MemoryStatus, ThePlainRecordItsProbesAndTexts) {
  Fixture_Computer computer;
  computer.Write("/proc/sys/vm/mmap_min_addr", "65536\n");
  computer.Write("/proc/self/maps", "00400000-7fff0000 rw-p 0 0:0 0 [stack]\n");
  computer.Write("/proc/self/status", "Name:\tprog\nVmSize:\t  102400 kB\n");
  computer.Write("/proc/meminfo",
                 "MemTotal:        2097152 kB\nMemFree:  1000 kB\nMemAvailable:     524288 kB\n"
                 "SwapTotal:        1048576 kB\nSwapFree:          524288 kB\n");
  Cls_memory_status memory;
  // 2 GiB in total, 512 MiB available: 75 % in use; swap adds 1 GiB and 512 MiB free to the
  // paging file, which then passes 2^31 and reads negative as the 32-bit field it is.
  const int32_t space = 0x7FFEFFFF - 65536 + 1;
  // The address space is 2147352576 bytes, less the 104857600 that VmSize says are in use. The
  // free paging file is 512 MiB of memory plus 512 MiB of swap, 1073741824. Its total of
  // 3221225472 wraps to -1073741824, and the total memory of 2147483648 wraps to -2147483648.
  EXPECT_EQ(memory.Memory_string(), std::to_string(1073741824) + ",536870912," +
                                        std::to_string(space - 104857600) + ",32,75," +
                                        std::to_string(static_cast<int32_t>(3221225472u)) + "," +
                                        std::to_string(static_cast<int32_t>(2147483648u)));
  // The total is given in GB from the signed field: -2147483648 / 1073741824 is -2.
  EXPECT_EQ(memory.Total_phys(), "-2");
  // Constructing the object takes the first reading, so the initial, lowest and last values start
  // out equal.
  EXPECT_EQ(memory.initial_phys(), 536870912);
  EXPECT_EQ(memory.min_phys(), 536870912);
  EXPECT_EQ(memory.last_phys(), 536870912);

  computer.Write("/proc/meminfo", "MemTotal: 1048576 kB\nMemAvailable: 262144 kB\n");
  // The new reading of 256 MiB is both the last and the lowest; the initial value stays at 512
  // MiB.
  memory.get_phys();
  EXPECT_EQ(memory.Total_phys(), "1");
  EXPECT_EQ(memory.last_phys(), 268435456);
  EXPECT_EQ(memory.min_phys(), 268435456);
  EXPECT_EQ(memory.initial_phys(), 536870912);
  computer.Write("/proc/meminfo", "MemTotal: 1048576 kB\nMemAvailable: 786432 kB\n");
  memory.get_phys();
  // Available memory has gone up to 768 MiB: the last value follows, the lowest stays at 256 MiB.
  EXPECT_EQ(memory.last_phys(), 805306368);
  EXPECT_EQ(memory.min_phys(), 268435456);

  // 16 GiB is beyond the record: all bits set, a negative total.
  computer.Write("/proc/meminfo", "MemTotal: 16777216 kB\nMemAvailable: 786432 kB\n");
  memory.get_phys();
  // The total field holds -1, and -1 / 1073741824 is printed with 15 significant digits.
  EXPECT_EQ(memory.Total_phys(), "-9.31322574615479E-10");
  // The total memory is the last field of the text, so what follows the final comma is the capped
  // value itself.
  EXPECT_EQ(memory.Memory_string().substr(memory.Memory_string().rfind(',')), ",-1");
}

TEST(Bitness, FromMachineAndFlags) {
  // The system's bitness follows the machine type, the processor's follows the "lm" flag where
  // there is one. A 64-bit machine type is enough for 64 without the flag, as the aarch64 row and
  // the row without cpuinfo show. An empty machine type gives empty texts, not a guess.
  const struct {
    const char* machine;
    const char* cpuinfo;  // nullptr: no /proc/cpuinfo
    const char* os;
    const char* cpu;
  } cases[] = {
      {"x86_64", "flags\t\t: fpu vme lm sse\n", "64", "64"},
      {"i686", "flags\t\t: fpu vme lm sse\n", "32", "64"},  // 32-bit system on a 64-bit processor
      {"i686", "flags\t\t: fpu vme sse\n", "32", "32"},
      {"aarch64", "Features\t: fp asimd\n", "64", "64"},
      {"x86_64", nullptr, "64", "64"},
      {"", nullptr, "", ""},
  };
  for (const auto& c : cases) {
    Fixture_Computer computer(c.machine);
    if (c.cpuinfo) computer.Write("/proc/cpuinfo", c.cpuinfo);
    EXPECT_EQ(GetOsBitness(), c.os) << c.machine;
    EXPECT_EQ(Get_CPU_Datawidth(), c.cpu) << c.machine;
  }
}

// The comma is there even when one or both parts are missing, so a lone "," means that nothing was
// found.
TEST(MakerAndModel, FromTheDmiTable) {
  {
    Fixture_Computer computer;
    computer.Write("/sys/class/dmi/id/sys_vendor", "Acme Boatworks\n");
    computer.Write("/sys/class/dmi/id/product_name", "Finish Tower 3\n");
    EXPECT_EQ(GetManufacturer(), "Acme Boatworks");
    EXPECT_EQ(Get_Manufacturer_Model(), "Acme Boatworks,Finish Tower 3");
  }
  {
    Fixture_Computer computer;
    computer.Write("/sys/class/dmi/id/product_name", "Finish Tower 3\n");
    EXPECT_EQ(Get_Manufacturer_Model(), ",Finish Tower 3");
  }
  Fixture_Computer without_table;
  EXPECT_EQ(GetManufacturer(), "");
  EXPECT_EQ(Get_Manufacturer_Model(), ",");
}

TEST(OsCaption, PrettyNameAndFallbacks) {
  {
    Fixture_Computer computer;
    // PRETTY_NAME is picked over NAME, and its quotes are removed.
    computer.Write("/etc/os-release",
                   "NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                   "(bookworm)\"\nID=debian\n");
    EXPECT_EQ(Get_OS_Caption(), "Debian GNU/Linux 12 (bookworm)");
  }
  {
    Fixture_Computer computer;
    // With no file in /etc the one in /usr/lib is read. Single quotes work too, and each \' inside
    // them becomes a plain quote.
    computer.Write("/usr/lib/os-release", "PRETTY_NAME='Rowing \\'OS\\' 1'\n");
    EXPECT_EQ(Get_OS_Caption(), "Rowing 'OS' 1");
  }
  {
    Fixture_Computer computer;
    computer.Write("/etc/os-release", "ID=plain\n");
    // A file that can be read but has no PRETTY_NAME gives the plain "Linux"; its ID is not used.
    EXPECT_EQ(Get_OS_Caption(), "Linux");
  }
  {
    // A folder where the file should be cannot be read, even by root.
    Fixture_Computer computer;
    computer.Make_Folder("/etc/os-release");
    EXPECT_EQ(Get_OS_Caption(), "Unknown OS");
  }
}

TEST(ComputerFacts, NameAndMonitors) {
  Fixture_Computer computer;
  EXPECT_EQ(Get_Computer_Name(), "finish-tower");

  // Having no counter counts as zero monitors, and so does a counter that throws: the exception
  // doesn't reach the caller.
  Set_Monitor_Counter({});
  EXPECT_EQ(Monitor_Count(), 0);
  Set_Monitor_Counter([] { return 2; });
  EXPECT_EQ(Monitor_Count(), 2);
  // The return type has to be spelled out, because a body that just throws would be deduced as
  // void.
  Set_Monitor_Counter([]() -> int32_t { throw 1; });
  EXPECT_EQ(Monitor_Count(), 0);
  // The counter is shared by the whole program, so the throwing one must not stay behind for other
  // tests.
  Set_Monitor_Counter({});
}

// Asks the kernel directly, with no made-up source in place. Only lower limits are checked, since
// the answers depend on the computer.
TEST(ComputerFacts, LiveKernelAnswers) {
  const Kernel_Facts live = Live_Kernel_Facts();
  EXPECT_FALSE(live.machine.empty());
  EXPECT_GE(live.online_processors, 1);
  EXPECT_GT(live.page_size, 0);
}

}  // namespace
}  // namespace zv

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
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Write(const std::string& absolute, const std::string& text) {
    const fs::path path = root_ / fs::path(absolute).relative_path();
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  void Make_Folder(const std::string& absolute) {
    fs::create_directories(root_ / fs::path(absolute).relative_path());
  }

 private:
  static inline int count_ = 0;
  fs::path root_;
  Kernel_Facts kernel_;
};

TEST(FormatBytes, RangesAndRounding) {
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
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(Format_Bytes(1536), "1,5 KB");
  EXPECT_EQ(CPU_Text(586, 4, 2900), "CPU= 586 4 core 2,9GHz");
  QLocale::setDefault(saved);
  EXPECT_EQ(Format_Bytes(1536), "1.5 KB");
}

TEST(CpuText, ClockInShortestForm) {
  EXPECT_EQ(CPU_Text(586, 4, 2900), "CPU= 586 4 core 2.9GHz");
  EXPECT_EQ(CPU_Text(8664, 8, 3000), "CPU= 8664 8 core 3GHz");
  // No clock known: the text ends in a blank, 0 and "GHz".
  EXPECT_EQ(CPU_Text(586, 1, 0), "CPU= 586 1 core 0GHz");
}

TEST(MemoryText, FromMeminfo) {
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
    Fixture_Computer computer;
    computer.Write("/proc/meminfo", c.meminfo);
    EXPECT_EQ(Class_Memstatus_2().Mem_Tot_phys(), c.text) << c.meminfo;
  }
  Fixture_Computer without_proc;
  EXPECT_EQ(Class_Memstatus_2().Mem_Tot_phys(), "0 bytes (0% Free)");
}

TEST(CpuInfo, TypeCountAndClock) {
  {
    Fixture_Computer computer("x86_64", 8);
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
    computer.Write("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "3400000\n");
    EXPECT_EQ(Class_CPUInfo().ProcessorType(), 586);
    EXPECT_EQ(Class_CPUInfo().GetCPUSpeed(), 3400);
  }
  {
    Fixture_Computer computer("x86_64", 4);
    computer.Write("/proc/cpuinfo", "processor\t: 0\nmodel name\t: Test\ncpu MHz\t\t: 3392.148\n");
    EXPECT_EQ(Class_CPUInfo().GetCPUSpeed(), 3392);
  }
  {
    Fixture_Computer computer("riscv64", 1);
    EXPECT_EQ(Class_CPUInfo().ProcessorType(), 0);
    EXPECT_EQ(Class_CPUInfo().GetCPUSpeed(), 0);
  }
}

TEST(Bitness, FromMachineAndFlags) {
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
    computer.Write("/etc/os-release",
                   "NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                   "(bookworm)\"\nID=debian\n");
    EXPECT_EQ(Get_OS_Caption(), "Debian GNU/Linux 12 (bookworm)");
  }
  {
    Fixture_Computer computer;
    computer.Write("/usr/lib/os-release", "PRETTY_NAME='Rowing \\'OS\\' 1'\n");
    EXPECT_EQ(Get_OS_Caption(), "Rowing 'OS' 1");
  }
  {
    Fixture_Computer computer;
    computer.Write("/etc/os-release", "ID=plain\n");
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

  Set_Monitor_Counter({});
  EXPECT_EQ(Monitor_Count(), 0);
  Set_Monitor_Counter([] { return 2; });
  EXPECT_EQ(Monitor_Count(), 2);
  Set_Monitor_Counter([]() -> int32_t { throw 1; });
  EXPECT_EQ(Monitor_Count(), 0);
  Set_Monitor_Counter({});
}

TEST(ComputerFacts, LiveKernelAnswers) {
  const Kernel_Facts live = Live_Kernel_Facts();
  EXPECT_FALSE(live.machine.empty());
  EXPECT_GE(live.online_processors, 1);
  EXPECT_GT(live.page_size, 0);
}

}  // namespace
}  // namespace zv

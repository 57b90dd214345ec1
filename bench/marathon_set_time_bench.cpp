// "Set time" of the marathon set-time window on a temporary result file of 3,000 entries, beside
// the bare write and flush of the same bytes.
//
// The step is the button's whole work: the duplicate look-up of the competitor, the new entry,
// and the document saved through a temporary file in its folder, flushed and renamed over the
// old one. The reference opens a file in the same folder, writes the result file's bytes as they
// stand before the step, flushes them to the disk and closes it. Each step is timed beside the
// reference made just before it (bench/step_times.h); the aim is 2 times the reference.
// An entry is a recording and a field, so a short recording of the heat is open throughout, as
// at the finish line.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QLineEdit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "bench/bench_program.h"
#include "bench/step_times.h"
#include "core/globals.h"
#include "core/ui/window_registry.h"
#include "marathon/frm_zevarine_marathon_settime.h"
#include "platform/clock.h"
#include "recording/video_file.h"
#include "results/class_zevarine_result_xml.h"
#include "tests/fixtures/recording_builder.h"
#include "viewer/viewer.h"

namespace {

using namespace zv;

constexpr int kEntries = 3000;
constexpr double kAim = 2.0;

// Two seconds pass between every two reads of the tick: the window's guard against a double
// press never holds an entry back.
class Pressing_Clock final : public Clock_Source {
 public:
  uint32_t Tick_Ms() override { return tick_ += 2000; }
  Local_Date_Time Now() override { return System_Clock_Source().Now(); }
  void Sleep_Ms(uint32_t) override {}

 private:
  uint32_t tick_ = 0;
};

std::filesystem::path Folder() {
  return std::filesystem::temp_directory_path() /
         ("marathon_set_time_bench." + std::to_string(getpid()));
}

std::string Read_All(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary result file as the window finds it after a day's racing: 3,000 entries in heat
// M1.
void Write_Result_File(const std::string& path) {
  Class_Zevarine_result_XML doc;
  doc.Initialize_DOM();
  doc.XML_Filename(path);
  doc.Create_Heat_node("M1", "Men", "14:30:00");
  doc.Create_Result_Node("M1");
  for (int n = 1; n <= kEntries; ++n) {
    const int mill = 3600000 + 1370 * n;
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%d:%02d:%02d,%02d", mill / 3600000, mill / 60000 % 60,
                  mill / 1000 % 60, mill % 1000 / 10);
    char frame[8];
    std::snprintf(frame, sizeof frame, "%04d", n % 9000 + 1);
    doc.Create_Competitor_Node("M1", std::to_string(n), elapsed, {}, {},
                               "/races/Marathon_Heat1_.qv3", frame);
  }
  doc.Serialize();
}

// The bytes written into a new file of the folder and flushed to the disk.
bool Bare_Write_And_Flush(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool ok = done == bytes.size() && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

void Set_Time(benchmark::State& state) {
  Frm_Zevarine_Marathon_settime& window = Form<Frm_Zevarine_Marathon_settime>();
  window.Set_Heat("M1", "Men", "14:30:00");
  auto* competitor = window.findChild<QLineEdit*>("Text_kanoe_num");
  const std::string file = window.Temp_Result_File();
  const std::string reference = (Folder() / "reference.xml").string();
  const int before = window.Result_XML().Count_Competitor_Nodes();
  bench::Paired_Timer timer(state);
  int next = kEntries + 1;
  for (auto _ : state) {
    competitor->setText(QString::number(next++));
    const std::string bytes = Read_All(file);
    timer.Pair([&] { return Bare_Write_And_Flush(reference, bytes); },
               [&] { window.Command_XML_Click(); });
  }
  const int added = window.Result_XML().Count_Competitor_Nodes() - before;
  if (added != static_cast<int>(state.iterations())) state.SkipWithError("an entry was not taken");
  state.counters["entries"] = window.Result_XML().Count_Competitor_Nodes();
}

class Report final : public bench::Step_Times_Reporter {
 public:
  void Print_Table() const {
    const double ms = 1000 * Time_Of("Set time");
    std::printf("\n%-48s %10s %8s %6s\n", "step", "ms", "ratio", "aim");
    std::printf("%-48s %10.2f %8.2f %6.1f\n", "Set time, 3000 entries (x bare write + flush)", ms,
                Ratio_Of("Set time"), kAim);
  }
};

}  // namespace

int main(int argc, char** argv) {
  bench::Viewer_Bench_Program program(argc, argv);
  Pressing_Clock clock;
  Clock_Source* previous = Set_Clock_Source(&clock);
  std::filesystem::create_directories(Folder());
  g_AppData_Folder = Folder().string();
  g_Marathon_File = true;
  Write_Result_File((Folder() / "ZevarineMarathon_Temp.xml").string());
  test::Recording_Plan plan;
  plan.frames = 2;
  const std::string recording = (Folder() / "Marathon_Heat1_1430.qv3").string();
  test::Make_Recording(plan).Write(recording);
  Create_Video_File_Handler("obj_QV3_Player");
  g_Video_File->File_name(recording);
  g_Video_File->Open_RGB_File();

  benchmark::RegisterBenchmark("Set time", Set_Time)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(31);
  Report report;
  if (!bench::Viewer_Bench_Program::Run(argc, argv, &report)) return 1;
  report.Print_Table();

  g_Video_File->Close_File();
  Release_Video_File_Handler();
  Set_Clock_Source(previous);
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  return 0;
}

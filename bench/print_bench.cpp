// "Print single picture" on a 720 x 576 recording in the real main and results windows: from the
// command to the page shown in "Printer preview", and from the command to the PDF written by the
// print layer's PDF file printer. Beside them, the bare field drawn on a page-sized image, the
// least any page with the picture costs. A table at the end gives the medians beside the aims
// (100 ms to the preview, 200 ms to the PDF) and each as a multiple of the bare drawing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_dialogs.h"
#include "bench/bench_program.h"
#include "bench/step_medians.h"
#include "core/globals.h"
#include "core/ui/window_registry.h"
#include "platform/dialogs.h"
#include "platform/print.h"
#include "platform/ui/print_layer.h"
#include "recording/video_file.h"
#include "results/frm_results.h"
#include "results/print_state.h"
#include "shell/frm_kanot_2.h"
#include "tests/fixtures/recording_builder.h"
#include "viewer/canvas_box.h"
#include "viewer/viewer.h"

namespace {

using namespace zv;
using bench::Medians;
using bench::Timed;

std::filesystem::path Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zv-print-bench-" + std::to_string(::getpid()));
  return folder;
}

// The main window with a 720 x 576 recording open, its results window loaded.
struct Windows {
  zv::bench::Bench_Dialogs dialogs;
  Pdf_Print_Service pdf{(Folder() / "job.pdf").string()};
  Frm_kanot_2* main = nullptr;

  Windows() {
    std::filesystem::create_directories(Folder());
    Set_Dialog_Provider(&dialogs);
    Set_Print_Service(&pdf);
    g_AppData_Folder = Folder().string();
    g_Ini_File = (Folder() / "Zevarine_HDMI.ini").string();
    std::ofstream(g_Ini_File) << "[settings]\r\ndummyparam=dummyvalue\r\n";
    g_Product_Title = "Zevarine_HDMI, Free v.";
    g_Version = "5.1.13";
    g_Initialized = true;
    if (!g_Video_File) Create_Video_File_Handler("obj_QV3_Player");
    Frm_kanot_2::Set_Command_Line("");
    test::Recording_Plan plan;
    plan.frames = 8;
    const std::string path = (Folder() / "Heat3_1200.qv3").string();
    test::Make_Recording(plan).Write(path);
    main = new Frm_kanot_2();
    main->show();
    main->Form_Activate();
    main->Handle_Open_File(path);
    main->Set_slider_value(5);
    Slider_play_Scroll();
  }
  ~Windows() {
    g_Ending = true;
    for (QWidget* w : Loaded_Windows()) Unload_Window(w);
    g_Ending = false;
    Set_Print_Service(nullptr);
    Set_Dialog_Provider(nullptr);
    std::error_code error;
    std::filesystem::remove_all(Folder(), error);
  }
  void Choose(bool printer) {
    auto& results = Form<Frm_results>();
    results.findChild<QRadioButton*>(printer ? "Opt_printer_1" : "Opt_printer_0")->click();
  }
};

Windows& The_Windows() {
  static Windows windows;
  return windows;
}

void BM_Print_Single_To_Preview(benchmark::State& state) {
  Windows& w = The_Windows();
  w.Choose(false);
  Timed(state, "to the preview", [&] { w.main->Handle_Print_Single(); });
}

void BM_Print_Single_To_Pdf(benchmark::State& state) {
  Windows& w = The_Windows();
  w.Choose(true);
  Timed(state, "to the PDF", [&] { w.main->Handle_Print_Single(); });
}

// The field with its overlay, scaled onto an empty page at the preview's resolution.
void BM_Bare_Field_On_A_Page(benchmark::State& state) {
  Windows& w = The_Windows();
  const QImage field = w.main->Picture_Box().Canvas().copy();
  QImage page(1587, 2245, QImage::Format_RGB32);
  Timed(state, "bare field on a page", [&] {
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(QRectF(93, 160, 1400, 1120), field);
    painter.end();
    benchmark::DoNotOptimize(page.constBits());
  });
}

BENCHMARK(BM_Bare_Field_On_A_Page)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Print_Single_To_Preview)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Print_Single_To_Pdf)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  zv::bench::Viewer_Bench_Program program(argc, argv);
  if (!zv::bench::Viewer_Bench_Program::Run(argc, argv)) return 1;
  const double bare = Medians()["bare field on a page"];
  std::printf("\n%-26s %10s %10s %12s\n", "Print single picture", "median ms", "aim ms",
              "x bare field");
  for (const auto& [name, aim] :
       std::vector<std::pair<std::string, double>>{{"to the preview", 100}, {"to the PDF", 200}}) {
    const double ms = Medians()[name];
    std::printf("%-26s %10.2f %10.0f %12.1f\n", name.c_str(), ms, aim, bare > 0 ? ms / bare : 0);
  }
  std::printf("%-26s %10.2f\n", "bare field on a page", bare);
  return 0;
}

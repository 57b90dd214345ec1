/*
 * Holds the one print job being drawn, together with the page size, print area, footer and job
 * title that printouts share. Print_Surface opens a job on first use, on the preview image or on
 * the printer, and hands back the same job until Printer_End finishes it or Abort_Print_Job drops
 * it. Check_Printer has to set the page size before Compute_Print_Area derives the margins, and a
 * job title has to be set before the first Print_Surface call to name the printer's job.
 */
#include "results/print_state.h"

#include <QApplication>
#include <QImage>
#include <memory>

#include "core/error_trap.h"
#include "core/general_date.h"
#include "core/globals.h"
#include "core/system_info.h"
#include "core/ui/window_registry.h"
#include "platform/dialogs.h"
#include "platform/print.h"
#include "platform/ui/print_layer.h"
#include "results/form_lcs_preview.h"

namespace zv {

namespace {

// The preview page's resolution: twice the screen's, so that the page stays sharp when the
// preview window shows it nearly at the screen's size.
constexpr double Preview_Dpi = 192;

// The image starts null with width 0, and Page_Pixels gives at least 1, so the size test in
// Page_For_Drawing creates the real page on first use.
QImage& Page_Image() {
  static QImage page;
  return page;
}

// The flag records the target the job was opened for, because the global print target can change
// while the job is open.
struct Current_Job {
  std::unique_ptr<Print_Job> job;
  bool preview = false;
};

Current_Job& Current() {
  static Current_Job current;
  return current;
}

// Twips are 1440 to the inch, so 1440 give 192 pixels and 100 give 13 (13.33 rounded). The minimum
// of 1 keeps a tiny size from making a null image.
int Page_Pixels(int32_t twips) {
  return std::max(1, static_cast<int>(twips * Preview_Dpi / 1440.0 + 0.5));
}

// The page image at the page's size, made anew when the page size changed.
QImage& Page_For_Drawing() {
  QImage& page = Page_Image();
  const int32_t width = g_Page_Width > 0 ? g_Page_Width : A4_Page_Width;
  const int32_t height = g_Page_Height > 0 ? g_Page_Height : A4_Page_Height;
  // Assigning to the same QImage object keeps the pointer given to a preview job valid, but the
  // new page is white and whatever was drawn on the old one is lost.
  if (page.width() != Page_Pixels(width) || page.height() != Page_Pixels(height)) {
    page = QImage(Page_Pixels(width), Page_Pixels(height), QImage::Format_RGB32);
    const int dots_per_meter = static_cast<int>(Preview_Dpi / 0.0254 + 0.5);
    page.setDotsPerMeterX(dots_per_meter);
    page.setDotsPerMeterY(dots_per_meter);
    page.fill(Qt::white);
  }
  return page;
}

bool Preview_Target() { return g_Print_Target != Print_Target::Printer; }

std::string Program_Title_Now() { return g_App_Title.empty() ? Program_Title : g_App_Title; }

// Every job ends here: the program's title comes back, and the job title goes with the job, so
// that a next job that gives itself none (the printer test) is named after the program, never
// after the job before it.
void Restore_Program_Title() {
  g_Print_Job_Title.clear();
  Set_Default_Dialog_Title(Program_Title_Now());
}

}  // namespace

void Check_Printer() {
  // The globals for the page size are written last, from locals, so an error on the way leaves
  // them to the A4 fallback below. If the count itself fails, g_Printer_Count keeps its earlier
  // value.
  const bool read = Caught([] {
    g_Printer_Count = Printer_Count();
    int32_t width = 0;
    int32_t height = 0;
    Print_Service* service = Current_Print_Service();
    if (g_Printer_Count < 1 || !service || !service->Default_Page_Size(width, height)) {
      width = A4_Page_Width;
      height = A4_Page_Height;
    }
    g_Page_Width = width;
    g_Page_Height = height;
  });
  if (!read) {
    g_Page_Width = A4_Page_Width;
    g_Page_Height = A4_Page_Height;
  }
}

// A page 10000 by 10000 twips gives left 500, top 200, right 9500 and bottom 9500.
void Compute_Print_Area() {
  g_Print_Left = static_cast<float>(g_Page_Width * 0.05);
  g_Print_Top = static_cast<float>(g_Page_Height * 0.02);
  g_Print_Right = static_cast<float>(g_Page_Width * 0.95);
  g_Print_Bottom = static_cast<float>(g_Page_Height * 0.95);
}

void Make_Print_Footer() {
  // Without a printer the footer keeps its earlier text. The time in it is when the footer was
  // made, not when a page is printed.
  if (g_Printer_Count == 0) return;
  Print_Service* service = Current_Print_Service();
  g_Print_Footer = "Printed by " + g_Product_Title + " at: " + Now_General_Date_Time_Text() + " /" +
                   g_Footer_Version + " /Computer: " + Get_Computer_Name() +
                   " /Printer: " + (service ? service->Default_Printer_Name() : std::string());
}

std::string Fold_Swedish_Letters(const std::string& text) {
  static const std::pair<const char*, const char*> folds[] = {{"\u00E5", "a"}, {"\u00E4", "a"},
                                                              {"\u00F6", "o"}, {"\u00C5", "A"},
                                                              {"\u00C4", "A"}, {"\u00D6", "O"}};
  std::string out = text;
  for (const auto& [letter, plain] : folds) {
    const std::string from = letter;
    // Each of these letters is two bytes in UTF-8 and shrinks to one, so the search resumes at the
    // next byte, just past the replacement. Other accented letters stay as they are.
    for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + 1)) {
      out.replace(at, from.size(), plain);
    }
  }
  return out;
}

void Set_Print_Job_Title(const std::string& title) {
  g_Print_Job_Title = Fold_Swedish_Letters(title);
  Set_Default_Dialog_Title(g_Print_Job_Title);
}

Print_Job& Print_Surface() {
  Current_Job& current = Current();
  const bool preview = Preview_Target();
  // A job cannot move between targets: the old one is aborted, which empties the slot, and the
  // test below then opens a new one.
  if (current.job && current.preview != preview) Abort_Print_Job();
  if (!current.job) {
    if (preview) {
      current.job = std::make_unique<Painter_Print_Job>(&Page_For_Drawing());
    } else {
      current.job = Start_Full_Page_Print_Job(g_Print_Job_Title.empty() ? Program_Title_Now()
                                                                        : g_Print_Job_Title);
    }
    current.preview = preview;
  }
  return *current.job;
}

bool Print_Job_Active() { return Current().job != nullptr; }

void Abort_Print_Job() {
  Current_Job& current = Current();
  if (current.job) {
    // Moving the job out empties the slot first; otherwise Clear_Preview_Page would see an active
    // preview job and leave the half-drawn page. Caught keeps a failing abort from skipping the
    // clean-up below. With no job open only the title is restored, so a repeated call changes
    // nothing more.
    std::unique_ptr<Print_Job> job = std::move(current.job);
    Caught([&] { job->Abort_Doc(); });
  }
  if (current.preview) Clear_Preview_Page();
  current.preview = false;
  Restore_Program_Title();
}

void Printer_End() {
  Current_Job& current = Current();
  if (g_Print_Preview) {
    if (current.job) {
      // An error from End_Doc leaves before the flag and title are reset; Print_Results catches it
      // and calls Abort_Print_Job, which resets both and wipes the page.
      std::unique_ptr<Print_Job> job = std::move(current.job);
      job->End_Doc();
    }
    Form_LCS_preview& preview = Form<Form_LCS_preview>();
    preview.Cls();
    preview.show();
    // The page is handed over before it is wiped; the other order would show a blank sheet.
    preview.Set_Picture(Page_For_Drawing());
    Clear_Preview_Page();
    preview.raise();
    preview.activateWindow();
    preview.setFocus();
  } else {
    if (QWidget* preview = Loaded_Window(Form_LCS_preview::Form_Name)) preview->hide();
    if (current.job) {
      std::unique_ptr<Print_Job> job = std::move(current.job);
      if (current.preview) {
        // A page drawn on the preview while the printer was chosen goes nowhere.
        job->Abort_Doc();
        Clear_Preview_Page();
      } else {
        job->End_Doc();
      }
    }
  }
  current.preview = false;
  Restore_Program_Title();
}

// This is the live page, not a snapshot: later drawing or clearing shows through the reference,
// and a changed page size makes the call itself start a new white page.
const QImage& Preview_Page() { return Page_For_Drawing(); }

void Clear_Preview_Page() {
  // An open preview job is still drawing on this image, so the page is left alone until the job
  // has been taken out of the slot.
  if (Current().job && Current().preview) return;
  Page_For_Drawing().fill(Qt::white);
}

}  // namespace zv

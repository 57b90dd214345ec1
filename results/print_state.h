#pragma once
// The print state the results window and the main window's printing share: how many printers
// there are, the default printer's page and the print area inside it, where printing goes (the
// printer or the results window's hidden preview page), the footer, the event logo and the job
// title. Every printout is one page drawn on Print_Surface() and ended by Printer_End.
// Positions are twips from the page's top-left corner, on paper, in a PDF and on the preview.

#include <cstdint>
#include <string>

class QImage;

namespace zv {

class Print_Job;

inline int16_t g_Printer_Count = 0;
// The default printer's page in twips; A4 portrait when there is no printer to ask.
inline constexpr int32_t A4_Page_Width = 11904;
inline constexpr int32_t A4_Page_Height = 16834;
inline int32_t g_Page_Width = 0;
inline int32_t g_Page_Height = 0;
// Print into the preview surface instead of the printer.
inline bool g_Print_Preview = false;

enum class Print_Target { None, Printer, Preview };
inline Print_Target g_Print_Target = Print_Target::None;

// The print area (twips), computed once by the main window's start-up.
inline float g_Print_Left = 0;
inline float g_Print_Top = 0;
inline float g_Print_Right = 0;
inline float g_Print_Bottom = 0;
// The line at the foot of every page; empty while no printer was ever found.
inline std::string g_Print_Footer;
// The version text of the footer, built by the main window's start-up.
inline std::string g_Footer_Version;
// First free Y below the page header (twips).
inline int16_t g_Print_Top_Y = 0;
// Y of the footer line (twips), set by the page header; pictures stop there. The main window's
// public Footer_Y_position.
inline int32_t Footer_Y_position = 0;
// The name of the job being drawn; empty between jobs, when a job is named after the program.
inline std::string g_Print_Job_Title;
// The event logo ([Canoe] event_logo) and whether it could be loaded.
inline std::string g_Logo_File;
inline bool g_Logo_Loaded = false;

// Counts the printers and takes the default printer's page size; A4 when there is none or it
// cannot be read. Catches its own errors whatever the trapping.
void Check_Printer();
// The print area from the page size: 5% and 95% across, 2% and 95% down.
void Compute_Print_Area();
// "Printed by <product> at: <date time> /<version> /Computer: <name> /Printer: <printer>";
// nothing changes while there is no printer.
void Make_Print_Footer();
// The text with å ä ö Å Ä Ö folded to a a o A A O (print job names stay plain ASCII where the
// rest of the text is).
std::string Fold_Swedish_Letters(const std::string& text);
// The job's title, folded, becomes g_Print_Job_Title and the program's title (which message
// boxes show and which the spooler shows as the document's name).
void Set_Print_Job_Title(const std::string& title);

// The surface the current job draws on: the preview page while the target is the preview,
// otherwise a job on the default printer, started at its first use under the job title, or
// under the program's title when the job set none (a failure is run-time error 482 "Printer
// error").
Print_Job& Print_Surface();
// A page is being drawn (the printer job was started, or the preview page was drawn on).
bool Print_Job_Active();
// Gives the current page up: a printer job is cancelled so that nothing of it reaches the
// spooler, the preview page is cleared, and the program's title goes back (the job title is
// emptied).
void Abort_Print_Job();
// Ends every print job: on the printer the page goes to the spooler and the preview window is
// hidden; in preview the page is shown in "Printer preview" and the preview page is cleared for
// the next. The program's title goes back in both cases (the job title is emptied).
void Printer_End();

// The preview page: an image of the page (at twice the screen's resolution), white when empty.
const QImage& Preview_Page();
void Clear_Preview_Page();

}  // namespace zv

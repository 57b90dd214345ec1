/*
 * Fills the program's globals in one ordered pass that g_Initialized guards. The application-data
 * folder gives the settings path, the settings calls need that path, and the computer's facts must
 * be gathered before the log line that quotes them. The layers above take part through callbacks
 * kept in one shared struct, which must be registered before the pass reaches them. Without a
 * timing callback the choice is written straight to the settings file; without a recording
 * callback that step is skipped.
 */
#include "core/startup.h"

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <limits>
#include <pugixml.hpp>
#include <utility>

#include "core/error_trap.h"
#include "core/event_log.h"
#include "core/globals.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "core/system_info.h"
#include "core/trace.h"
#include "core/waits.h"
#include "platform/app_data.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/exit.h"
#include "platform/vb_convert.h"

namespace zv {

namespace {

struct Startup_Hooks {
  std::function<void()> framecount;
  std::function<void()> frametimestamp;
  std::function<void(const std::string&)> recording_handler;
};

// Built at first use, so a hook can be registered even while other static objects are still being
// set up.
Startup_Hooks& Hooks() {
  static Startup_Hooks hooks;
  return hooks;
}

// Needs g_AppData_Folder filled first; with an empty folder the result is the bare name, a path
// relative to the working directory.
std::string In_App_Data(const std::string& name) {
  return (std::filesystem::path(g_AppData_Folder) / name).string();
}

// The libraries the program reads its XML and JPEG with are linked into it, so unlike the
// system files the program once looked for they cannot be missing; the trace names them.
std::string Libraries_In_Use() {
  // The macro's scale changed with pugixml 1.10: 190 gives 190 / 100 = 1 and 90 / 10 = 9, so 1.9,
  // while 1140 gives 1 and 140 / 10 = 14, so 1.14.
  const int pugixml = PUGIXML_VERSION;
  const int major = pugixml >= 1000 ? pugixml / 1000 : pugixml / 100;
  const int minor = pugixml >= 1000 ? pugixml % 1000 / 10 : pugixml % 100 / 10;
  return "Libraries: XML pugixml " + std::to_string(major) + "." + std::to_string(minor) +
         ", JPEG libturbojpeg";
}

}  // namespace

// Replaces both hooks together; an empty function takes its hook away and brings back the direct
// write.
void Set_Timing_Hooks(std::function<void()> framecount, std::function<void()> frametimestamp) {
  Hooks().framecount = std::move(framecount);
  Hooks().frametimestamp = std::move(frametimestamp);
}

void Set_Timing_Framecount() {
  if (Hooks().framecount) return Hooks().framecount();
  Write_Ini("Settings", "timing", "framecount", g_Ini_File);
}

void Set_Timing_Frametimestamp() {
  if (Hooks().frametimestamp) return Hooks().frametimestamp();
  Write_Ini("Settings", "timing", "frametimestamp", g_Ini_File);
}

void Set_Recording_Handler_Hook(std::function<void(const std::string&)> hook) {
  Hooks().recording_handler = std::move(hook);
}

// In_IDE is a constant false, so this turns g_Compiled on. Start-up calls it ahead of its own
// trapped body, so the flag is set by then.
void Test_Compiled() {
  Always_Trapped("Test_Compiled of Module Module_canoe", [] {
    g_Compiled = !In_IDE();
    Trace_String("Test_Compiled end");
  });
}

std::string Get_Local_AppData_Folder() { return Local_App_Data_Folder(); }

// A stored width wins over the system's: the system is asked only when the key is missing, empty
// or "N/A", and the answer is saved for later runs. An empty answer reads back as "N/A", so the
// next run asks again.
void Check_Bitness() {
  Trapped("Check_Bitness of Module Module_Zevarine", [] {
    std::string os = Read_Ini("Settings", "osbitness", g_Ini_File, "N/A");
    if (os != "N/A") {
      g_OS_Bitness = os;
    } else {
      g_OS_Bitness = GetOsBitness();
      Write_Ini("Settings", "osbitness", g_OS_Bitness, g_Ini_File);
    }
    std::string cpu = Read_Ini("Settings", "cpubitness", g_Ini_File, "N/A");
    if (cpu != "N/A") {
      g_CPU_Bitness = cpu;
    } else {
      g_CPU_Bitness = Get_CPU_Datawidth();
      Write_Ini("Settings", "cpubitness", g_CPU_Bitness, g_Ini_File);
    }
  });
}

void Get_CPU_Info() {
  Trapped("Get_CPU_Info of Module Module_Zevarine", [] {
    const Class_CPUInfo cpu;
    g_CPU_Info = CPU_Text(cpu.ProcessorType(), cpu.NumberOrfProcessors(), cpu.GetCPUSpeed());
    g_OS_Name = Get_OS_Caption();
  });
}

void Get_Memory_Info() { g_Physical_Memory = Class_Memstatus_2().Mem_Tot_phys(); }

void Verify_PelkCap5() {}
void Load_Event_name() {}
void Stop_All_Captures() {}

// The first trace and Test_Compiled run at every call; the guard skips the rest. Keep Read_Ini
// calls below the line that sets g_Ini_File: with start-up registered as its fallback, a read with
// an empty path would enter this body again while g_Initialized is still false.
void Zevarine_Initialization() {
  Trace_String("Zevarine_Initialization, begin");
  Test_Compiled();
  Trapped("Zevarine_Initialization of Module Module_canoe", [] {
    if (g_Initialized) return;
    // Program_Uptime_String counts from this tick, so it is taken before the slower steps.
    g_Init_Mill = Get_Time_Mill();
    g_AppData_Folder = Get_Local_AppData_Folder();
    g_Race_Header = true;
    g_Golf_Header = false;
    g_Product_Title = "Zevarine_HDMI, Free v.";
    g_Version = Version_Text();
    Trace_String("*Version  " + g_Version + " Compile date  " + Build_Date);
    // The settings path comes before any question to the system, so nothing that fails there
    // can leave the program running without its settings.
    g_Ini_File = In_App_Data("Zevarine_HDMI.ini");
    g_Marathon_Folder = g_AppData_Folder;
    g_Computer_Name = Get_Computer_Name();
    m_Manufacturer_Model = Get_Manufacturer_Model();
    Trace_String("g_Computer_Name = " + g_Computer_Name);
    Trace_String("m_Manufacturer_Model = " + m_Manufacturer_Model);
    g_System_Directory = System_Directory();
    // 0 means not set; a quality chosen before start-up is kept.
    if (g_JPEG_Quality == 0) g_JPEG_Quality = 80;
    Trace_String("g_System_Directory = " + g_System_Directory);
    Trace_String(Libraries_In_Use());
    Verify_PelkCap5();

    if (std::filesystem::exists(g_Ini_File)) {
      Trace_String("INI file found");
    } else {
      Trace_String("INI file not found");
      if (MsgBox(".INI file not found! Create one? (No exits program)", vbYesNo) == vbNo) {
        End_Program(0);
        return;
      }
      // Append mode creates a missing file but keeps the content of one that has appeared since
      // the check.
      std::ofstream(g_Ini_File, std::ios::binary | std::ios::app).close();
      QCoreApplication::processEvents();
      Do_Sleep(500, true);
    }
    // Checked again because the stream above reports no failure; without a file this write is
    // skipped.
    if (std::filesystem::exists(g_Ini_File)) {
      Write_Ini("settings", "dummyparam", "dummyvalue", g_Ini_File);
    }
    g_App_Title = Program_Title;
    // The three paths are joined once from the folder's present value; changing g_Marathon_Folder
    // later does not move them.
    g_Marathon_CSV_File =
        (std::filesystem::path(g_Marathon_Folder) / "marathon_results.csv").string();
    g_Marathon_XML_File = (std::filesystem::path(g_Marathon_Folder) / "marathon.xml").string();
    g_Marathon_Results_XML_File =
        (std::filesystem::path(g_Marathon_Folder) / "marathon_results.xml").string();

    // Read for the settings' sake; nothing uses the value.
    [[maybe_unused]] const int32_t timing_correction =
        Read_Ini_Number("Settings", "timingcorrection", g_Ini_File, 0);
    // A missing or empty key counts as "frametimestamp"; other text, even the same word in
    // different case, selects framecount. With no hook registered the choice is written back, so
    // the key is explicit from then on.
    if (Read_Ini("Settings", "timing", g_Ini_File, "frametimestamp") == "frametimestamp") {
      Set_Timing_Frametimestamp();
    } else {
      Set_Timing_Framecount();
    }
    g_Monitor_Count = CInt(static_cast<double>(Monitor_Count()));
    Check_Bitness();
    Get_CPU_Info();
    Get_Memory_Info();
    Read_Ini("capturesettings", "friendlyname", g_Ini_File, "Not saved");
    Read_Ini("capturesettings", "videoproperty", g_Ini_File, "-1");

    Log_Event(std::string("++++++++++ Zevarine started,  Version: ") + g_Version +
              " Compiled at: " + Build_Date + (g_Compiled ? "" : " IDE"));
    // Check_Bitness and Get_CPU_Info fill these texts, so the line has to stay below them.
    Log_Event(" Computer = " + g_Computer_Name + " OS = " + g_OS_Name + g_CPU_Info +
              " bitness: os = " + g_OS_Bitness + " CPU = " + g_CPU_Bitness);
    // The limits are those of int16_t, so the cast loses nothing: 40000 in the file is out of
    // range and gives 200.
    g_Lane_Line_Length = static_cast<int16_t>(
        Read_Ini_Number("setting", "Lanelinelength", g_Ini_File, 200,
                        std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
    g_Initialized = true;
    Trace_String("Zevarine_Initialization, end");
    // Comes after the flag is set, so a hook that calls start-up again returns at the guard.
    if (Hooks().recording_handler) Hooks().recording_handler("obj_QV3_Player");
  });
}

}  // namespace zv

#pragma once
// The program-wide values: run-wide facts and switches read by every subsystem. Each exists
// once for the whole run and starts as 0, false or the empty text; start-up fills most of them.
// They are touched on the window thread only.

#include <array>
#include <cstdint>
#include <string>

namespace zv {

// Build identification.
inline constexpr int Version_Major = 5;
inline constexpr int Version_Minor = 1;
inline constexpr int Version_Revision = 13;
inline constexpr const char* Build_Date = "2017-06-20 17:30";
// Message boxes that give no title of their own show this one.
inline constexpr const char* Program_Title = "Zevarine HDMI";

inline bool g_Compiled = false;     // error trapping is on
inline bool g_Initialized = false;  // start-up has run to its end
inline bool g_Ending = false;       // shut-down is under way
inline int32_t g_Init_Mill = 0;     // millisecond tick when start-up ran
inline int32_t g_Start_Mill = 0;    // millisecond tick when the main window loaded
inline int16_t g_Run_Mode = 0;      // 10 once a recording has been opened

inline std::string g_AppData_Folder;  // local application-data folder, no trailing separator
inline std::string g_Ini_File;        // full path of the settings file
inline std::string g_Product_Title;   // "Zevarine_HDMI, Free v."; empty until start-up ran
inline std::string g_Version;         // "5.1.13"
inline std::string g_App_Title;
// The program's event name ("Give event name"); results, printing and marathon read it.
inline std::string g_Event_Name;

inline std::string g_Computer_Name;
inline std::string m_Manufacturer_Model;
inline std::string g_System_Directory;
inline std::string g_CPU_Info;
inline std::string g_OS_Name;
inline std::string g_Physical_Memory;
inline std::string g_OS_Bitness;
inline std::string g_CPU_Bitness;
inline int16_t g_Monitor_Count = 0;

// Which sections a new recording header gets.
inline bool g_Race_Header = false;
inline bool g_Golf_Header = false;
inline bool g_Dog_Header = false;
inline bool g_Marathon_Mode = false;

inline int16_t g_JPEG_Quality = 0;
inline std::string g_Marathon_Folder;
inline std::string g_Marathon_CSV_File;
inline std::string g_Marathon_XML_File;
inline std::string g_Marathon_Results_XML_File;
inline int16_t g_Lane_Line_Length = 0;
inline bool g_Taskbar_Hidden = false;
inline bool g_Error_Seen = false;
inline std::string g_DV_FourCC;

// The open recording is a marathon recording.
inline bool g_Marathon_File = false;
// Start correction of heat 1 in milliseconds.
inline int32_t g_Heat_Start_Correction = 0;
// The last slot read failed; cleared at each open and at each real slot read.
inline bool g_Sample_Read_Error = false;
// Pre-read a file at open; nothing sets it.
inline bool g_Preread = false;
// Per recording handler (by its M_index): 2 while its file is open through the general open
// path, 0 once closed.
inline std::array<int32_t, 5> g_File_Slot_State{};

}  // namespace zv

#pragma once
// The application start-up (module Module_Zevarine): the error-trapping flag, the local
// application-data folder and the paths in it, the program's identification, the settings file
// (offered for creation when missing), the timing method, the computer's facts, the two start
// lines of the event log and the recording handler's identification. Its body runs once.
//
// Start-up reaches two things of the windows above the core through hooks, so the core is built
// and tested without them: the main window's timing selection and the creation of the recording
// handler.

#include <functional>
#include <string>

namespace zv {

// The main window's timing selection. Until the main window registers its own, the selection
// only writes the method's name to [Settings] timing, as the main window's routines do besides
// checking their menu items.
void Set_Timing_Hooks(std::function<void()> framecount, std::function<void()> frametimestamp);
void Set_Timing_Framecount();
void Set_Timing_Frametimestamp();

// The first use of the recording handler: it is created and given its identification text
// ("obj_QV3_Player"). Until the recording layer registers it, there is no handler to create.
void Set_Recording_Handler_Hook(std::function<void(const std::string& id_string)> hook);

void Zevarine_Initialization();
void Test_Compiled();
std::string Get_Local_AppData_Folder();
void Check_Bitness();
void Get_CPU_Info();
void Get_Memory_Info();
void Verify_PelkCap5();
void Load_Event_name();
void Stop_All_Captures();

}  // namespace zv

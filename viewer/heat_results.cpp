// The heat's results by lane and by place.
#include "viewer/viewer.h"

namespace zv {

void Complete_Result_Array() {}
void Fill_Results() {}
void Clear_Results() {}
int32_t Go_to_Goal_field(int32_t) { return 0; }
void Clear_All_Results() {}
void Clear_Lane_Results() {}
int16_t Display_mill_hms(const std::string&, int32_t) { return 0; }
std::string Heat_number_from_Filename(const std::string&) { return {}; }

}  // namespace zv

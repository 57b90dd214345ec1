#pragma once
// The desktop's URL opener (QDesktopServices), installed by start-up.

namespace zv {
void Install_Desktop_Url_Opener();
}  // namespace zv

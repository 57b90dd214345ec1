// The kernels compiled for the ssse3 instruction set (see kernels/CMakeLists.txt).
#include "kernels/kernel_bodies.h"
#include "kernels/kernel_paths.h"

namespace pelk {

const Kernel_Path Ssse3_Path = {"ssse3",
                                ABlend_Body,
                                LBlend_Body,
                                FlipImageRGB24_Body,
                                Rotate90_Body,
                                deinterlaceFrame2_Body,
                                deinterlaceFrame_Body,
                                linedouble_Body};

}  // namespace pelk

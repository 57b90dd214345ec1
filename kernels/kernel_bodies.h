#pragma once
// The bodies of the kernels. Each path source includes this file once and is compiled for its
// own instruction set, so the same code comes out as baseline, SSSE3 or AVX2 code: plain loops
// are left to the compiler's vectorizer, and where it does poorly (three-byte pixels moved
// across lanes) hand-written vector blocks are compiled in when the instruction set has them.
// Everything in the body files has internal linkage on purpose: an inline function shared
// between the paths could be merged by the linker into the AVX2 copy and then run on a
// processor without AVX2.

#include "kernels/body_cross_fade.h"
#include "kernels/body_line_doubling.h"
#include "kernels/body_luma_key.h"
#include "kernels/body_mirror.h"
#include "kernels/body_turn.h"

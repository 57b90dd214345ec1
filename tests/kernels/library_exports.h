#pragma once
// The built libPelkGraphics.so, opened by its path the way a program opens it, with each export
// typed by the library's own declarations. The path comes from the build (ZV_PELK_LIBRARY).

#include "kernels/pelk_graphics.h"

namespace zv::test {

struct Pelk_Exports {
  decltype(&::ABlend) ABlend;
  decltype(&::BlendVersion) BlendVersion;
  decltype(&::CPU_Speed) CPU_Speed;
  decltype(&::FlipImageRGB24) FlipImageRGB24;
  decltype(&::GetCycleCount) GetCycleCount;
  decltype(&::LBlend) LBlend;
  decltype(&::Rotate90) Rotate90;
  decltype(&::deinterlaceFrame2) deinterlaceFrame2;
  decltype(&::deinterlaceFrame) deinterlaceFrame;
  decltype(&::linedouble) linedouble;
};

// Opened on first use and kept open for the test program's life; an entry that does not
// resolve stays nullptr (the symbol test says which).
const Pelk_Exports& Exports();
// The address of any name in the opened library, nullptr when it does not export it.
void* Library_Symbol(const char* name);

}  // namespace zv::test

/*
 * Opens the library at ZV_PELK_LIBRARY on the first lookup and turns its exported names into typed
 * function pointers. Exports fills its table once, through Library_Symbol, so the table and single
 * lookups share one opened library.
 */
#include "tests/kernels/library_exports.h"

#include "platform/dynlib.h"

namespace zv::test {

namespace {

Dynamic_Library& Library() {
  static Dynamic_Library library = [] {
    Dynamic_Library opened;
    opened.Open(ZV_PELK_LIBRARY);
    return opened;
  }();
  return library;
}

template <class Fn>
void Resolve(Fn& slot, const char* name) {
  // Fn comes from the slot's declared type, and the cast checks nothing, so the name must belong
  // to that slot.
  slot = reinterpret_cast<Fn>(Library_Symbol(name));
}

}  // namespace

void* Library_Symbol(const char* name) { return Library().Symbol(name); }

const Pelk_Exports& Exports() {
  static const Pelk_Exports exports = [] {
    Pelk_Exports e{};
    Resolve(e.ABlend, "ABlend");
    Resolve(e.BlendVersion, "BlendVersion");
    Resolve(e.CPU_Speed, "CPU_Speed");
    Resolve(e.FlipImageRGB24, "FlipImageRGB24");
    Resolve(e.GetCycleCount, "GetCycleCount");
    Resolve(e.LBlend, "LBlend");
    Resolve(e.Rotate90, "Rotate90");
    Resolve(e.deinterlaceFrame2, "deinterlaceFrame2");
    Resolve(e.deinterlaceFrame, "deinterlaceFrame");
    Resolve(e.linedouble, "linedouble");
    return e;
  }();
  return exports;
}

}  // namespace zv::test

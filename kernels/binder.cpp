/*
 * Forwards picture kernel calls to a shared library that is opened at the first call instead of
 * being linked in. Each wrapper asks Bind for its entry's address, casts it to the library's
 * declared type and calls it with the arguments unchanged. The first call of an entry takes the
 * lock, opens the library if needed and stores the address in g_Bound; later calls only read that
 * slot. Changing or resetting the search empties the slots and closes the library, so the next
 * call binds afresh. The lock covers binding but not a running kernel, so the search may be
 * changed only while no kernel runs.
 */
#include "kernels/binder.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "core/trace.h"
#include "kernels/pelk_graphics.h"
#include "platform/dynlib.h"
#include "platform/vb_error.h"

namespace zv {

namespace {

// The values index both g_Bound and kEntry_Names, so a new entry goes before e_Count and its name
// at the same position in the table.
enum Entry : size_t {
  e_ABlend,
  e_LBlend,
  e_FlipImageRGB24,
  e_Rotate90,
  e_deinterlaceFrame2,
  e_deinterlaceFrame,
  e_linedouble,
  e_CPU_Speed,
  e_BlendVersion,
  e_Count
};

// Exported names in the order of Entry: e_Rotate90 is 3, and kEntry_Names[3] is "Rotate90". A
// missing name would still compile, leaving a null pointer at the end.
constexpr std::array<const char*, e_Count> kEntry_Names = {
    "ABlend",           "LBlend",     "FlipImageRGB24", "Rotate90",    "deinterlaceFrame2",
    "deinterlaceFrame", "linedouble", "CPU_Speed",      "BlendVersion"};

// The bound addresses: read without the lock on every call once bound, written under it.
std::array<std::atomic<void*>, e_Count> g_Bound{};

// The lock guards every other member. folder_given tells an empty folder that was set, which skips
// the folder step, from no folder set, which means the program's own.
struct Search {
  std::mutex lock;
  Dynamic_Library library;
  bool folder_given = false;
  std::filesystem::path folder;
  bool system_search = true;
};

Search& The_Search() {
  static Search search;
  return search;
}

// Opens the library when it is not open yet (lock held). A library file in the program's folder
// that does not load is an error of its own: the system's copy is not tried in its place, as a
// program must not quietly run with kernels other than its own.
void Load_Library(Search& s, std::source_location where) {
  if (s.library.Is_Open()) return;
  const std::filesystem::path folder = s.folder_given ? s.folder : Program_Folder();
  if (!folder.empty()) {
    const std::filesystem::path beside = folder / Kernels_Library_File;
    std::error_code ec;
    // With the error_code form, a path that cannot be examined counts as absent instead of
    // throwing, and the search goes on to the system's copy.
    if (std::filesystem::exists(beside, ec)) {
      if (s.library.Open(beside.string())) return;
      Trace("Kernels library failed to load", beside.string(), s.library.Last_Error());
      Raise(vberr::File_Not_Found_Dll,
            Vb_Error_Description(vberr::File_Not_Found_Dll) + ": " + beside.string(), where);
    }
  }
  if (s.system_search && s.library.Open(Kernels_Library_File)) return;
  Trace("Kernels library not found", folder.string(), s.library.Last_Error());
  Raise(vberr::File_Not_Found_Dll,
        Vb_Error_Description(vberr::File_Not_Found_Dll) + ": " + Kernels_Library_File, where);
}

void* Bind(Entry entry, std::source_location where) {
  // Acquire pairs with the release store below.
  void* bound = g_Bound[entry].load(std::memory_order_acquire);
  if (bound != nullptr) return bound;
  Search& s = The_Search();
  std::lock_guard<std::mutex> guard(s.lock);
  // Another thread may have bound the entry while this one waited for the lock. Relaxed order is
  // enough here, as slots are written only under that lock.
  bound = g_Bound[entry].load(std::memory_order_relaxed);
  if (bound != nullptr) return bound;
  Load_Library(s, where);
  bound = s.library.Symbol(kEntry_Names[entry]);
  // The slot stays null and the library stays open, so a later call repeats only the symbol
  // lookup.
  if (bound == nullptr) {
    Trace("Kernels library lacks", kEntry_Names[entry]);
    Raise(vberr::Entry_Point_Not_Found,
          Vb_Error_Description(vberr::Entry_Point_Not_Found) + ": " + kEntry_Names[entry], where);
  }
  g_Bound[entry].store(bound, std::memory_order_release);
  return bound;
}

// The bound entry as the library's own declaration types it.
template <class Fn>
Fn Bound(Entry entry, std::source_location where) {
  return reinterpret_cast<Fn>(Bind(entry, where));
}

// Needs the lock held. The slots are emptied before the library closes, because its addresses are
// invalid from then on.
void Unbind(Search& s) {
  for (auto& slot : g_Bound) slot.store(nullptr, std::memory_order_release);
  s.library.Close();
}

}  // namespace

int16_t ABlend(const uint8_t* first_source, uint8_t* destination, const uint8_t* second_source,
               int32_t width, int32_t height, int32_t alpha, std::source_location where) {
  // The leading :: picks the library's declaration, not this wrapper of the same name; decltype
  // takes only its type and calls nothing.
  return Bound<decltype(&::ABlend)>(e_ABlend, where)(first_source, destination, second_source,
                                                     width, height, alpha);
}

int16_t LBlend(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
               int32_t mode, std::source_location where) {
  return Bound<decltype(&::LBlend)>(e_LBlend, where)(source, destination, width, height, mode);
}

int16_t FlipImageRGB24(uint8_t* picture, int32_t width, int32_t height,
                       std::source_location where) {
  return Bound<decltype(&::FlipImageRGB24)>(e_FlipImageRGB24, where)(picture, width, height);
}

int16_t Rotate90(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                 int32_t flag, std::source_location where) {
  return Bound<decltype(&::Rotate90)>(e_Rotate90, where)(source, destination, width, height, flag);
}

int16_t deinterlaceFrame2(const uint8_t* source, uint8_t* destination, int16_t width, int16_t lines,
                          int16_t field, std::source_location where) {
  return Bound<decltype(&::deinterlaceFrame2)>(e_deinterlaceFrame2, where)(source, destination,
                                                                           width, lines, field);
}

int16_t deinterlaceFrame(uint8_t* picture, void* ignored, int32_t width, int32_t pairs,
                         int32_t field, std::source_location where) {
  return Bound<decltype(&::deinterlaceFrame)>(e_deinterlaceFrame, where)(picture, ignored, width,
                                                                         pairs, field);
}

int16_t linedouble(uint8_t* picture, int32_t width, int32_t lines, std::source_location where) {
  return Bound<decltype(&::linedouble)>(e_linedouble, where)(picture, width, lines);
}

float CPU_Speed(std::source_location where) {
  return Bound<decltype(&::CPU_Speed)>(e_CPU_Speed, where)();
}

std::string BlendVersion(std::source_location where) {
  char* block = Bound<decltype(&::BlendVersion)>(e_BlendVersion, where)();
  if (block == nullptr) Raise(vberr::Out_Of_Memory, {}, where);
  // The text is copied before the block is released, since the library hands over ownership of it.
  std::string text(block);
  std::free(block);
  return text;
}

void Set_Kernels_Search(const std::filesystem::path& folder, bool system_search) {
  Search& s = The_Search();
  std::lock_guard<std::mutex> guard(s.lock);
  Unbind(s);
  s.folder_given = true;
  s.folder = folder;
  s.system_search = system_search;
}

void Reset_Kernels_Binding() {
  Search& s = The_Search();
  std::lock_guard<std::mutex> guard(s.lock);
  Unbind(s);
  s.folder_given = false;
  s.folder.clear();
  s.system_search = true;
}

}  // namespace zv

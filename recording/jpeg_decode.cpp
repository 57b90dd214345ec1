#include "recording/jpeg_decode.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>

#include "recording/cdibsection.h"

namespace zv {

Jpeg_Decoder::~Jpeg_Decoder() {
  if (handle_) tjDestroy(handle_);
}

const char* Jpeg_Decoder::Last_Error() const {
  return last_error_[0] ? last_error_ : tjGetErrorStr2(handle_);
}

Jpeg_Decode Jpeg_Decoder::Failed(Jpeg_Decode how) {
  std::snprintf(last_error_, sizeof last_error_, "%s", tjGetErrorStr2(handle_));
  tjDestroy(handle_);
  handle_ = nullptr;
  return how;
}

Jpeg_Decode Jpeg_Decoder::Load_JPG_From_Buffer(cDIBSection& surface, const uint8_t* jpeg,
                                               int32_t length, int32_t max_width,
                                               int32_t max_height) {
  if (!handle_) {
    handle_ = tjInitDecompress();
    if (!handle_) {
      std::snprintf(last_error_, sizeof last_error_, "%s", tjGetErrorStr2(nullptr));
      return Jpeg_Decode::Library_Failed;
    }
    last_error_[0] = '\0';
  }
  if (!jpeg || length < 1) return Jpeg_Decode::Stream_Unreadable;
  const auto size = static_cast<unsigned long>(length);
  int width = 0, height = 0, subsampling = 0, colour_space = 0;
  if (tjDecompressHeader3(handle_, jpeg, size, &width, &height, &subsampling, &colour_space) != 0) {
    return Failed(Jpeg_Decode::Stream_Unreadable);
  }
  if (width < 1 || height < 1 || width > std::min(max_width, Max_Decoded_Side) ||
      height > std::min(max_height, Max_Decoded_Side)) {
    return Jpeg_Decode::Surface_Failed;
  }
  // A surface of the right size is kept: re-creating it for every frame would allocate and
  // clear a whole picture per frame for nothing.
  if (surface.Width() != width || surface.Height() != height || !surface.DIBSectionBitsPtr()) {
    if (!surface.Create(width, height)) return Jpeg_Decode::Surface_Failed;
  }
  // One channel (grey) or three, the library turns either into the surface's blue, green, red.
  // A stream the library only warns about (cut short, damaged data) counts as not decoded: its
  // picture is partly made up.
  if (tjDecompress2(handle_, jpeg, size, surface.DIBSectionBitsPtr(), width,
                    surface.BytesPerScanLine(), height, TJPF_BGR, TJFLAG_BOTTOMUP) != 0) {
    return Failed(Jpeg_Decode::Decode_Failed);
  }
  return Jpeg_Decode::OK;
}

}  // namespace zv

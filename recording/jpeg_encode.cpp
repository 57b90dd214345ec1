#include "recording/jpeg_encode.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cdibsection.h"

namespace zv {

namespace {

// One compressor and one output buffer per thread, made on first use and kept: the capture
// side encodes every frame of a recording, and neither should be set up again per frame.
// libturbojpeg grows the buffer itself; the JPEG is copied into the caller's buffer only after
// its size is known, so a caller's fixed-capacity buffer is never written past its end.
class Encoder_State {
 public:
  ~Encoder_State() {
    if (buffer_) tjFree(buffer_);
    if (handle_) tjDestroy(handle_);
  }

  tjhandle Handle() {
    if (!handle_) {
      handle_ = tjInitCompress();
      if (!handle_) {
        Raise(JPEG_Library_Error,
              std::string("Failed to initialise the IJL library: ") + tjGetErrorStr2(nullptr));
      }
    }
    return handle_;
  }

  // Encodes into the kept buffer; returns the JPEG's byte count.
  unsigned long Encode(const Bgr_Picture& picture, int16_t quality) {
    if (!picture.bits || picture.width <= 0 || picture.height <= 0 ||
        picture.stride < 3 * picture.width) {
      Raise(JPEG_Library_Error, "Failed to save to JPG -1");
    }
    tjhandle handle = Handle();
    const int q = std::clamp<int>(quality, JPEG_Quality_Min, JPEG_Quality_Max);
    unsigned long size = buffer_size_;
    // 4:2:2 keeps the chroma of every line its own: an interlaced frame holds two moments,
    // and vertical chroma sharing would bleed a boat's colour from one field into the other.
    const int rc = tjCompress2(handle, picture.bits, picture.width, picture.stride, picture.height,
                               TJPF_BGR, &buffer_, &size, TJSAMP_422, q, TJFLAG_BOTTOMUP);
    if (buffer_) buffer_size_ = std::max(buffer_size_, size);
    if (rc != 0) {
      Raise(JPEG_Library_Error, std::string("Failed to save to JPG ") + std::to_string(rc) + " " +
                                    tjGetErrorStr2(handle));
    }
    return size;
  }

  const uint8_t* Bytes() const { return buffer_; }

 private:
  tjhandle handle_ = nullptr;
  unsigned char* buffer_ = nullptr;
  unsigned long buffer_size_ = 0;
};

Encoder_State& State() {
  thread_local Encoder_State state;
  return state;
}

}  // namespace

bool Save_JPG_To_Buffer(const Bgr_Picture& picture, uint8_t* buffer, int32_t& size,
                        int16_t quality) {
  Encoder_State& state = State();
  const unsigned long made = state.Encode(picture, quality);
  if (!buffer || size < 0 || made > static_cast<unsigned long>(size)) {
    // The vendor library failed the same way when its output buffer was too small.
    Raise(JPEG_Library_Error, "Failed to save to JPG -1");
  }
  std::memcpy(buffer, state.Bytes(), made);
  size = static_cast<int32_t>(made);
  return true;
}

bool Save_JPG_To_Buffer(const cDIBSection& surface, uint8_t* buffer, int32_t& size,
                        int16_t quality) {
  const Bgr_Picture picture{surface.DIBSectionBitsPtr(), surface.Width(), surface.Height(),
                            surface.BytesPerScanLine()};
  return Save_JPG_To_Buffer(picture, buffer, size, quality);
}

std::vector<uint8_t> Encode_JPEG(const Bgr_Picture& picture, int16_t quality) {
  Encoder_State& state = State();
  const unsigned long made = state.Encode(picture, quality);
  return std::vector<uint8_t>(state.Bytes(), state.Bytes() + made);
}

int16_t Lowered_JPEG_Quality(int16_t quality) { return CInt(quality * 0.85); }

}  // namespace zv

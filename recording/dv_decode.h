#pragma once
// The DV decoding layer: one DV25 frame (144000 bytes of 625-line or 120000 bytes of 525-line
// material) decoded into a frame surface, bottom row first as the surfaces keep their rows, in
// blue-green-red order. libavcodec's dvvideo decoder does the decoding; this layer owns it,
// converts its YUV planes and keeps nothing else.
//
// A frame the decoder refuses (or bytes that are not DV) leaves the surface as it was and gives
// false; the decoder is never handed more bytes than the caller says it has.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "recording/jpeg_encode.h"

namespace zv {

class cDIBSection;

// One DV25 frame made from a picture in the surface layout: 720 x 576 gives a 625-line frame
// (144000 bytes, 4:2:0), 720 x 480 a 525-line one (120000 bytes, 4:1:1). Empty for another size
// or when the encoder refuses. The program carries no DV frame of its own; where it needs one it
// makes it with this.
std::vector<uint8_t> DV_Encode_Frame(const Bgr_Picture& picture);

class DV_Decoder {
 public:
  DV_Decoder();
  ~DV_Decoder();
  DV_Decoder(const DV_Decoder&) = delete;
  DV_Decoder& operator=(const DV_Decoder&) = delete;

  // Decodes the frame into the surface, re-creating the surface when its size differs from the
  // frame's (720 x 576 or 720 x 480).
  bool Decode(const uint8_t* frame, size_t length, cDIBSection& surface);
  // Decodes taken so far (the drawing decodes a frame once however many fields it draws).
  int64_t Decodes() const { return decodes_; }

 private:
  struct Codec;
  std::unique_ptr<Codec> codec_;
  int64_t decodes_ = 0;
};

}  // namespace zv

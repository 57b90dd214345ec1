#pragma once
// The DV decoding layer: one DV25 frame (144000 bytes of 625-line or 120000 bytes of 525-line
// material) decoded into a frame surface, bottom row first as the surfaces keep their rows, in
// blue-green-red order. libavcodec's dvvideo decoder does the decoding; this layer owns it,
// converts its YUV planes and keeps nothing else.
//
// A frame the decoder refuses or reports an error for, a DV25-sized frame whose DIF blocks are
// not in their places (shifted or garbage bytes), or bytes that are not DV leave the surface as
// it was and give false; the decoder is never handed more bytes than the caller says it has.

#include <cstddef>
#include <cstdint>
#include <functional>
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

  // Told of each band of rows [first, end) of the surface, counted in memory order (row 0 is
  // the bottom of the picture), as soon as the band holds its pixels.
  using Rows_Done = std::function<void(int32_t first, int32_t end)>;
  static constexpr int32_t Band_Rows = 32;

  // Decodes the frame into the surface, re-creating the surface when its size differs from the
  // frame's (720 x 576 or 720 x 480). The surface is filled a band of rows at a time, from the
  // bottom; rows_done, when given, hears of each band in turn.
  bool Decode(const uint8_t* frame, size_t length, cDIBSection& surface,
              const Rows_Done& rows_done = {});
  // Decodes taken so far (the drawing decodes a frame once however many fields it draws).
  int64_t Decodes() const { return decodes_; }

 private:
  struct Codec;
  std::unique_ptr<Codec> codec_;
  int64_t decodes_ = 0;
};

}  // namespace zv

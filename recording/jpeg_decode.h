#pragma once
// Decoding a frame's JPEG stream (the module mIntelJPEGLibrary's Load_JPG_From_Buffer), on
// libturbojpeg: straight from the stream in memory into a frame surface, 24 bits blue-green-red,
// bottom row first, each row the surface's own stride. The surface takes the JPEG's own size.
//
// One decoder is kept per recording handler and used for every frame, so nothing of the library
// is set up again per frame; a surface that already has the JPEG's size is decoded into as it is.

#include <cstdint>

namespace zv {

class cDIBSection;

// The longest frame side decoded. A stream that claims more is damaged (no camera of this
// program delivers it), and is not given a surface of that size.
inline constexpr int32_t Max_Decoded_Side = 8192;

enum class Jpeg_Decode {
  OK,
  Library_Failed,     // the decoder could not be set up
  Stream_Unreadable,  // the stream's header could not be read
  Surface_Failed,     // no surface of the JPEG's size could be made
  Decode_Failed,      // the picture itself could not be decoded whole
};

class Jpeg_Decoder {
 public:
  Jpeg_Decoder() = default;
  ~Jpeg_Decoder();
  Jpeg_Decoder(const Jpeg_Decoder&) = delete;
  Jpeg_Decoder& operator=(const Jpeg_Decoder&) = delete;

  // Decodes the length bytes at jpeg into the surface, re-created at the JPEG's size when it
  // has another size or no pixel memory. Nothing beyond length bytes is read. A JPEG that claims
  // a side longer than max_width or max_height is damaged: Surface_Failed, the surface as it was.
  Jpeg_Decode Load_JPG_From_Buffer(cDIBSection& surface, const uint8_t* jpeg, int32_t length,
                                   int32_t max_width = Max_Decoded_Side,
                                   int32_t max_height = Max_Decoded_Side);
  // The library's text for the last failure.
  const char* Last_Error() const;

 private:
  // After a failed header read or decode the library can leave its decompressor in a state in
  // which it refuses every later stream: the decompressor is dropped (its failure text kept)
  // and the next frame gets a fresh one.
  Jpeg_Decode Failed(Jpeg_Decode how);

  void* handle_ = nullptr;
  char last_error_[200] = {};
};

}  // namespace zv

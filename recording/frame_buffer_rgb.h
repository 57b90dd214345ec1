#pragma once
// CVideobuff_RGB: one captured, uncompressed RGB frame with the 44-byte fixed part of a .qv3
// frame slot kept in front of its pixels, so a captured frame already carries its slot header
// and header plus pixels can be handed on as one block. g_Video_Buffers is the program-wide
// collection of captured frames that the capture-side writer compresses from.

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

namespace zv {

inline constexpr int32_t RGB_Slot_Header_Bytes = 44;

class CVideobuff_RGB {
 public:
  // The slot header starts as "RGBS", header length 44, "RGBE", every other byte 0.
  CVideobuff_RGB();

  // Allocates a pixel array of `length` bytes (zeroed; the old pixels are dropped, the slot
  // header kept). A length below 1 raises error 9, as an empty array bound did.
  void RGB_Length(int32_t length);
  int32_t RGB_Length() const { return length_; }
  void Direct_Compress(int16_t on) { direct_compress_ = on; }

  // Address of pixel 0; error 9 while no pixel array has been allocated.
  uint8_t* RGB_Buffer_Address();
  uint8_t* Video_Adress() { return RGB_Buffer_Address(); }
  const uint8_t* Video_Adress() const;

  // Copies RGB_Length bytes from the address and clears the slot header's flag.
  void FillData_RGB(const uint8_t* inbuff_addr);
  // Sets every pixel byte to 23.
  void FillBuffer();
  bool Buffer_valid() const { return false; }
  void ID(int16_t id) { id_ = id; }
  int16_t ID() const { return id_; }
  void GetData(uint8_t*) {}

  // Capture time (slot offset 8), local time of day (16) and capture delta (12).
  void PutTimestamp(int32_t Tstamp, int32_t Time_Local, int32_t Delta);
  int32_t Get_Timestamp() const { return Capture_Mill(); }
  int32_t Capture_Mill() const;
  int32_t Capture_Local() const;
  int32_t Capture_Delta() const;
  void model_Frame(int32_t frame) { model_frame_ = frame; }
  int32_t Get_model_frame() const { return model_frame_; }

  // The slot header's first byte ("RGBS"); the pixels follow it directly.
  const uint8_t* RGB_Sample_Address() const { return block_.data(); }
  // 44 + RGB_Length: header and pixels as one block. Error 9 while no pixel array exists.
  int32_t RGB_Sample_Len() const;
  void Draw_Frame(QWidget*) {}

 private:
  int16_t direct_compress_ = 0;
  int32_t length_ = 0;
  int16_t id_ = 0;
  int32_t model_frame_ = 0;
  // Slot header, then the pixels once RGB_Length has been set.
  std::vector<uint8_t> block_;
};

// A collection of captured frames as the writer reads it: items numbered from 1.
class Video_Buffer_Collection {
 public:
  void Add(std::unique_ptr<CVideobuff_RGB> frame) { items_.push_back(std::move(frame)); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // Item `index` (1-based); error 9 for an index outside 1 to Count.
  CVideobuff_RGB& Item(int32_t index);
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<CVideobuff_RGB>> items_;
};

// The frames captured for the recording being written. Nothing in the viewer fills it; the
// demo recording maker and the tests do.
inline Video_Buffer_Collection g_Video_Buffers;

}  // namespace zv

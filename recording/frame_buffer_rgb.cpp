/*
 * Keeps slot header and pixels in one vector, so the pixels start at byte 44 and both can be
 * passed on together. RGB_Length must be called before the pixel methods, which otherwise raise
 * error 9.
 */
#include "recording/frame_buffer_rgb.h"

#include <algorithm>
#include <cstring>

#include "platform/vb_error.h"
#include "recording/le_bytes.h"

namespace zv {

CVideobuff_RGB::CVideobuff_RGB() : block_(RGB_Slot_Header_Bytes, 0) {
  std::memcpy(block_.data(), "RGBS", 4);
  // The bytes after this one are zero, so a little-endian read also gives 44.
  block_[4] = RGB_Slot_Header_Bytes;
  std::memcpy(block_.data() + 40, "RGBE", 4);
}

void CVideobuff_RGB::RGB_Length(int32_t length) {
  if (length < 1) Raise(vberr::Subscript_Out_Of_Range);
  // Shrinking to the header first drops the old pixels before the new ones are allocated, and
  // makes the second resize zero every pixel. Pixel addresses taken earlier become invalid.
  block_.resize(RGB_Slot_Header_Bytes);
  block_.shrink_to_fit();
  block_.resize(RGB_Slot_Header_Bytes + static_cast<size_t>(length), 0);
  length_ = length;
}

uint8_t* CVideobuff_RGB::RGB_Buffer_Address() {
  if (length_ < 1) Raise(vberr::Subscript_Out_Of_Range);
  return block_.data() + RGB_Slot_Header_Bytes;
}

const uint8_t* CVideobuff_RGB::Video_Adress() const {
  if (length_ < 1) Raise(vberr::Subscript_Out_Of_Range);
  return block_.data() + RGB_Slot_Header_Bytes;
}

void CVideobuff_RGB::FillData_RGB(const uint8_t* inbuff_addr) {
  std::memcpy(RGB_Buffer_Address(), inbuff_addr, static_cast<size_t>(length_));
  block_[6] = 0;
  block_[7] = 0;
}

void CVideobuff_RGB::FillBuffer() {
  uint8_t* pixels = RGB_Buffer_Address();
  std::fill(pixels, pixels + length_, uint8_t{23});
}

void CVideobuff_RGB::PutTimestamp(int32_t Tstamp, int32_t Time_Local, int32_t Delta) {
  Put_I32(block_.data() + 8, Tstamp);
  // The slot order differs from the argument order: delta lies at 12, before local time at 16.
  Put_I32(block_.data() + 16, Time_Local);
  Put_I32(block_.data() + 12, Delta);
}

int32_t CVideobuff_RGB::Capture_Mill() const { return Get_I32(block_.data() + 8); }
int32_t CVideobuff_RGB::Capture_Local() const { return Get_I32(block_.data() + 16); }
int32_t CVideobuff_RGB::Capture_Delta() const { return Get_I32(block_.data() + 12); }

int32_t CVideobuff_RGB::RGB_Sample_Len() const {
  if (length_ < 1) Raise(vberr::Subscript_Out_Of_Range);
  // Tested before adding, as the sum would overflow above 2147483603.
  if (length_ > INT32_MAX - RGB_Slot_Header_Bytes) Raise(vberr::Overflow);
  return length_ + RGB_Slot_Header_Bytes;
}

CVideobuff_RGB& Video_Buffer_Collection::Item(int32_t index) {
  if (index < 1 || index > Count()) Raise(vberr::Subscript_Out_Of_Range);
  return *items_[static_cast<size_t>(index - 1)];
}

}  // namespace zv

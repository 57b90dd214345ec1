/*
 * Copies whole 144000-byte frames in and out of the object's own array, so both addresses must
 * cover a full frame.
 */
#include "recording/frame_buffer_dv.h"

#include <cstring>

#include "core/globals.h"

namespace zv {

void CVideobuff::FillData(const uint8_t* inbuff_addr) {
  std::memcpy(data_.data(), inbuff_addr, data_.size());
  if (!g_Compiled && data_[0] != 31) g_Error_Seen = true;
}

void CVideobuff::FillBuffer() { data_.fill(23); }

void CVideobuff::GetData(uint8_t* outbuff_addr) const {
  std::memcpy(outbuff_addr, data_.data(), data_.size());
}

}  // namespace zv

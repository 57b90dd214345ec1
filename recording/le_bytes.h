#pragma once
// Little-endian integers in the byte records of the recording files, read and written byte by
// byte so neither alignment nor the machine's own order matters.

#include <cstdint>

namespace zv {

inline int16_t Get_I16(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}
inline uint32_t Get_U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline int32_t Get_I32(const uint8_t* p) { return static_cast<int32_t>(Get_U32(p)); }
inline void Put_I16(uint8_t* p, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  p[0] = static_cast<uint8_t>(u);
  p[1] = static_cast<uint8_t>(u >> 8);
}
inline void Put_U32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void Put_I32(uint8_t* p, int32_t v) { Put_U32(p, static_cast<uint32_t>(v)); }

}  // namespace zv

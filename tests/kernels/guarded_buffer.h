#pragma once
// A picture buffer with guard bytes before and after it, so that a kernel writing outside the
// picture changes bytes the test can see. Under the sanitizer build the whole allocation is
// exactly guards plus picture, so a read beyond the guards is reported as well.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace zv::test {

class Guarded_Buffer {
 public:
  static constexpr size_t kGuard = 64;
  static constexpr uint8_t kGuard_Byte = 0xA5;

  explicit Guarded_Buffer(size_t size, uint8_t fill = 0) : bytes_(size + 2 * kGuard, fill) {
    std::fill_n(bytes_.begin(), kGuard, kGuard_Byte);
    std::fill_n(bytes_.rbegin(), kGuard, kGuard_Byte);
  }

  uint8_t* data() { return bytes_.data() + kGuard; }
  const uint8_t* data() const { return bytes_.data() + kGuard; }
  size_t size() const { return bytes_.size() - 2 * kGuard; }
  uint8_t& operator[](size_t i) { return data()[i]; }
  uint8_t operator[](size_t i) const { return data()[i]; }

  // Every byte, guards included: two buffers compared this way differ where a write strayed.
  const std::vector<uint8_t>& all() const { return bytes_; }

  bool Guards_Intact() const {
    for (size_t i = 0; i < kGuard; ++i) {
      if (bytes_[i] != kGuard_Byte || bytes_[bytes_.size() - 1 - i] != kGuard_Byte) return false;
    }
    return true;
  }

  void Randomize(std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    for (size_t i = 0; i < size(); ++i) data()[i] = static_cast<uint8_t>(byte(random));
  }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace zv::test

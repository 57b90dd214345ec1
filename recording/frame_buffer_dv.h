#pragma once
// CVideobuff: one captured PAL DV frame of 144000 bytes with the identifier, time stamp and
// model frame number its owner gives it. A container of the capture program of the same
// family; the viewer itself never makes one.

#include <array>
#include <cstdint>

namespace zv {

inline constexpr int32_t DV_Frame_Bytes = 144000;

class CVideobuff {
 public:
  // Copies one frame from the address. With error trapping off, a frame that does not start
  // with a DV DIF header block (first byte 0x1F) marks the run as having seen an error.
  void FillData(const uint8_t* inbuff_addr);
  // Fills the frame with the byte 23, which no DV frame starts with.
  void FillBuffer();
  bool Buffer_valid() const { return data_[0] == 31; }
  void ID(int16_t id) { id_ = id; }
  int16_t ID() const { return id_; }
  // Copies the frame to the address; the caller gives room for 144000 bytes.
  void GetData(uint8_t* outbuff_addr) const;
  uint8_t* GetVideoAdress() { return data_.data(); }
  void PutTimestamp(int32_t Tstamp) { timestamp_ = Tstamp; }
  int32_t Get_Timestamp() const { return timestamp_; }
  void model_Frame(int32_t frame) { model_frame_ = frame; }
  int32_t Get_model_frame() const { return model_frame_; }

 private:
  std::array<uint8_t, DV_Frame_Bytes> data_{};
  int16_t id_ = 0;
  int32_t timestamp_ = 0;
  int32_t model_frame_ = 0;
};

}  // namespace zv

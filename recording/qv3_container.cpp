/*
 * Converts the header record and the frame slots of a qv3 file between bytes and structures, and
 * moves them through a descriptor that the caller keeps open. The header record lies at offset 0
 * and is built in memory before it is written. A slot is read in two stages: its head gives the
 * checked area size, and the area read then relies on that size. Slot positions count from 1, file
 * offsets from 0, so each reader subtracts one. Nothing is kept between calls.
 */
#include "recording/qv3_container.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/vb_error.h"
#include "recording/file_io.h"
#include "recording/le_bytes.h"

namespace zv {

namespace {

std::array<char, 4> Get_Marker(const uint8_t* p) {
  return {static_cast<char>(p[0]), static_cast<char>(p[1]), static_cast<char>(p[2]),
          static_cast<char>(p[3])};
}

}  // namespace

// Text that fills the area exactly is accepted. Shorter text is followed by zeros, since the
// record starts out zeroed.
std::vector<uint8_t> Build_QV3_Header_Record(std::string_view xml_ansi) {
  if (xml_ansi.size() > static_cast<size_t>(qv3::XML_Area_Size)) {
    Raise(vberr::Subscript_Out_Of_Range, "The header text of " + std::to_string(xml_ansi.size()) +
                                             " bytes does not fit the header area of " +
                                             std::to_string(qv3::XML_Area_Size) + " bytes");
  }
  std::vector<uint8_t> record(qv3::Header_Record_Size, 0);
  std::memcpy(record.data(), "QVK3", 4);
  Put_I32(record.data() + qv3::Header_Length_Offset, qv3::Header_Record_Size);
  Put_I32(record.data() + qv3::XML_Length_Offset, static_cast<int32_t>(xml_ansi.size()));
  std::memcpy(record.data() + qv3::XML_Area_Offset, xml_ansi.data(), xml_ansi.size());
  std::memcpy(record.data() + qv3::End_Marker_Offset, "QVKX", 4);
  return record;
}

void Write_QV3_Header_Record(int fd, const std::vector<uint8_t>& record) {
  // One write, then the disk: a time taken a moment before a crash is in the file.
  Pwrite_Full(fd, record.data(), record.size(), 0);
  Fsync_File(fd);
}

// The strict form: a header without text is an error here, while Read_QV3_Header_Fields returns it
// with empty xml. Both hand back the two markers as read, without comparing them.
QV3_Header_Fields Read_QV3_Header_Record(int fd) {
  QV3_Header_Fields fields = Read_QV3_Header_Fields(fd);
  if (fields.xml_length <= 0) Raise(vberr::Subscript_Out_Of_Range);
  return fields;
}

QV3_Header_Fields Read_QV3_Header_Fields(int fd) {
  std::vector<uint8_t> record(qv3::Header_Record_Size, 0);
  // The count read is not checked: in a file shorter than the record the missing fields stay 0,
  // which ends in the return for an empty text below.
  Pread_Full(fd, record.data(), record.size(), 0);
  QV3_Header_Fields fields;
  fields.magic.assign(reinterpret_cast<const char*>(record.data()), 4);
  fields.header_length = Get_I32(record.data() + qv3::Header_Length_Offset);
  fields.xml_length = Get_I32(record.data() + qv3::XML_Length_Offset);
  fields.end_marker.assign(reinterpret_cast<const char*>(record.data() + qv3::End_Marker_Offset),
                           4);
  if (fields.xml_length <= 0) return fields;
  // The stored length is held to the area, so a larger one cannot lead past it into the end
  // marker.
  const auto n = static_cast<size_t>(std::min(fields.xml_length, qv3::XML_Area_Size));
  const auto* area = reinterpret_cast<const char*>(record.data() + qv3::XML_Area_Offset);
  // The text ends at the first zero byte even within the stored length: length 500 with a zero at
  // index 120 gives 120 characters.
  fields.xml.assign(area, strnlen(area, n));
  return fields;
}

// Frame 1 starts at slot_base itself: base 1001, slots of 5000 and frame 3 give 1001 + 2 * 5000 =
// 11001. The sum is made in 64 bits so that an overflow is seen instead of wrapping. frame_Num is
// not checked.
int32_t Slot_Position(int32_t slot_base, int32_t frame_Num, int32_t sample_size) {
  const int64_t position = int64_t{slot_base} + (int64_t{frame_Num} - 1) * sample_size;
  if (position > std::numeric_limits<int32_t>::max() ||
      position < std::numeric_limits<int32_t>::min()) {
    Raise(vberr::Overflow);
  }
  return static_cast<int32_t>(position);
}

// Needs 44 readable bytes at p. The offsets must stay the same as in Encode_RGB_Sample; the area
// descriptor, from byte 44 on, is left to Take_Slot_Head.
void Decode_Slot_Fixed_Part(const uint8_t* p, RGB_Sample& s) {
  s.Start_Marker = Get_Marker(p);
  s.Header_Length = Get_I16(p + 4);
  s.Flag = Get_I16(p + 6);
  s.Capture_Mill = Get_I32(p + 8);
  s.Capture_Delta = Get_I32(p + 12);
  s.Capture_Local = Get_I32(p + 16);
  s.Reserved = Get_I32(p + 20);
  s.JPEG_Quality = Get_I32(p + 24);
  s.Capture_X = Get_I16(p + 28);
  s.Capture_Y = Get_I16(p + 30);
  s.JPEG_Size = Get_I32(p + 32);
  s.Capture_Events = Get_I32(p + 36);
  s.Fixed_End_Marker = Get_Marker(p + 40);
}

// The length of the result follows Area.size(), but Area_Size is written as it stands, so the
// caller must keep the two equal for the slot to read back.
std::vector<uint8_t> Encode_RGB_Sample(const RGB_Sample& s) {
  std::vector<uint8_t> out(qv3::Slot_Overhead + s.Area.size(), 0);
  uint8_t* p = out.data();
  std::memcpy(p, s.Start_Marker.data(), 4);
  Put_I16(p + 4, s.Header_Length);
  Put_I16(p + 6, s.Flag);
  Put_I32(p + 8, s.Capture_Mill);
  Put_I32(p + 12, s.Capture_Delta);
  Put_I32(p + 16, s.Capture_Local);
  Put_I32(p + 20, s.Reserved);
  Put_I32(p + 24, s.JPEG_Quality);
  Put_I16(p + 28, s.Capture_X);
  Put_I16(p + 30, s.Capture_Y);
  Put_I32(p + 32, s.JPEG_Size);
  Put_I32(p + 36, s.Capture_Events);
  std::memcpy(p + 40, s.Fixed_End_Marker.data(), 4);
  Put_I16(p + 44, s.Area_Dimensions);
  Put_I32(p + 46, s.Area_Size);
  Put_I32(p + 50, s.Area_Lower_Bound);
  if (!s.Area.empty()) std::memcpy(p + qv3::Slot_Area_Offset, s.Area.data(), s.Area.size());
  // The end marker directly follows the area, wherever that ends, and Read_RGB_Sample_Area looks
  // for it there.
  std::memcpy(p + qv3::Slot_Area_Offset + s.Area.size(), s.End_Marker.data(), 4);
  return out;
}

namespace {

// The fixed part and descriptor of a slot into the record; the area emptied. False for a
// descriptor that does not describe a one-dimensional area from element 1 within the slot: the
// record then keeps the fixed part's capture fields, which do not depend on it, and an area of
// size 0.
bool Take_Slot_Head(const uint8_t* head, int32_t sample_size, RGB_Sample& sample) {
  const int16_t dimensions = Get_I16(head + 44);
  const int32_t area_size = Get_I32(head + 46);
  const int32_t lower_bound = Get_I32(head + 50);
  // The callers have already refused a sample_size below the overhead, so the subtraction cannot
  // go negative.
  const bool described = dimensions == 1 && lower_bound == 1 && area_size >= 0 &&
                         area_size <= sample_size - qv3::Slot_Overhead;
  Decode_Slot_Fixed_Part(head, sample);
  sample.Area_Dimensions = dimensions;
  sample.Area_Size = described ? area_size : 0;
  sample.Area_Lower_Bound = lower_bound;
  // The record may still hold an earlier slot; its area and end marker must not pass for this
  // one's.
  sample.Area.clear();
  sample.End_Marker = {0, 0, 0, 0};
  return described;
}

}  // namespace

// Raises for a damaged descriptor, where Read_RGB_Sample_Head returns Damaged; by then the fixed
// fields are already in the record.
Slot_Read Read_RGB_Sample_Record(int fd, int64_t position, int32_t sample_size,
                                 RGB_Sample& sample) {
  if (sample_size < qv3::Slot_Overhead || position < 1) Raise(vberr::Subscript_Out_Of_Range);
  const int64_t offset = position - 1;
  uint8_t head[qv3::Slot_Area_Offset];
  if (Pread_Full(fd, head, sizeof head, offset) < sizeof head) return Slot_Read::Beyond_End;
  // The slot must lie wholly in the file before its area is sized from it.
  uint8_t last = 0;
  // Reading the slot's last byte shows that the file reaches that far: position 1001 with slots of
  // 5000 tests offset 5999.
  if (Pread_Full(fd, &last, 1, offset + sample_size - 1) < 1) return Slot_Read::Beyond_End;
  if (!Take_Slot_Head(head, sample_size, sample)) Raise(vberr::Subscript_Out_Of_Range);
  Read_RGB_Sample_Area(fd, position, sample);
  return Slot_Read::OK;
}

// Leaves the area empty; Read_RGB_Sample_Area can fill it later from the same position and record.
Slot_Read Read_RGB_Sample_Head(int fd, int64_t position, int32_t sample_size, int64_t file_length,
                               RGB_Sample& sample) {
  if (sample_size < qv3::Slot_Overhead || position < 1) Raise(vberr::Subscript_Out_Of_Range);
  const int64_t offset = position - 1;
  // A slot that ends exactly at the end of the file still counts as inside.
  if (offset + sample_size > file_length) return Slot_Read::Beyond_End;
  uint8_t head[qv3::Slot_Area_Offset];
  if (Pread_Full(fd, head, sizeof head, offset) < sizeof head) return Slot_Read::Beyond_End;
  return Take_Slot_Head(head, sample_size, sample) ? Slot_Read::OK : Slot_Read::Damaged;
}

// Relies on an Area_Size already checked by one of the two readers above. False means that the
// area or the end marker was cut short.
bool Read_RGB_Sample_Area(int fd, int64_t position, RGB_Sample& sample) {
  const int64_t offset = position - 1;
  const auto area_size = static_cast<size_t>(std::max(sample.Area_Size, 0));
  sample.Area.resize(area_size);
  bool whole = true;
  if (area_size > 0) {
    whole =
        Pread_Full(fd, sample.Area.data(), area_size, offset + qv3::Slot_Area_Offset) == area_size;
  }
  uint8_t end_marker[4] = {0, 0, 0, 0};
  // The read stands before the && so that the marker is fetched even after a short area.
  whole = Pread_Full(fd, end_marker, sizeof end_marker,
                     offset + qv3::Slot_Area_Offset + static_cast<int64_t>(area_size)) ==
              sizeof end_marker &&
          whole;
  sample.End_Marker = Get_Marker(end_marker);
  return whole;
}

}  // namespace zv

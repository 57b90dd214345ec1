#pragma once
// The .qv3 recording file: one 32016-byte header record, then one fixed-size slot per frame; no
// index, no trailer. All integers little-endian; offsets 0-based. The program's own file
// positions count from 1 (position = offset + 1), as the handler's did.
//
// Header record:
//   0  "QVK3"        4  header length (32016)     8  XML length n
//   12 XML area, 32000 bytes: the header text (Windows-1252), zeros after it
//   32012 "QVKX"
//
// Slot k (1, 2, ...) at offset 32016 + (k - 1) x S, S = D + 58:
//   0 "RGBS"  4 slot header length (16-bit, 44)  6 flag (16-bit)  8 capture time
//   12 capture delta  16 local time of day  20 reserved  24 JPEG quality
//   28 Capture_X (16-bit)  30 Capture_Y (16-bit)  32 JPEG byte count L  36 capture event counter
//   40 "RGBE"  44 area dimensions (16-bit, 1)  46 area size D  50 area lower bound (1)
//   54 area, D bytes: the JPEG stream in its first L bytes (or raw pixels)  54 + D "RGBF"
//
// Every length read from a file is checked before it sizes a read or an allocation.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

namespace qv3 {
inline constexpr int32_t Header_Record_Size = 32016;
inline constexpr int32_t Header_Length_Offset = 4;
inline constexpr int32_t XML_Length_Offset = 8;
inline constexpr int32_t XML_Area_Offset = 12;
inline constexpr int32_t XML_Area_Size = 32000;
inline constexpr int32_t End_Marker_Offset = 32012;
// File position (1-based) of slot 1.
inline constexpr int32_t Slot_Base_Position = Header_Record_Size + 1;

inline constexpr int32_t Slot_Fixed_Size = 44;
inline constexpr int32_t Slot_Area_Offset = 54;
// S - D: fixed part, area descriptor and end marker.
inline constexpr int32_t Slot_Overhead = 58;
}  // namespace qv3

// The header record's fields as read. xml holds the text's bytes (Windows-1252) up to the first
// zero byte within the XML length.
struct QV3_Header_Fields {
  std::string magic;
  int32_t header_length = 0;
  int32_t xml_length = 0;
  std::string end_marker;
  std::string xml;
};

// The whole header record for an XML text given in Windows-1252 bytes. A text longer than the
// XML area raises error 9 with a description that names both lengths.
std::vector<uint8_t> Build_QV3_Header_Record(std::string_view xml_ansi);

// Writes a header record at offset 0 in one write and flushes it to the disk. The file's
// position is not moved.
void Write_QV3_Header_Record(int fd, const std::vector<uint8_t>& record);

// Reads the header record at offset 0 (a file shorter than the record reads as zeros beyond
// its end). An XML length of 0 or less raises error 9; one above the area is cut to the area.
QV3_Header_Fields Read_QV3_Header_Record(int fd);
// The same without the length check: an XML length of 0 or less gives an empty text, for the
// reader that tells the operator what is wrong with the file instead of failing.
QV3_Header_Fields Read_QV3_Header_Fields(int fd);

// Position (1-based) of slot frame_Num: slot_base + (frame_Num - 1) x sample_size, in 32 bits;
// an overflow raises error 6.
int32_t Slot_Position(int32_t slot_base, int32_t frame_Num, int32_t sample_size);

// One frame slot as the handler keeps it. A new record carries the markers and the fixed
// descriptor values the writer puts into every slot.
struct RGB_Sample {
  std::array<char, 4> Start_Marker{'R', 'G', 'B', 'S'};
  int16_t Header_Length = qv3::Slot_Fixed_Size;
  int16_t Flag = 0;
  int32_t Capture_Mill = 0;   // the capturing computer's millisecond clock at the frame
  int32_t Capture_Delta = 0;  // milliseconds since the previous frame
  int32_t Capture_Local = 0;  // local time of day, milliseconds since midnight
  int32_t Reserved = 0;
  int32_t JPEG_Quality = 0;
  int16_t Capture_X = 0;
  int16_t Capture_Y = 0;
  int32_t JPEG_Size = 0;       // L: meaningful bytes at the start of the area
  int32_t Capture_Events = 0;  // the capture device's frame event count
  std::array<char, 4> Fixed_End_Marker{'R', 'G', 'B', 'E'};
  int16_t Area_Dimensions = 1;
  int32_t Area_Size = 0;  // D
  int32_t Area_Lower_Bound = 1;
  std::vector<uint8_t> Area;
  std::array<char, 4> End_Marker{'R', 'G', 'B', 'F'};
};

// The fixed part (the first 44 bytes of a slot) into a record.
void Decode_Slot_Fixed_Part(const uint8_t* bytes, RGB_Sample& sample);
// A whole slot, 58 + Area.size() bytes, with Area_Size written as the record holds it.
std::vector<uint8_t> Encode_RGB_Sample(const RGB_Sample& sample);

// Beyond_End: the slot does not lie wholly within the file. Damaged: its area descriptor does
// not describe a one-dimensional area from element 1 that fits the slot.
enum class Slot_Read { OK, Beyond_End, Damaged };

// Reads the slot at position (1-based) of a recording whose slots are sample_size bytes into
// sample, the area resized to the slot's D. A slot that does not lie wholly within the file
// (sample_size bytes from its position) reads nothing and gives Beyond_End. A slot whose area
// descriptor is not one-dimensional from element 1, or whose area does not fit the slot,
// raises error 9. Nothing outside the slot is read.
Slot_Read Read_RGB_Sample_Record(int fd, int64_t position, int32_t sample_size, RGB_Sample& sample);

// The same in two steps, for readers that want the capture fields of many slots without their
// pictures. The head step reads only the fixed part and the area descriptor (54 bytes); a
// damaged descriptor gives Damaged instead of an error, since a slot the viewer reads is then a
// corrupt frame like any other, whose capture fields are still read. The area is left empty.
// Whether the slot lies wholly within the file is judged against file_length, the caller's
// knowledge of the file's size (no read is spent on it). The area step then reads the area and the
// end marker of the slot whose head was read; false when the file ends within them (a file cut
// after its size was taken).
Slot_Read Read_RGB_Sample_Head(int fd, int64_t position, int32_t sample_size, int64_t file_length,
                               RGB_Sample& sample);
bool Read_RGB_Sample_Area(int fd, int64_t position, RGB_Sample& sample);

}  // namespace zv

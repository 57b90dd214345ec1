#pragma once
// DV_Timecode_module: the auxiliary data of one consumer DV frame (IEC 61834). The first six
// 80-byte DIF blocks of the frame's first DIF sequence carry it: block 0 the header, blocks 1
// and 2 the subcode (with the time code), blocks 3 to 5 the VAUX packs (video system, aspect,
// recording date and time, camera settings).
//
// One set of values for the whole program: every DV_Header_Parse replaces what the one before
// found, whatever recording it came from. The accessors only read.
//
// The parse reads at most 480 bytes and never more than the caller says the frame holds; the
// bytes a short frame lacks count as zero.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zv {

// Bytes of the frame the parse looks at.
inline constexpr size_t DV_Header_Bytes = 480;
// Bytes of one DV25 frame of one stream: 625-line and 525-line material.
inline constexpr int32_t DV_PAL_Frame_Size = 144000;
inline constexpr int32_t DV_NTSC_Frame_Size = 120000;

// One DIF sequence: 150 blocks of 80 bytes. A DV25 frame is 12 of them (625 lines) or 10.
inline constexpr size_t DIF_Block_Bytes = 80;
inline constexpr size_t DIF_Sequence_Bytes = 12000;

// Whether the 150 blocks at `sequence` (DIF_Sequence_Bytes of them) carry the section of their
// places (block 0 the header, 1 and 2 the subcode, 3 to 5 the VAUX, then nine times one audio
// block and fifteen video blocks) and the sequence number `number`.
bool DIF_Sequence_Sound(const uint8_t* sequence, int number);

// Parses the DIF packs of the frame at `frame` (length bytes available). A null frame only
// clears the values. Errors (a shutter pack whose value is 0) are reported under
// "DV_Header_Parse of Module Timecode_module"; the values found before stay.
void DV_Header_Parse(const uint8_t* frame, size_t length);

// 50 or 60 from the source pack; 0 when the frame has none.
int16_t DV_System();
// The source pack's signal type (its low five bits): 0 for DV25; 4 and up for the 50 Mbit/s
// and HD formats, whose frames are 288000 bytes and more.
int16_t DV_Signal_Type();
bool DV_Is_Wide();
// "YYYY-MM-DD hh:mm:ss" (the year unpadded: "0-00-00 00:00:00" before any date).
std::string DV_Rec_Date_Time();
int16_t DV_Rec_Hours();
int16_t DV_Rec_Minutes();
// "hh:mm:ss frame: f", or "No information" for a time code out of range.
std::string DV_Timecode_String();
// The time code as a frame number at 25 frames per second; 0 when out of range.
int32_t DV_Timecode_Frames();
std::string DV_Shutter_Text();
std::string DV_White_Balance_Text();
std::string DV_Iris_Text();
std::string DV_AE_Mode_Text();
std::string DV_Gain_Text();
std::string DV_Focal_Length_Text();
std::string DV_Zoom_Text();

}  // namespace zv

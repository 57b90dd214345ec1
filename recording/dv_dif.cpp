/*
 * Reads recording details out of the first 480 bytes of a DV frame and words them for display.
 * DV_Header_Parse resets one shared Pack_Values, copies the bytes into a zero-filled array and
 * runs Parse_VAUX, then Parse_Subcode over it. The accessors format whatever the last parse left
 * there, so a caller parses first and reads before the next frame is parsed. No lock guards the
 * shared values. DIF_Sequence_Sound stands apart: it checks the block layout of a whole sequence
 * and touches no shared state.
 */
#include "recording/dv_dif.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/error_trap.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"

namespace zv {

namespace {

// The defaults are what the accessors give for a pack the frame lacks: numbers are 0 and the mode
// texts are empty, which differs from the "No information" that a pack can carry.
struct Pack_Values {
  int16_t system = 0;
  int16_t signal_type = 0;
  int16_t wide = 0;
  int16_t year = 0, month = 0, day = 0;
  int16_t hours = 0, minutes = 0, seconds = 0;
  float iris = 0;
  std::string ae_mode;
  int16_t gain = 0;
  std::string wb_mode;
  std::string light_source;
  int16_t focal_length = 0;
  int16_t zoom = 0;
  float shutter = 0;
  int32_t tc_hours = 0, tc_minutes = 0, tc_seconds = 0;
  int16_t tc_frames = 0;
  bool tc_found = false;
};

Pack_Values& Values() {
  static Pack_Values values;
  return values;
}

constexpr size_t VAUX_Start = 240;
constexpr size_t Subcode_Start = 80;

// Decodes a masked two-digit BCD byte: 0x59 with the tens mask 0x70 gives 5 * 10 + 9 = 59. Digits
// are not checked, so 0xFF under the same mask gives 7 * 10 + 15 = 85.
int Bcd(uint8_t tens_bits, int shift, uint8_t units) { return (tens_bits >> shift) * 10 + units; }

const char* AE_Mode(int mode) {
  switch (mode) {
    case 0:
      return "Fully automatic";
    case 1:
      return "Gain priority";
    case 2:
      return "Shutter priority";
    case 3:
      return "Iris priority";
    case 4:
      return "Manual";
    default:
      return "No information";
  }
}

const char* WB_Mode(int mode) {
  switch (mode) {
    case 0:
      return "auto";
    case 1:
      return "Hold";
    case 2:
      return "One Push";
    case 3:
      return "Preset";
    case 7:
      return "No Information";
    default:
      return "Invalid";
  }
}

const char* Light_Source(int source) {
  switch (source) {
    case 0:
      return "Candle";
    case 1:
      return "Incandescent lamp";
    case 2:
      return "Incandescent lamp (low temperature)";
    case 3:
      return "Incandescent lamp (high temperature)";
    case 4:
      return "Sunlight";
    case 5:
      return "Cloudiness";
    case 6:
      return "Others";
    default:
      return "No information";
  }
}

// The number in its shortest decimal form: no zero decimals (250, 2.8).
std::string Short_Number(double value) {
  char text[64];
  // Seven digits suit a float widened to double: 2.8f is really 2.7999999..., and prints as 2.8.
  std::snprintf(text, sizeof text, "%.7g", value);
  return text;
}

std::string Two_Digits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// Only upper limits are needed, since decoded fields are never negative. A pack of all ones fails
// here (hours 45, seconds 85), while a frame without a time code passes as 00:00:00.
bool Timecode_Valid(const Pack_Values& v) {
  return v.tc_hours <= 24 && v.tc_minutes <= 59 && v.tc_seconds <= 59;
}

// Walks 3 blocks of 15 five-byte packs and picks them by their first byte. When a pack type occurs
// twice, the later one overwrites the earlier.
void Parse_VAUX(const std::array<uint8_t, DV_Header_Bytes>& d, Pack_Values& v) {
  for (size_t j = 1; j <= 3; ++j) {
    for (size_t k = 1; k <= 15; ++k) {
      // Each block has 3 bytes of its own before the packs. Block 1 pack 1 is at 240 + 3 = 243;
      // block 3 pack 15 starts at 473 and ends at 477, inside the 480 bytes.
      const uint8_t* pc = d.data() + VAUX_Start + 80 * (j - 1) + 3 + 5 * (k - 1);
      switch (pc[0]) {
        case 0x60:
          v.system = (pc[3] & 0x20) ? 50 : 60;
          v.signal_type = static_cast<int16_t>(pc[3] & 0x1F);
          break;
        case 0x61:
          // Either bit 0 or bit 2 makes the picture wide: 7 & 5 is 5, but 2 & 5 is 0.
          v.wide = static_cast<int16_t>(pc[2] & 5);
          break;
        case 0x62: {
          v.day = static_cast<int16_t>(Bcd(pc[2] & 0x30, 4, pc[2] & 0x0F));
          v.month = static_cast<int16_t>(Bcd(pc[3] & 0x10, 4, pc[3] & 0x0F));
          const int y = Bcd(pc[4] & 0xF0, 4, pc[4] & 0x0F);
          // Two-digit years split at 40: 95 becomes 1995 and 7 becomes 2007.
          v.year = static_cast<int16_t>(y >= 40 ? y + 1900 : y + 2000);
          break;
        }
        case 0x63:
          v.seconds = static_cast<int16_t>(Bcd(pc[2] & 0x70, 4, pc[2] & 0x0F));
          v.minutes = static_cast<int16_t>(Bcd(pc[3] & 0x70, 4, pc[3] & 0x0F));
          v.hours = static_cast<int16_t>(Bcd(pc[4] & 0x30, 4, pc[4] & 0x0F));
          break;
        case 0x70: {
          const int i = pc[1] & 0x3F;
          // The aperture doubles every 8 steps and is rounded to one decimal: i = 12 gives 2^1.5 =
          // 2.828, stored as 2.8.
          v.iris = static_cast<float>(std::round(std::pow(2.0, i / 8.0) * 10.0) / 10.0);
          v.ae_mode = AE_Mode(pc[2] >> 4);
          v.gain = static_cast<int16_t>(pc[2] & 0x0F);
          v.wb_mode = WB_Mode(pc[3] >> 5);
          v.light_source = Light_Source(pc[3] & 0x1F);
          break;
        }
        case 0x71:
          // 0xFF marks a missing value, so it must not replace one found earlier; with none found
          // the field stays 0 and its text is "No info".
          if (pc[3] != 0xFF) v.focal_length = pc[3];
          if (pc[4] != 0xFF) v.zoom = static_cast<int16_t>((pc[4] & 0x70) >> 4);
          break;
        case 0x7F: {
          // The shutter value is taken from the fixed place of VAUX pack 1.3's last two bytes,
          // wherever the shutter pack itself sits, as the recordings were always read.
          const int value = (d[257] & 0x7F) * 256 + d[256];
          // Raising ends the whole parse: later packs and the subcode keep their defaults. A value
          // of 60 passes and gives 15000 / 60 = 250, shown as 1/250.
          if (value == 0) Raise(vberr::Division_By_Zero);
          v.shutter = static_cast<float>(CLng(15000.0 / value));
          break;
        }
        default:
          break;
      }
    }
  }
}

void Parse_Subcode(const std::array<uint8_t, DV_Header_Bytes>& d, Pack_Values& v) {
  for (size_t b = 1; b <= 2; ++b) {
    for (size_t s = 1; s <= 6; ++s) {
      // Packs sit 8 bytes apart after 6 leading bytes: block 1 has them at 86, 94 and on to 126,
      // block 2 from 166.
      const uint8_t* pc = d.data() + Subcode_Start + 80 * (b - 1) + 6 + 8 * (s - 1);
      // Unlike the VAUX packs, the first time code wins; tc_found makes the loops pass over any
      // repeats.
      if (pc[0] != 0x13 || v.tc_found) continue;
      v.tc_found = true;
      v.tc_frames = static_cast<int16_t>(Bcd(pc[1] & 0x30, 4, pc[1] & 0x0F));
      v.tc_seconds = Bcd(pc[2] & 0x70, 4, pc[2] & 0x0F);
      v.tc_minutes = Bcd(pc[3] & 0x70, 4, pc[3] & 0x0F);
      v.tc_hours = Bcd(pc[4] & 0x30, 4, pc[4] & 0x0F);
    }
  }
}

}  // namespace

bool DIF_Sequence_Sound(const uint8_t* sequence, int number) {
  constexpr int Blocks = static_cast<int>(DIF_Sequence_Bytes / DIF_Block_Bytes);
  for (int b = 0; b < Blocks; ++b) {
    // Audio blocks come every 16 from block 6: 6, 22, 38 and on to 134, nine in all. The rest
    // after block 5 are video.
    const int section = b == 0 ? 0 : b < 3 ? 1 : b < 6 ? 2 : (b - 6) % 16 == 0 ? 3 : 4;
    const uint8_t* id = sequence + static_cast<size_t>(b) * DIF_Block_Bytes;
    // The top three bits of byte 0 hold the section and the top four of byte 1 the sequence
    // number, so a number outside 0 to 15 never matches.
    if (id[0] >> 5 != section || id[1] >> 4 != number) return false;
  }
  return true;
}

void DV_Header_Parse(const uint8_t* frame, size_t length) {
  Trapped("DV_Header_Parse of Module Timecode_module", [&] {
    Pack_Values& v = Values();
    // Resetting before the null test is what lets a null frame clear the values.
    v = Pack_Values{};
    if (frame == nullptr) return;
    std::array<uint8_t, DV_Header_Bytes> d{};
    std::memcpy(d.data(), frame, std::min(length, d.size()));
    Parse_VAUX(d, v);
    Parse_Subcode(d, v);
  });
}

int16_t DV_System() { return Values().system; }
int16_t DV_Signal_Type() { return Values().signal_type; }
bool DV_Is_Wide() { return Values().wide != 0; }

std::string DV_Rec_Date_Time() {
  const Pack_Values& v = Values();
  return std::to_string(v.year) + "-" + Two_Digits(v.month) + "-" + Two_Digits(v.day) + " " +
         Two_Digits(v.hours) + ":" + Two_Digits(v.minutes) + ":" + Two_Digits(v.seconds);
}

int16_t DV_Rec_Hours() { return Values().hours; }
int16_t DV_Rec_Minutes() { return Values().minutes; }

std::string DV_Timecode_String() {
  const Pack_Values& v = Values();
  if (!Timecode_Valid(v)) return "No information";
  return Two_Digits(v.tc_hours) + ":" + Two_Digits(v.tc_minutes) + ":" + Two_Digits(v.tc_seconds) +
         " frame: " + std::to_string(v.tc_frames);
}

int32_t DV_Timecode_Frames() {
  const Pack_Values& v = Values();
  if (!Timecode_Valid(v)) return 0;
  // For 00:01:02 frame 3 this is 62 * 25 + 3 = 1553.
  return ((v.tc_hours * 60 + v.tc_minutes) * 60 + v.tc_seconds) * 25 + v.tc_frames;
}

std::string DV_Shutter_Text() { return "1/" + Short_Number(Values().shutter); }

std::string DV_White_Balance_Text() {
  return "Wb mode = " + Values().wb_mode + " ,Wb = " + Values().light_source;
}

std::string DV_Iris_Text() { return Short_Number(Values().iris); }
std::string DV_AE_Mode_Text() { return Values().ae_mode; }
std::string DV_Gain_Text() { return std::to_string(Values().gain); }

std::string DV_Focal_Length_Text() {
  const int16_t f = Values().focal_length;
  return f <= 0 ? "No info" : std::to_string(f);
}

std::string DV_Zoom_Text() {
  const int16_t z = Values().zoom;
  return z <= 0 ? "No info" : std::to_string(z);
}

}  // namespace zv

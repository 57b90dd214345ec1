// cls_VideoFile_handler: the RIFF chunk walk of legacy AVI recordings (private chunks, the
// header-XML chunk, channel names), the raw DV probe and the small members of that family.
//
// The walk takes every chunk size from the file, so each is checked: a negative size or a chunk
// header beyond the end of the file ends the walk, and every size only moves the walk forward.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "core/error_trap.h"
#include "core/formatting.h"
#include "core/trace.h"
#include "header/cls_xml_header.h"
#include "platform/encoding.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/file_io.h"
#include "recording/le_bytes.h"

namespace zv {

namespace {

// Bytes in one channel name's slot of the PKA3 chunk. Being 64 bits wide, it makes the slot
// arithmetic below 64-bit too.
constexpr int64_t Channel_Slot = 40;
// The first non-zero byte found among 1001 has an index of at most 1000, which fits the int16_t of
// m_DV_Offset.
constexpr size_t DV_Probe_Bytes = 1001;

}  // namespace

// Numbers 1 to 5 are the PKA chunks and 6 is PKHD. The result is the 1-based file position of the
// chunk's header, not of its data.
int32_t cls_VideoFile_handler::PKA_pos(int16_t n) const {
  if (n < 1 || n > 6) Raise(vberr::Subscript_Out_Of_Range);
  return m_PKA_Pos[static_cast<size_t>(n - 1)];
}

void cls_VideoFile_handler::Parse_Chunks() {
  Trace("*cls_AVI_handler, ParseChunks");
  const bool finished = Caught([&] {
    uint8_t head[12];
    Read_Exact(head, sizeof head, 0, "RIFF header");
    const int32_t riff_size = Get_I32(head + 4);
    const int64_t length = File_Length(m_Fd);
    // Positions count from 1, so the first chunk after the 12-byte RIFF header is at 13 and each
    // read subtracts one.
    int64_t p = 13;
    while (p < riff_size && p - 1 + 8 <= length) {
      uint8_t chunk[8];
      Read_Exact(chunk, sizeof chunk, p - 1, "Chunk header");
      const std::string id(reinterpret_cast<const char*>(chunk), 4);
      const int32_t size = Get_I32(chunk + 4);
      if (size < 0) break;
      const int64_t d = p + 8;
      if (std::string_view("JUNKJUNQ").find(id) != std::string_view::npos) {
        // Unlike the other positions kept here, this one points at the chunk's data, past the
        // 8-byte header.
        m_Junk_Pos = static_cast<int32_t>(d);
      }
      static const char* const names[] = {"PKA1", "PKA2", "PKA3", "PKA4", "PKA5", "PKHD"};
      for (size_t i = 0; i < 6; ++i) {
        if (id == names[i]) m_PKA_Pos[i] = static_cast<int32_t>(p);
      }
      if (id == "QVXM") {
        // Set before the call, because read_AVI_XML_string finds the chunk through this member.
        m_QVXM_Pos = static_cast<int32_t>(p);
        read_AVI_XML_string();
      } else if (id == "idx1") {
        m_idx1_Pos = static_cast<int32_t>(p);
      }
      // Even an empty chunk advances the walk by 8 bytes, so it must end. A chunk at 13 with 100
      // data bytes leads to 13 + 8 + 100 = 121.
      p = d + size;
    }
  });
  if (finished) Trace("*cls_AVI_handler, ParseChunks, end");
}

void cls_VideoFile_handler::read_AVI_XML_string() {
  Trapped("read_AVI_XML_string of Class Module cls_AVI_handler", [&] {
    uint8_t chunk[8];
    Read_Exact(chunk, sizeof chunk, int64_t{m_QVXM_Pos} - 1, "Header chunk");
    const int32_t size = QVXM_Data_Size(Get_I32(chunk + 4));
    const int64_t data = int64_t{m_QVXM_Pos} - 1 + 8;
    // The size is checked before the buffer is allocated, so a corrupt size cannot demand a huge
    // one. The sum is 64-bit and cannot overflow.
    if (size < 0 || data + size > File_Length(m_Fd)) {
      Raise(vberr::Subscript_Out_Of_Range,
            "Corrupt file, (Header chunk of " + std::to_string(size) + " bytes)");
    }
    // One byte more than the chunk's data, always zero: the byte after the data is the next
    // chunk's when the header chunk is not the last, and would end up in the text.
    m_XML_Bytes.assign(static_cast<size_t>(size) + 1, 0);
    Pread_Full(m_Fd, m_XML_Bytes.data(), static_cast<size_t>(size), data);
    Header().XML_string(Bytes_To_String(m_XML_Bytes));
    Header_Read_In(Header_Layout::AVI_Chunk);
  });
}

// The suffix decides first; the codec is asked only for other names. Refresh_field and
// Store_OL_Source use the deinterlace surfaces when this is true.
bool cls_VideoFile_handler::is_DV() const {
  if (m_file_suffix == "qv2" || m_file_suffix == "qv1" || m_file_suffix == "sdv") return true;
  const std::string codec = m_AVI_Info.VideoCodec();
  return codec == "msdv" || codec == "dvsd" || codec == "CDVC";
}

// The name is assigned last, so a channel without a slot, or a file without a PKA3 chunk, gives an
// empty string.
std::string cls_VideoFile_handler::Data_Channel_Name(int16_t channel) {
  std::string name;
  Caught([&] {
    const int32_t pka3 = m_PKA_Pos[2];
    if (m_File_Num < 1 || pka3 == 0 || channel < 1) return;
    uint8_t chunk[8];
    Read_Exact(chunk, sizeof chunk, int64_t{pka3} - 1, "Channel chunk");
    // The whole slot must lie in the chunk: 80 bytes hold channels 1 and 2, while channel 3 would
    // need 120.
    if (Channel_Slot * channel > Get_I32(chunk + 4)) return;
    uint8_t slot[Channel_Slot];
    Read_Exact(slot, sizeof slot, int64_t{pka3} - 1 + 8 + Channel_Slot * (channel - 1),
               "Channel name");
    std::string text(reinterpret_cast<const char*>(slot), sizeof slot);
    // For a slot of spaces only, the search gives npos, npos + 1 wraps to 0, and the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    name = Cp1252_To_Utf8(text);
  });
  return name;
}

// Overwrites one existing slot in place, so no chunk moves and the positions found by Parse_Chunks
// stay valid.
void cls_VideoFile_handler::Write_channel_name(int16_t channel, const std::string& ch_in_name) {
  Caught([&] {
    const int32_t pka3 = m_PKA_Pos[2];
    if (pka3 == 0 || channel < 1 || m_Fd < 0) return;
    uint8_t chunk[8];
    Read_Exact(chunk, sizeof chunk, int64_t{pka3} - 1, "Channel chunk");
    if (Channel_Slot * channel > Get_I32(chunk + 4)) return;
    // Cut after the conversion, when each character is one byte, so the limit counts characters
    // and splits none.
    std::string bytes = Utf8_To_Cp1252(ch_in_name).substr(0, Channel_Slot);
    // The spaces wipe what is left of a longer old name; Data_Channel_Name trims them again.
    bytes.resize(Channel_Slot, ' ');
    Pwrite_Full(m_Fd, bytes.data(), bytes.size(),
                int64_t{pka3} - 1 + 8 + Channel_Slot * (channel - 1));
  });
}

void cls_VideoFile_handler::find_DV_offset(const std::string& file_name) {
  // This reuses the frame buffer, so its previous contents are lost.
  m_Frame_Buffer.assign(DV_Probe_Bytes, 0);
  const Read_Only_File file(file_name);
  Pread_Full(file.fd(), m_Frame_Buffer.data(), m_Frame_Buffer.size(), 0);
  const auto first =
      std::find_if(m_Frame_Buffer.begin(), m_Frame_Buffer.end(), [](uint8_t b) { return b != 0; });
  if (first == m_Frame_Buffer.end()) {
    Raise(vberr::Subscript_Out_Of_Range, "Corrupt file, (No DV data at the start of the file)");
  }
  // The offset is the number of leading zero bytes: three zeros before the first data byte give 3.
  m_DV_Offset = static_cast<int16_t>(first - m_Frame_Buffer.begin());
}

void cls_VideoFile_handler::calculate_luminance() {
  for (size_t i = 0; i < 2; ++i) {
    const double r = m_Lum_RGB[i * 3], g = m_Lum_RGB[i * 3 + 1], b = m_Lum_RGB[i * 3 + 2];
    // The weights add up to 100, so the result runs one above the plain average: black gives 1 and
    // white at 255 gives 256.
    m_Lum_Result[i] = CLng((18 * r + 81 * g + b) / 100 + 1);
  }
}

void cls_VideoFile_handler::Deinterlace_DIBS(cDIBSection& pic_target, cDIBSection& pic_source,
                                             int16_t /*Field*/) {
  Always_Trapped("Deinterlace_DIBS of Class Module cls_AVI_handler", [&] {
    uint8_t* src = pic_source.DIBSectionBitsPtr();
    uint8_t* dst = pic_target.DIBSectionBitsPtr();
    const int32_t stride = pic_source.BytesPerScanLine();
    const int32_t height = pic_source.Height();
    // One stride serves both surfaces, so the strides must be equal; the target may have more rows
    // than the source.
    if (!src || !dst || pic_target.SizeImage() < pic_source.SizeImage() ||
        pic_target.BytesPerScanLine() != stride || pic_target.Height() < height) {
      Raise(vberr::Subscript_Out_Of_Range, "Surfaces of different sizes");
    }
    // The full copy comes first because the loop below leaves some rows unwritten, and those must
    // still hold the source's picture.
    std::memcpy(dst, src, static_cast<size_t>(pic_source.SizeImage()));
    const int32_t s = m_Field_In_Frame == 1 ? 2 : 1;
    // Stopping at height - 2 keeps row r + 1 inside the surface. With 576 rows, field 1 copies
    // rows 2, 4, ... 574 onto 3, 5, ... 575; otherwise rows 1, 3, ... 573 go onto 2, 4, ... 574.
    for (int32_t r = s; r <= height - 2; r += 2) {
      std::memcpy(dst + static_cast<size_t>(r + 1) * stride, src + static_cast<size_t>(r) * stride,
                  static_cast<size_t>(stride));
    }
  });
}

}  // namespace zv

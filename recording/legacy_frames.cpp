// cls_VideoFile_handler: fetching one frame of a legacy recording into memory (raw DV, QVK1,
// .sdv, AVI through its index), the DV extra-data record, and the members that read the frame
// in store: its DV packs, its text chunk, the AVI leading headers.
//
// Every index entry, chunk position and length comes from the file and is checked against the
// file's length before a buffer is sized or read; a frame that is not wholly in the file ends
// the read with no frame in store.
#include <algorithm>
#include <cstring>

#include "core/error_trap.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "core/trace.h"
#include "platform/dialogs.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/dv_dif.h"
#include "recording/file_io.h"
#include "recording/le_bytes.h"

namespace zv {

namespace {

// An index claiming more entries than this is not cut down but left unread, so Get_AVI_indexes
// ends with an empty video index and returns false.
constexpr int32_t Max_Index_Entries = 150000;
// Highest offset at which the search still tries the marker, itself included.
constexpr size_t Extra_Search_Last = 30000;
constexpr size_t Extra_Copy_Limit = 15000;
constexpr size_t Extra_Size = 192;

// Raises and does not return. Inside a Caught block this ends the block at once; in Read_Headers,
// which has no such block, the error goes on to the caller.
[[noreturn]] void Corrupt(const std::string& why) {
  Raise(vberr::Subscript_Out_Of_Range, "Corrupt file, (" + why + ")");
}

// The size test has to come first, because find would report a match for an empty or shorter
// string.
bool Is_Frame_Code(const std::string& code) {
  return code.size() == 4 && std::string_view("00db00dc01db00__").find(code) != std::string::npos;
}

}  // namespace

// Sorts the idx1 entries into a picture list and a text list, then tries the first picture entry
// against the file to learn what the offsets are counted from. The flags set at the end steer
// Index_Chunk_Pos, so this must succeed before chunk positions are taken from either list. False
// means the user has already been told.
bool cls_VideoFile_handler::Get_AVI_indexes(const std::string& path) {
  Trace("*Get_AVI_indexes");
  m_Video_Index.clear();
  m_Text_Index.clear();
  m_Text_Entries = 0;
  if (m_File_Length == 0) {
    MsgBox("GET_AVI_Indexes, empty file!");
    return false;
  }
  // An error in here is not passed on. The entries are read in one piece before the first is
  // stored, so a failed read leaves both lists empty and the test after the block reports it.
  Caught([&] {
    // m_idx1_Pos is 1-based with 0 for not known, hence the minus 1; IndexOffset is used as it
    // stands.
    const int64_t at =
        m_idx1_Pos != 0 ? int64_t{m_idx1_Pos} - 1 : int64_t{m_AVI_Info.IndexOffset()};
    uint8_t head[8];
    Read_Exact(head, sizeof head, at, "Index");
    // Each entry takes 16 bytes, so a size field of 4800 stands for 300 entries.
    int64_t n = CLng(Get_I32(head + 4) / 16.0);
    if (n <= 0 || n > Max_Index_Entries) return;
    // An index that claims more entries than the file holds is read as far as the file goes.
    n = std::min<int64_t>(n, (m_File_Length - (at + 8)) / 16);
    // With the index header at 1000 in a file of 1050 bytes, 42 bytes follow the header and 2
    // whole entries are read. Fewer than 16 bytes left gives 0 and stops here.
    if (n <= 0) return;
    std::vector<uint8_t> entries(static_cast<size_t>(n) * 16);
    Read_Exact(entries.data(), entries.size(), at + 8, "Index");
    for (int64_t i = 0; i < n; ++i) {
      const uint8_t* e = entries.data() + i * 16;
      AVI_Index_Entry entry{std::string(reinterpret_cast<const char*>(e), 4), Get_I32(e + 4),
                            Get_I32(e + 8), Get_I32(e + 12)};
      // Entries of other kinds, such as sound, are dropped. That makes the place in each list a
      // frame number less one, which Read_Frame and the text members rely on.
      if (entry.ckid == "00db" || entry.ckid == "00dc" || entry.ckid == "00__") {
        m_Video_Index.push_back(std::move(entry));
      } else if (entry.ckid == "01db") {
        m_Text_Index.push_back(std::move(entry));
      }
    }
  });
  m_Text_Entries = static_cast<int32_t>(m_Text_Index.size());
  if (m_Video_Index.empty()) {
    MsgBox("File: " + path + g_Product_Title + "  found no AVI index! ");
    return false;
  }
  // Writers count idx1 offsets from the movie list's "movi", from the start of the file, or,
  // in some interleaved DV files, from the byte after "movi". The one whose offset lands on a
  // chunk id that matches the first entry's is the file's; a frame is then read from that
  // chunk's header on. An index that lands nowhere would open a file that shows nothing.
  const AVI_Index_Entry& first = m_Video_Index.front();
  const int64_t movie = m_AVI_Info.MovieOffset();
  // Every try with this leaves its offset in m_Chunk_Pos, hit or miss, so after a success the
  // member points at the first picture chunk's header. A short read counts as a miss.
  const auto lands = [&](int64_t offset) {
    m_Chunk_Offset = first.dwChunkOffset;
    m_Chunk_Pos = offset;
    char code[4] = {};
    if (offset < 0 || Pread_Full(m_Fd, code, 4, offset) != 4) return false;
    const std::string id(code, 4);
    return Is_Frame_Code(id) && id == first.ckid;
  };
  // Cleared before the tries because Index_Chunk_Pos chooses its base by the first two, and flags
  // left from an earlier call would shift every position.
  m_Interleaved_DV = false;
  m_Movi_Relative = false;
  m_Index_Valid = false;
  // With "movi" at 2044 and a first offset of 4, the tries are at 2052 (interleaved DV alone),
  // 2048 and 4, and the first hit wins. m_Index_Valid stays false in the interleaved case, which
  // is why Read_Frame tests both flags.
  if (m_AVI_Info.iavs() && lands(first.dwChunkOffset + movie + 4)) {
    m_Interleaved_DV = true;
  } else if (lands(first.dwChunkOffset + movie)) {
    m_Movi_Relative = true;
    m_Index_Valid = true;
  } else if (lands(first.dwChunkOffset)) {
    // With m_Movi_Relative still false, Index_Chunk_Pos hands these offsets back unchanged.
    m_Index_Valid = true;
  } else {
    Trace("*Get_AVI_indexes, end");
    MsgBox("File: " + path + g_Product_Title + "  found no AVI index! ");
    return false;
  }
  return true;
}

// Gives the 0-based position of the chunk's eight-byte header, not of its data. The sum is made in
// 64 bits and is not checked here; callers compare it with the file's length.
int64_t cls_VideoFile_handler::Index_Chunk_Pos(const AVI_Index_Entry& entry) const {
  const int64_t movie = m_AVI_Info.MovieOffset();
  if (m_Interleaved_DV) return entry.dwChunkOffset + movie + 4;
  if (m_Movi_Relative) return entry.dwChunkOffset + movie;
  return entry.dwChunkOffset;
}

// Looks for the first "ix00" in the opening 100,000 bytes, ten blocks of 10,000, and loads its
// table into m_Std_Index. Read_Frame turns to that table when no usable idx1 index was found. A
// failed read or a bad count gives false, not an error.
bool cls_VideoFile_handler::Find_Std_Index() {
  bool found = false;
  Caught([&] {
    const int64_t length = File_Length(m_Fd);
    std::vector<uint8_t> block(10000);
    for (int64_t i = 1; i <= 10; ++i) {
      const size_t got = Pread_Full(m_Fd, block.data(), block.size(), (i - 1) * 10000);
      // The search ends at the bytes just read, since the rest of the buffer can still hold the
      // block before. Past the end of the file nothing is read and nothing matches.
      const auto hit = std::search(block.begin(), block.begin() + static_cast<ptrdiff_t>(got),
                                   std::begin("ix00"), std::begin("ix00") + 4);
      if (hit == block.begin() + static_cast<ptrdiff_t>(got)) continue;
      const int64_t header = (hit - block.begin()) + 1 + 10000 * (i - 1);  // 0-based
      uint8_t head[40];
      Read_Exact(head, sizeof head, header, "Standard index");
      const auto c = static_cast<int16_t>(Get_I32(head + 16));
      if (c < 0 || header + 40 + (int64_t{c} + 1) * 8 > length) Corrupt("Standard index");
      // One pair more than the count is read, so that a frame number up to the count itself is a
      // valid subscript: a count of 100 gives 101 pairs, 808 bytes.
      std::vector<uint8_t> entries((static_cast<size_t>(c) + 1) * 8);
      Read_Exact(entries.data(), entries.size(), header + 40, "Standard index");
      // The old table is replaced after the read has succeeded, so a failed search leaves it as it
      // was.
      m_Std_Index.assign(static_cast<size_t>(c) + 1, {0, 0});
      for (size_t k = 0; k < m_Std_Index.size(); ++k) {
        m_Std_Index[k] = {Get_I32(entries.data() + 8 * k), Get_I32(entries.data() + 8 * k + 4)};
      }
      found = true;
      return;
    }
  });
  return found;
}

// Chooses the container by m_file_suffix and leaves m_Frame_Data and m_Frame_Data_Length
// describing the bytes read. Frame numbers start at 1. Stream_Number selects the data in .qv1 and
// .qv2 files alone; the .sdv branch merely records it, and the others ignore it. Since failures
// are quiet, callers must look at m_Frame_In_Store to know whether a frame arrived.
void cls_VideoFile_handler::Read_Frame(int32_t wanted_frameno, int16_t Stream_Number) {
  // A frame that cannot be read ends the read quietly; the frame in store is then none.
  Caught([&] {
    // Set to none before anything can raise, and to the frame number once the bytes are in the
    // buffer, so an early exit cannot leave the old number beside half-changed data.
    m_Frame_In_Store = 0;
    // A number past the end gives the last frame: 300 of 250 reads frame 250. Below 1 is an error.
    const int32_t f = std::min(wanted_frameno, m_Num_Frames);
    if (f < 1) Corrupt("No frame " + std::to_string(wanted_frameno));
    const int64_t length = File_Length(m_Fd);
    if (m_file_suffix == "dv") {
      // m_Frame_Pos is 1-based. The product needs 64 bits: at 144,000 bytes a frame, frame 15,001
      // starts beyond what an int32_t holds.
      m_Frame_Pos = int64_t{f - 1} * m_DV_Frame_Size + 1;
      m_Frame_In_Store = 0;
      Read_Exact(m_Multi_Buffer.data(), static_cast<size_t>(m_DV_Frame_Size), m_Frame_Pos - 1,
                 "DV frame");
      m_Frame_Data = m_Multi_Buffer.data();
      m_Frame_Data_Length = static_cast<size_t>(m_DV_Frame_Size);
      m_Frame_In_Store = f;
      m_Current_Stream = 1;
    } else if (m_file_suffix == "avi" || m_file_suffix == "AVI") {
      if (m_File_Name.empty()) return;
      // The two tables are subscripted differently: m_Std_Index by the frame number itself,
      // m_Video_Index by the frame number less one.
      if (!m_Index_Valid && !m_Interleaved_DV) {
        if (static_cast<size_t>(f) >= m_Std_Index.size()) Corrupt("No index entry");
        m_Chunk_Pos = m_Std_Index[static_cast<size_t>(f)].first;
        m_Chunk_Length = m_Std_Index[static_cast<size_t>(f)].second;
      } else {
        // When the index is shorter than the frame count, the last entry serves for the frames
        // beyond it: with 100 entries, frame 103 shows the picture of frame 100.
        const size_t e = std::min(static_cast<size_t>(f), m_Video_Index.size());
        if (e == 0) Corrupt("No index entry");
        const AVI_Index_Entry& entry = m_Video_Index[e - 1];
        m_Chunk_Offset = entry.dwChunkOffset;
        m_Chunk_Length = entry.dwChunkLength;
        m_Chunk_Pos = Index_Chunk_Pos(entry);
      }
      // An empty chunk ends the read with no frame in store and raises nothing.
      if (m_Chunk_Length == 0) return;
      // The chunk header and the whole frame after it must lie in the file.
      if (m_Chunk_Length < 0 || m_Chunk_Pos < 0 || m_Chunk_Pos + 8 + m_Chunk_Length > length) {
        m_Frame_In_Store = 0;
        Corrupt("Frame chunk outside the file");
      }
      m_Frame_In_Store = 0;
      // The buffer holds the eight-byte chunk header as well, and m_Frame_Data starts after it.
      // Resizing may move the buffer, so pointers handed out for an earlier frame must not be used
      // after this.
      m_Frame_Buffer.assign(static_cast<size_t>(m_Chunk_Length) + 8, 0);
      Read_Exact(m_Frame_Buffer.data(), m_Frame_Buffer.size(), m_Chunk_Pos, "Frame chunk");
      m_DV_Frame_Size = m_Chunk_Length;
      m_DV_Format.biSizeImage = m_Chunk_Length;
      m_Frame_Data = m_Frame_Buffer.data() + 8;
      m_Frame_Data_Length = static_cast<size_t>(m_Chunk_Length);
      m_Frame_Pos = 0;
      // A frame with no text entry of its own number leaves the text members as they were.
      if (m_Text_Entries > 0 && static_cast<size_t>(f) <= m_Text_Index.size()) {
        const AVI_Index_Entry& text = m_Text_Index[static_cast<size_t>(f) - 1];
        m_Text_Pos = Index_Chunk_Pos(text) + 9;  // 1-based, past the chunk header
        m_Text_Length = text.dwChunkLength;
        // A bad text chunk fails the whole read, although the picture is already in the buffer.
        if (m_Text_Length < 0 || m_Text_Pos - 1 + m_Text_Length > length) {
          Corrupt("Text chunk outside the file");
        }
        m_Text_Buffer.assign(static_cast<size_t>(m_Text_Length), 0);
        Read_Exact(m_Text_Buffer.data(), m_Text_Buffer.size(), m_Text_Pos - 1, "Text chunk");
      }
      m_Frame_In_Store = f;
      // No division by zero is possible, as f is at least 1 and at most m_Num_Frames. Frame 50 of
      // 200 gives 25.
      m_Percentage = CLng(f * 100.0 / m_Num_Frames);
      // The first frame stands at time 0; at 40 per frame, frame 26 stands at 1000.
      m_Player_Time = static_cast<float>(int64_t{f - 1} * m_Mill_Per_Frame);
    } else if (m_file_suffix == "qv1" || m_file_suffix == "qv2") {
      const int32_t streams = m_Num_Video_streams;
      if (Stream_Number < 1 || Stream_Number > streams)
        Corrupt("No stream " + std::to_string(Stream_Number));
      int32_t area = 0;
      // Bytes 4 to 7 of the header give the 0-based start of the frame area; memcpy is used
      // because a byte buffer promises no alignment for an int32_t.
      std::memcpy(&area, m_QVK_Header.data() + 4, sizeof area);
      // The streams' frames alternate in the file. With the area at 1000, two streams and 144,000
      // bytes a frame, stream 2 of frame 3 starts at 1000 + 576,000 + 144,000 + 1 = 721,001.
      m_Frame_Pos = int64_t{area} + int64_t{f - 1} * streams * m_DV_Frame_Size +
                    int64_t{Stream_Number - 1} * m_DV_Frame_Size + 1;
      m_Frame_In_Store = 0;
      // The buffer can be longer than one frame, and the marker search looks through it, so
      // nothing of an earlier frame may remain.
      std::fill(m_Multi_Buffer.begin(), m_Multi_Buffer.end(), uint8_t{0});
      if (m_File_In_Memory) {
        if (m_Frame_Pos - 1 + m_DV_Frame_Size > static_cast<int64_t>(m_File_Bytes.size())) {
          Corrupt("DV frame beyond the end of the file");
        }
        std::memcpy(m_Multi_Buffer.data(), m_File_Bytes.data() + m_Frame_Pos - 1,
                    static_cast<size_t>(m_DV_Frame_Size));
      } else {
        // Asks for the whole buffer but needs one frame's length, so the last frame may come up
        // short of the buffer without being an error.
        const size_t got =
            Pread_Full(m_Fd, m_Multi_Buffer.data(), m_Multi_Buffer.size(), m_Frame_Pos - 1);
        if (got < static_cast<size_t>(m_DV_Frame_Size))
          Corrupt("DV frame beyond the end of the file");
      }
      m_Frame_Data = m_Multi_Buffer.data();
      m_Frame_Data_Length = static_cast<size_t>(m_DV_Frame_Size);
      m_Frame_In_Store = f;
      m_Current_Stream = Stream_Number;
      // Works on m_Multi_Buffer, so it must follow the copy above.
      Do_Read_DV_extra_data();
      m_Capture_Mill = Capture_mill_time();
      m_Frame_Stamp = Round_To_Multiple(m_Capture_Mill, 40) - 10;
    } else if (m_file_suffix == "sdv" || m_file_suffix == "SDV") {
      const int32_t streams = m_Num_Video_streams;
      const int32_t first = Get_I32(m_SDV_Descriptor.data() + 4);
      // One read takes in the frames of all streams for this number, so m_Frame_Data_Length covers
      // the whole set and m_Frame_Data points at the first stream.
      m_Frame_Pos = int64_t{first} + int64_t{f - 1} * streams * DV_PAL_Frame_Size + 1;
      m_Frame_In_Store = 0;
      Read_Exact(m_Multi_Buffer.data(), static_cast<size_t>(streams) * DV_PAL_Frame_Size,
                 m_Frame_Pos - 1, "DV frame");
      m_DV_Format.biWidth = 720;
      m_DV_Format.biHeight = 576;
      m_DV_Format.biPlanes = 1;
      m_DV_Format.biSize = 40;
      m_DV_Format.biSizeImage = DV_PAL_Frame_Size;
      m_DV_Format.biXPelsPerMeter = m_DV_Format.biYPelsPerMeter = 0;
      m_DV_Format.biClrUsed = m_DV_Format.biClrImportant = 0;
      // A bit count chosen earlier is kept; 24 fills in for none.
      if (m_DV_Format.biBitCount == 0) m_DV_Format.biBitCount = 24;
      m_Frame_Data = m_Multi_Buffer.data();
      m_Frame_Data_Length = static_cast<size_t>(streams) * DV_PAL_Frame_Size;
      m_Frame_In_Store = f;
      m_Current_Stream = Stream_Number;
      int16_t start = 0;
      // Refreshed with every .sdv frame read; Trimmed_Start and Calculate_Number_of_Fields work
      // from it.
      std::memcpy(&start, m_SDV_Descriptor.data() + 3834, sizeof start);
      m_Legacy_Start_Field = start;
    }
    // The frame's trace record, when the trace array holds one for it.
    if (f <= INT16_MAX) Get_Current_Trace_data(static_cast<int16_t>(f));
  });
}

// Hands out the AVI chunk's data from m_Frame_Buffer without copying, so the pointer lasts until
// the next AVI frame is read. A failed read raises nothing here.
void cls_VideoFile_handler::Get_Frame(int32_t Frameno, int32_t& Frame_Length,
                                      const uint8_t*& frame_Adress) {
  Read_Frame(Frameno, 1);
  Frame_Length = m_Chunk_Length;
  frame_Adress = m_Frame_Buffer.size() > 8 ? m_Frame_Buffer.data() + 8 : nullptr;
}

// Frame numbers start at 1. Unlike Read_Frame, a number past the end raises instead of giving the
// last entry.
int32_t cls_VideoFile_handler::Index_flag(int32_t frame) const {
  if (frame < 1 || static_cast<size_t>(frame) > m_Video_Index.size()) {
    Raise(vberr::Subscript_Out_Of_Range);
  }
  return m_Video_Index[static_cast<size_t>(frame) - 1].dwFlags;
}

// The first text chunk's length speaks for all of them. The stream test must come first, because
// front() on an empty list is undefined.
int16_t cls_VideoFile_handler::Text_Length() const {
  if (!Has_Text_Stream()) return 0;
  return CInt(static_cast<double>(m_Text_Index.front().dwChunkLength));
}

const uint8_t* cls_VideoFile_handler::Frame_address() const {
  // Raw DV frames are read into the same buffer as the frames of the multi-stream files.
  if (m_Raw_DV || m_Multi_Stream) return m_Multi_Buffer.data();
  return m_Frame_Buffer.size() > 8 ? m_Frame_Buffer.data() + 8 : nullptr;
}

// Finds the "SSCD" marker once and reuses its offset for later frames, copying the record from the
// current buffer on each call. When no record is found, DV_Extra_Data keeps its earlier contents.
void cls_VideoFile_handler::Do_Read_DV_extra_data() {
  if (m_file_suffix != "sdv" && m_file_suffix != "SDV" && m_file_suffix != "qv1" &&
      m_file_suffix != "qv2") {
    return;
  }
  if (!m_DV_Extra_Searched && m_DV_extra_pos == 0) {
    // The last start that leaves room for four bytes: 996 in a buffer of 1000, and 30000 in one of
    // 144,000. The size test keeps the unsigned subtraction from wrapping.
    const size_t last =
        std::min(Extra_Search_Last, m_Multi_Buffer.size() >= 4 ? m_Multi_Buffer.size() - 4 : 0);
    for (size_t i = 0; i <= last && m_Multi_Buffer.size() >= 4; ++i) {
      if (std::memcmp(m_Multi_Buffer.data() + i, "SSCD", 4) == 0) {
        m_DV_extra_pos = static_cast<int32_t>(i);
        break;
      }
    }
    // Set even when nothing was found, so a recording without the record is not searched again for
    // every frame.
    m_DV_Extra_Searched = true;
  }
  const auto at = static_cast<size_t>(m_DV_extra_pos);
  // Offset 0 can mean both a marker at the very start and no marker at all, so the start of the
  // buffer is compared again to tell them apart.
  const bool found = m_DV_extra_pos > 0 || (m_Multi_Buffer.size() >= 4 &&
                                            std::memcmp(m_Multi_Buffer.data(), "SSCD", 4) == 0);
  if (found && at <= Extra_Copy_Limit && at + Extra_Size <= m_Multi_Buffer.size()) {
    std::memcpy(DV_Extra_Data.data(), m_Multi_Buffer.data() + at, Extra_Size);
  }
}

// ---- Members that read the frame in store.

std::string cls_VideoFile_handler::Timecode_string() {
  const bool avi = m_file_suffix == "avi";
  const uint8_t* data = avi ? m_Frame_Data : m_Multi_Buffer.data();
  const size_t length = avi ? m_Frame_Data_Length : m_Multi_Buffer.size();
  // Must run before the text is put together, since the calls below take no data and report on the
  // header parsed last. A null pointer is passed with length 0.
  DV_Header_Parse(data, data ? length : 0);
  return "\r\nRec. date " + DV_Rec_Date_Time() + "\r\nTimecode: " + DV_Timecode_String() +
         "\r\nShutterspeed " + DV_Shutter_Text() + "\r\n" + DV_White_Balance_Text() +
         "\r\nIris = " + DV_Iris_Text() + "\r\nAE mode = " + DV_AE_Mode_Text() +
         "\r\nAGC = " + DV_Gain_Text() + "\r\nFocal length = " + DV_Focal_Length_Text() +
         "\r\nZoom = " + DV_Zoom_Text();
}

// Uses whatever frame is in store and reads frame 1 if there is none. False therefore also covers
// a recording that is not DV and a frame that could not be read.
bool cls_VideoFile_handler::Wide_Screen() {
  if (!is_DV()) return false;
  if (m_Frame_In_Store == 0) Read_Frame(1, 1);
  if (m_Frame_In_Store == 0 || !m_Frame_Data) return false;
  Parse_DV_header();
  return DV_Is_Wide();
}

// Neither this nor the minutes below reads or parses a frame; a header must have been parsed
// beforehand.
int16_t cls_VideoFile_handler::DV_data_hours() const { return DV_Rec_Hours(); }
int16_t cls_VideoFile_handler::DV_data_minutes() const { return DV_Rec_Minutes(); }

// Walks the opening of an AVI file by its expected layout and keeps the first stream's strh and
// strf chunks for the two getters below. Other containers are left alone.
void cls_VideoFile_handler::Read_Headers() {
  Trace("*Read_Headers");
  std::string lower = m_file_suffix;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "avi" && m_Fd >= 0) {
    const int64_t length = File_Length(m_Fd);
    // 88 bytes are the RIFF header (12), the header list's own header (12), the avih chunk header
    // (8) and its 56-byte body. The avih size is therefore at offset 28.
    m_AVI_Chunk.assign(88, 0);
    Read_Exact(m_AVI_Chunk.data(), m_AVI_Chunk.size(), 0, "AVI header");
    const int32_t avih = Get_I32(m_AVI_Chunk.data() + 28);
    if (avih < 56 || avih > length) Corrupt("AVI main header");
    // Chunks are padded to an even length, so the size is rounded up. An avih of 56 puts the first
    // stream chunk at 32 + 56 + 12 = 100.
    int64_t p = 32 + ((int64_t{avih} + 1) / 2) * 2 + 12;  // past the stream list's header
    // Reads the chunk at p if it has the expected id, then moves p past it and its padding. The
    // two calls below must keep the file's order.
    const auto read_chunk = [&](const char* id, std::vector<uint8_t>& into) {
      uint8_t head[8];
      Read_Exact(head, sizeof head, p, "Stream chunk");
      const int32_t size = Get_I32(head + 4);
      if (std::memcmp(head, id, 4) != 0 || size < 0 || p + 8 + size > length) {
        Corrupt(std::string(id) + " chunk");
      }
      into.assign(static_cast<size_t>(size), 0);
      Read_Exact(into.data(), into.size(), p + 8, id);
      p += 8 + ((int64_t{size} + 1) / 2) * 2;
    };
    read_chunk("strh", m_AVI_strh);
    read_chunk("strf", m_AVI_strf);
  }
  Trace("*Read_Headers, end");
}

// The address points into the member, so it lasts until Read_Headers fills it again. Before that
// the length is 0.
void cls_VideoFile_handler::get_AVI_strh(int32_t& length, const uint8_t*& address) const {
  length = static_cast<int32_t>(m_AVI_strh.size());
  address = m_AVI_strh.data();
}

void cls_VideoFile_handler::get_AVI_strf(int32_t& length, const uint8_t*& address) const {
  length = static_cast<int32_t>(m_AVI_strf.size());
  address = m_AVI_strf.data();
}

void cls_VideoFile_handler::Get_Text_buffer(int32_t item, int32_t& length,
                                            const uint8_t*& address) {
  // Set first so that a recording without a text stream gives an empty result instead of the
  // caller's old values.
  length = 0;
  address = nullptr;
  if (!Has_Text_Stream()) return;
  if (item < 1 || static_cast<size_t>(item) > m_Text_Index.size()) {
    Raise(vberr::Subscript_Out_Of_Range);
  }
  const AVI_Index_Entry& entry = m_Text_Index[static_cast<size_t>(item) - 1];
  const int64_t at = Index_Chunk_Pos(entry);
  if (entry.dwChunkLength < 0 || at < 0 || at + entry.dwChunkLength > File_Length(m_Fd)) {
    Corrupt("Text chunk outside the file");
  }
  // A buffer of its own, so fetching some other item's text does not disturb m_Text_Buffer, which
  // belongs to the frame in store.
  m_Get_Text.assign(static_cast<size_t>(entry.dwChunkLength), 0);
  Read_Exact(m_Get_Text.data(), m_Get_Text.size(), at, "Text chunk");
  length = entry.dwChunkLength;
  address = m_Get_Text.data();
}

// Overwrites text in place inside the chunk of the frame in store, so that frame must have been
// read first. The chunk cannot grow; text that does not fit is refused with a message and nothing
// is written.
void cls_VideoFile_handler::Put_Text_buffer(const uint8_t* address, int32_t length) {
  if (!Has_Text_Stream() || length <= 0 || !address) return;
  const std::vector<uint8_t> bytes(address, address + length);
  if (m_Frame_In_Store < 1 || static_cast<size_t>(m_Frame_In_Store) > m_Text_Index.size()) {
    Raise(vberr::Subscript_Out_Of_Range);
  }
  const AVI_Index_Entry& entry = m_Text_Index[static_cast<size_t>(m_Frame_In_Store) - 1];
  m_Text_Pos = Index_Chunk_Pos(entry) + 1;
  m_Text_Length = entry.dwChunkLength;
  // The text goes in 12 bytes after the chunk's start, and those 12 bytes are left untouched. A
  // text of 100 bytes needs an indexed length of at least 112.
  if (m_Text_Length < length + 12) {
    MsgBox("Text buffer overflow at rewrite!");
    return;
  }
  if (m_Read_only) Raise(vberr::Permission_Denied);
  const int64_t at = Text_Chunk_For_Write(entry, int64_t{length} + 12);
  // The user has already been told why.
  if (at < 0) return;
  Pwrite_Full(m_Fd, bytes.data(), bytes.size(), at + 12);
}

// Checks the index entry against the file itself just before a write: the id must match, the
// chunk's own size must be at least room, and the chunk must end inside the file. Otherwise a
// wrong entry would put text over other data. Returns the header's position, or -1 after a
// message.
int64_t cls_VideoFile_handler::Text_Chunk_For_Write(const AVI_Index_Entry& entry, int64_t room) {
  const int64_t at = Index_Chunk_Pos(entry);
  uint8_t head[8] = {};
  // The order matters: head is compared after all eight of its bytes have been read, and the file
  // is not touched unless it is open and the position is not negative.
  const bool own = m_Fd >= 0 && at >= 0 && Pread_Full(m_Fd, head, sizeof head, at) == sizeof head &&
                   std::memcmp(head, entry.ckid.data(), 4) == 0 && Get_I32(head + 4) >= room &&
                   at + 8 + Get_I32(head + 4) <= File_Length(m_Fd);
  if (!own) {
    MsgBox("Text chunk not found at rewrite!");
    return -1;
  }
  return at;
}

}  // namespace zv

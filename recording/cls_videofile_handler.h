#pragma once
// cls_VideoFile_handler: the one object that stands for the open recording (g_Video_File,
// recording/video_file.h). It keeps the recording's file, its header document and the surfaces
// the frames are decoded and drawn into.
//
// The class is implemented by concern, one file each:
//   handler_lifecycle.cpp    construction and destruction, file numbers
//   handler_open_close.cpp   Open_RGB_File, Close_File, the top delimiter
//   handler_qv3_header.cpp   reading and writing the .qv3 header record, slot positions
//   handler_slot_read.cpp    reading a frame slot (Read_RGB_sample), decoding it, its fields
//   handler_draw.cpp         field and frame drawing, the field's pixels
//   handler_header_write.cpp writing the header back (Write_XML_Header)
//   handler_identity.cpp     is_Zevarine, Marathon_mode, File_num, Show_goalline, Lap_Count, ...
//   handler_capture*.cpp     the capture-side writer (its members are in the marked section)
//
// State: closed while m_File_Num is 0 (no file descriptor held). An open that fails at any step
// leaves the handler closed with its header document empty; opening while a recording is open
// closes that recording first.
//
// One window thread; no locking.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "recording/avi_info.h"
#include "recording/cdibsection.h"
#include "recording/draw_box.h"
#include "recording/dv_decode.h"
#include "recording/jpeg_decode.h"
#include "recording/qv3_container.h"

class QPaintDevice;

namespace zv {

class Cls_XML_header;

// "Corrupted video in this frame!" in red over blue, where a frame that could not be read or
// decoded would have been.
void Paint_Corrupt_Frame(cDIBSection& frame);

class cls_VideoFile_handler {
 public:
  // Class_Initialize: the surfaces, labels and work buffers. Errors are dropped.
  cls_VideoFile_handler();
  // Class_Terminate: closes an open recording.
  ~cls_VideoFile_handler();
  cls_VideoFile_handler(const cls_VideoFile_handler&) = delete;
  cls_VideoFile_handler& operator=(const cls_VideoFile_handler&) = delete;

  // ---- Identification (trace lines carry them).
  // The handler's identification text; start-up gives "obj_QV3_Player".
  void ID_string(const std::string& id) { M_ID = id; }
  // The handler's entry in the program-wide file-slot table (0 to 4).
  void Player_index(int16_t index) { M_index = index; }
  int16_t p_index() const { return M_index; }

  // ---- Opening and closing.
  // The device context the legacy open path makes its own contexts from; the .qv3 path keeps it
  // only.
  void Set_Screen_HDC(QPaintDevice* hDC) { m_Screen_HDC = hDC; }
  // The path (Let: also its suffix, the text after the last "." of the file name). Opens
  // nothing; closing keeps it.
  const std::string& File_name() const { return m_File_Name; }
  void File_name(const std::string& path);
  bool File_open() const { return m_File_Num >= 1; }
  // Opens File_name as a .qv3 recording: header, frame facts, surfaces, then slots 1, 2 and the
  // last read (not decoded) as a test. A file it cannot use (not a recording of this program, a
  // header that cannot be read, no frames, a frame fact missing or out of range, or a file the
  // system will not let it read) is refused: nothing is reported, and Open_Refusal says why.
  // Any other failure is reported (while trapping is on). Either leaves the handler closed.
  void Open_RGB_File();
  // Why the last Open_RGB_File refused its file, in the words the operator is told; empty when
  // it opened, or when it failed by a fault of the program, which was reported.
  const std::string& Open_Refusal() const { return m_Open_Refusal; }
  // Closes the open recording; first writes the header when frames were appended. Only traces
  // when nothing is open.
  void Close_File();
  // The top delimiter row from the header's hdr_spare1 ("0000": none, 0). A text that is not a
  // number raises error 13 to the caller.
  void Read_Top_Delimiter();
  int16_t RGB_Topdelim_Y() const { return m_Topdelim_Y; }

  // ---- The .qv3 header record and slots.
  // Reads the header record and hands its text to the header document. An XML length of 0 or
  // less is error 9 (reported while trapping is on) and leaves the document empty. True when the
  // text was handed over.
  bool Read_QV3_Headers();
  // The earlier form of the header read; nothing calls it. Errors go to the caller.
  void Read_RGB_Headers();
  // Writes the header document's text as the whole header record at offset 0 in one write and
  // flushes it to the disk. A text over 32000 bytes (Windows-1252) raises error 9 and leaves the
  // file as it was. Errors go to the caller.
  void Write_QV3_header();
  // Position (1-based) of slot frame_Num; error 6 when it passes the 32-bit range.
  int32_t RGB_video_adress(int16_t frame_Num) const;
  // Reads slot FNum (0 reads slot 1); DeComp also decodes it into the frame surface. A damaged
  // slot (outside the frames, cut short, a bad area descriptor or JPEG stream) decodes as the
  // corrupt-frame picture; a failure of the file itself is reported and sets
  // g_Sample_Read_Error.
  void Read_RGB_sample(int16_t FNum, bool DeComp);
  // The slot read last is damaged after all (the viewer found that its capture fields give no
  // time): the frame surface gets the corrupt-frame picture, which its fields then show until
  // another slot is read.
  void Corrupt_Frame_Read_Last();
  // Reads and decodes every slot in turn; nothing calls it. Errors go to the caller.
  void Read_All_RGB_Frames();

  // ---- Facts of the open recording.
  int32_t Num_Frames() const { return m_Num_Frames; }
  // The frames that lie wholly in the file: fewer than Num_Frames when the file ends inside the
  // frames its header names (a capture or a copy cut short). Counted from the file's size as the
  // slot reads last knew it, so a file that grows while it is open gains its frames.
  int32_t Whole_Frames() const { return m_Whole_Frames < 0 ? m_Num_Frames : m_Whole_Frames; }
  // The last field of the last whole frame, two fields to a frame as the window numbers them:
  // the field after which the recording ends.
  int32_t Last_Whole_Field() const { return 2 * Whole_Frames(); }
  // The slot read last lies past the end of the recording (beyond its whole frames, or beyond
  // its frame count): it holds neither a picture nor a capture time.
  bool Sample_Past_End() const { return m_Sample_Past_End; }
  // Counted in 32 bits: a legacy DV recording may run past 32767 fields (10 min 55 s).
  int32_t Num_fields() const;
  int16_t Width() const { return m_Width; }
  int16_t Height() const { return m_Height; }
  // The frame period playback steps by: the frame period of the open recording, halved for the
  // legacy DV containers.
  int16_t mill_per_frame() const;
  // The field period the field drawing counts time with.
  int32_t Mill_Per_Field() const { return m_Mill_Per_Field; }
  bool Read_only() const { return m_Read_only; }
  void Read_only(bool value) { m_Read_only = value; }
  // When set, Open_RGB_File opens a recording that cannot be had for writing (read-only on
  // disk, or refused for writing) for viewing, and sets Read_only to whether it did; when clear
  // (the default) such a recording is refused and Read_only is left alone.
  void Open_Read_Only_For_Viewing(bool allowed) { m_View_Read_Only = allowed; }

  // ---- The open file as it is now. Every read and write goes through the one descriptor the
  // open took, so a recording that another program renames or moves within its disk while it
  // is open is still the file these members see and write; File_name keeps the name it was
  // opened by.
  // The write bits of the open file (of File_name when none is open) are all clear.
  bool File_Write_Bits_Clear() const;
  // The open file has no name left on its disk: deleted, or moved to another disk (a copy, then
  // the original deleted). What is written into it now is lost when it is closed.
  bool File_Removed() const;
  // The .qv3 header text the open file holds now (Windows-1252 bytes), read through the open
  // descriptor; nothing when no .qv3 file is open or its header record cannot be read.
  std::optional<std::string> Header_Text_In_File() const;
  // Where the open file is now: File_name while that name still leads to it, otherwise the
  // name it has now, found through the open descriptor (recording/open_file_path.cpp).
  // Nothing when no file is open, or it has no name on its disk any more that leads to it
  // (deleted, moved to another disk).
  std::optional<std::string> Open_File_Path() const;
  // The last path at which the open file was found (by Open_File_Path), or File_name when it
  // has not been looked for under another name: what the operator last saw it called, once it
  // has no name left that leads to it.
  const std::string& Last_Known_Path() const {
    return m_Last_Found_Path.empty() ? m_File_Name : m_Last_Found_Path;
  }

  // ---- Identity and display members.
  // True when the header text last handed to the document contains "Zevarine" or "zevarine"
  // and parsed.
  bool is_Zevarine();
  // The header's marathon_mode; "n" when missing. Callers compare it with "y".
  std::string Marathon_mode();
  int16_t File_num() const { return m_File_Num; }
  // The header's b_show_goalline; the Let does not write the file. Error 91 when missing.
  bool Show_goalline();
  void Show_goalline(bool value);
  // The lap count of the legacy DV extra data; 0 for a .qv3 recording.
  int16_t Lap_Count() const;
  // The header's file_comment1; error 91 when missing.
  std::string File_comment1();

  // The header document, created (empty) when the handler has none. A header read replaces
  // it; hold no reference across an open.
  Cls_XML_header& Header();

  // ---- Surfaces (created at construction): element 0 of the deinterlace arrays holds the
  // decoded frame (source) and the line-doubled field (target); the rotate target the field
  // turned by 90 degrees.
  std::array<cDIBSection, 3> obj_DIB_Deint_source;
  std::array<cDIBSection, 3> obj_DIB_Deint_target;
  cDIBSection obj_DIB_Rotate_Source;
  cDIBSection obj_DIB_Rotate_Target;

  // ---- Capture side (the writer's members go here).
  // Owned by the capture side: everything from here to "End of the capture side". Nothing in the
  // viewer calls these; they make .qv3 recordings the way the capture program did, and the demo
  // recording maker and the tests use them.
  //
  // Accessors: none writes the file.
  // The size of the cropped frame; Cropped_Y also re-creates the crop surface at that size.
  void Cropped_X(int32_t x);
  void Cropped_Y(int32_t y);
  // The header's RGB_fps as a number (Get) or as text (Let).
  int16_t Measured_fps();
  void Measured_fps(int16_t fps);
  void RGB_fourcc(const std::string& fourcc);
  void RGB_JPEG_codec(const std::string& codec);
  int32_t RGB_Compressed_buffer_Size();
  std::string RGB_Max_Seen_size();
  void RGB_Max_Seen_size(const std::string& size);
  std::string RGB_Comp_Threshold();
  void RGB_Comp_Threshold(const std::string& threshold);
  // Values the next Create_QV3_header writes into the new header (the Gets of the same names
  // read the open recording).
  void RGB_Topdelim_Y(int16_t td_Y) { m_Topdelim_Y_New = td_Y; }
  void RGB_interlaced(bool interlaced) { m_Capture_Interlaced = interlaced; }
  void RGB_Rotated(bool rotated) { m_Capture_Rotated = rotated; }
  // The first quality Append_RGB_Frame and the slot sizing compress with.
  void Initial_Quality(int16_t quality) { m_Initial_Quality = quality; }

  // The writer's slot record: its JPEG area sized to `size` bytes (Initialize_RGB_sample), and
  // filled from an already compressed frame (Setup_RGB_sample; a size beyond the area is
  // refused with error 9). Append_RGB_sample then appends it.
  void Initialize_RGB_sample(int32_t size);
  void Setup_RGB_sample(int32_t capture_local, int32_t capture_mill, const uint8_t* source,
                        int32_t size, int32_t quality, int16_t width, int16_t height,
                        int32_t events);

  // Compresses captured frame `frame_number` of g_Video_Buffers at Comp_Quality into the JPEG
  // work buffer (Last_JPEG_Addr, Last_JPEG_Size). Errors are reported.
  void Compress_Frame(int16_t frame_number, int16_t Comp_Quality);
  // Chooses the slot's JPEG area D from three sample frames of g_Video_Buffers (of the
  // Video_Coll.Count() frames to come) and writes it into the header.
  void Calculate_Compressed_Size(const class Video_Buffer_Collection& Video_Coll);
  // Sizes the slot's JPEG area to jz bytes; 0 only says that compression failed.
  void Set_JPG_Maxsize(int32_t jz);
  // A new header document with the capture values above, written as the header record of
  // File_name; the file is created, or truncated when it exists, and closed again.
  void Create_QV3_header();
  void Compress_and_Write_RGB_frame() {}

  // The writer.
  // Creates File_name (truncating a file of that name) and keeps it open.
  void Create_File();
  void Initiate_QV3_File(const std::string& file_name);
  void Initiate_QVK_File();
  bool File_Initiated() const { return m_File_Initiated; }
  // A new default header tree, written into the file.
  void ReCreate_XML_header();
  std::string Get_DOM_string();
  // Opens File_name when closed (reading its header) and goes on at the end of the file.
  void Open_qv3_for_Append();
  // Appends the slot record as Setup_RGB_sample filled it.
  void Append_RGB_sample();
  // Appends a frame compressed elsewhere. A JPEG larger than the slot's area is refused (and
  // reported); nothing is written then.
  void Append_Compressed_RGB_Frame(int32_t Capture_Local, int32_t Capture_Mill,
                                   int32_t Capture_Delta, int16_t Used_Quality, int32_t JPEG_size,
                                   const uint8_t* JPEG_addr, int32_t HDMI_events);
  // Compresses captured frame `index` of g_Video_Buffers from Initial_Quality down (x 0.85 a
  // step) until it fits the slot's area, and appends it. A frame that does not fit even at the
  // lowest quality (3) is refused and reported; nothing is written then.
  void Append_RGB_Frame(int16_t index);
  void xFix_starttime() {}

  // What the writer made last, for the tools and the tests.
  const uint8_t* Last_JPEG_Addr() const { return m_Last_JPEG_Addr; }
  int32_t Last_JPEG_Size() const { return m_Last_JPEG_Size; }
  int32_t Area_Size() const { return m_Area_Size; }
  int32_t Measured_Sample_Size() const { return m_Measured_Sample_Size; }
  int32_t RGB_frames_appended() const { return m_RGB_frames_appended; }

 private:
  // Opens File_name for the writer, taking a file number: `create` makes the file or empties
  // the one there.
  void Open_For_Capture(bool create);
  // Opens File_name when closed, reads its header and goes to the end (the appends' step 1).
  void Reopen_For_Append();
  // Compress_Frame without its error report, for the callers that report under their own name.
  void Compress_Frame_Body(int16_t frame_number, int16_t Comp_Quality);
  // Writes the writer's slot record at the end of the file and counts it.
  void Write_Slot_Record();
  void Note_JPEG_Size(int32_t size);

  int32_t m_Crop_X = 0;
  int32_t m_Crop_Y = 0;
  cDIBSection m_Crop_Surface;
  Bitmap_Info m_Crop_Info;
  const uint8_t* m_Last_JPEG_Addr = nullptr;
  int32_t m_Last_JPEG_Size = 0;
  int32_t m_Area_Size = 0;
  bool m_Use_JPEG_Library = true;
  bool m_Capture_Interlaced = false;
  bool m_Capture_Rotated = false;
  int16_t m_Topdelim_Y_New = 0;
  bool m_Preview_On = false;
  int16_t m_Capture_Fps = 0;
  std::string m_File_Comment;
  int32_t m_Image_Size = 0;
  int16_t m_Initial_Quality = 0;
  bool m_File_Initiated = false;
  // The slot as the writer will write it next; its Area is D bytes.
  RGB_Sample m_Write_Sample;
  // Offset (0-based) where the next slot goes, and the noted starts of slots 1 and 2 (1-based).
  int64_t m_Append_Offset = 0;
  int64_t m_Slot1_Position = 0;
  int64_t m_Slot2_Position = 0;

 public:
  // ---- End of the capture side.

 private:
  // Takes the lowest free file number (1 to 511), as FreeFile did; error 67 when none is free.
  static int16_t Take_File_Number();
  static void Release_File_Number(int16_t number);
  // Closes the descriptor and gives the file number back; nothing else.
  void Release_File() noexcept;
  // After a failed open: the file released, the header document emptied, the frame facts reset.
  void Abandon_Open() noexcept;
  // The open's header read: the record read and its text parsed, or the file refused with what
  // is wrong with it.
  void Read_Header_For_Open();
  // Refuses the file being opened for the reason given (error 9 "Corrupt file, (<why>)").
  [[noreturn]] void Refuse_Open(const std::string& why);
  // The same for a header value that cannot be used; a header without this program's mark is
  // refused as another program's.
  [[noreturn]] void Refuse_Value(const std::string& problem);
  // The frame facts Close_File resets.
  void Reset_Recording_State();
  // Counts the whole frames of the open .qv3 recording in a file of file_size bytes.
  void Count_Whole_Frames(int64_t file_size);

  // The open recording.
  int16_t m_File_Num = 0;
  int m_Fd = -1;
  std::string m_File_Name;
  // Where Open_File_Path last found the open file; empty until it found it elsewhere.
  mutable std::string m_Last_Found_Path;
  std::string m_file_suffix;
  int64_t m_File_Size = 0;
  int32_t m_Slot_Base = qv3::Slot_Base_Position;
  int32_t m_Sample_Size = 0;
  int16_t m_Num_RGB_Frames = 0;
  int32_t m_Num_Frames = 0;
  int32_t m_Num_Fields = 0;
  int32_t m_Mill_Per_Frame = 0;
  int32_t m_Mill_Per_Field = 0;
  int16_t m_Width = 0;
  int16_t m_Height = 0;
  int16_t m_RGB_X = 0;
  int16_t m_RGB_Y = 0;
  bool m_RGB_Interlaced = false;
  std::string m_RGB_Fourcc;
  std::string m_RGB_Codec = "Intel";
  int16_t m_JPEG_Quality = 0;
  bool m_Rotated = false;
  int16_t m_Topdelim_Y = 0;
  bool m_Read_only = false;
  bool m_View_Read_Only = false;
  std::string m_Open_Refusal;

  // The slot read last.
  int16_t m_Last_Sample_Num = 0;
  RGB_Sample m_Sample;
  // The slot read last lies wholly in the file and within the frame count.
  bool m_Sample_Complete = false;
  // It lies past the end of the recording: not read at all.
  bool m_Sample_Past_End = false;
  // The frames wholly in the file; -1 while not counted (no .qv3 open), when every frame the
  // recording names counts as whole.
  int32_t m_Whole_Frames = -1;
  // Its area (the picture's bytes) has been read: a read without decoding reads only the
  // capture fields, and the area follows when the same slot is decoded.
  bool m_Sample_Area_Read = false;
  // The file's size as last known to the slot reads (0: ask).
  int64_t m_Slot_File_End = 0;
  int32_t m_Current_Frame = 0;
  int32_t m_Frame_Stamp = 0;
  const uint8_t* m_Frame_Bits = nullptr;

  QPaintDevice* m_Screen_HDC = nullptr;

  // Capture-side counters, written into the header when the recording is closed.
  int32_t m_RGB_frames_appended = 0;
  int32_t m_frames_appended = 0;
  int32_t m_Largest_JPEG = 0;
  int32_t m_Smallest_JPEG = 0;
  int16_t m_Segments = 0;
  int32_t m_Measured_Sample_Size = 0;
  // The capture-side encoder's work buffer, indexes 0 to 1000000.
  std::vector<uint8_t> m_JPEG_Buffer;

  // The legacy DV extra data (192 bytes); a .qv3 recording never fills it.
  std::array<uint8_t, 192> DV_Extra_Data{};

  int16_t M_index = 0;
  std::string M_ID;

  std::unique_ptr<Cls_XML_header> m_XML_Header;

  // Where a recording's header lies in its file.
  enum class Header_Layout : uint8_t { None, QV3_Record, QVK1_Record, AVI_Chunk };
  // The layout the header document was read in from the file m_Header_Read_From; None when the
  // document was not read from a file. A file's name says nothing of its layout: a .qv3
  // recording renamed .qv1, .bak or to no suffix at all still has its header in its record.
  Header_Layout m_Header_Read_In = Header_Layout::None;
  std::string m_Header_Read_From;
  // Remembers that the document was just read from File_name in that layout; None forgets.
  void Header_Read_In(Header_Layout layout);
  // Where the header is kept: the layout it was read in from File_name, or else the layout the
  // suffix gives a new recording.
  Header_Layout Header_Kept_In() const;

  // ==== Header-backed facts, race data and results, properties text, time conversions ====
  // The members below tell the rest of the program what the open recording is and keep its race
  // data. A member that reads or writes the header creates the header document when the handler
  // has none, then forwards to one member of it: a missing element (error 91), a text that is
  // not a number (13) or a 16-bit overflow (6) reaches the caller. A setter marked "persists"
  // writes the header into the file itself (Write_XML_Header); every other setter changes the
  // document only, and its caller writes the header when it is done.
 public:
  // -- Header persistence.
  // Writes the header document back into the recording, stamped with the time and the program.
  // Errors are reported; the write returns normally.
  void Write_XML_Header();
  // Whether the recording keeps a header this program rewrites. A header read from a file is
  // kept in the layout it was read in, whatever the file is named: a .qv3 header record, a
  // QVK1 record (.qv1, .qv2) or an AVI header chunk. A header that was not read from the file
  // (a recording being made) goes where the suffix says: .qv3 in any case, .qv1, .qv2, or an
  // AVI with a header chunk. Refreshes the suffix from the file name.
  bool Has_XML_header();
  const std::string& Current_File_Suffix() const { return m_file_suffix; }
  // The header is kept in a .qv3 header record, which can be read back on its own.
  bool Header_In_QV3_Record() const { return Header_Kept_In() == Header_Layout::QV3_Record; }

  // -- The file and its frames.
  // The file's length; error 6 for a file of 2 GiB or more, error 53 when it is missing.
  int32_t File_size() const;
  // The header's frame count, and twice it as fields (up to 65534 for 32767 frames).
  int32_t QV3_Num_Frames();
  int32_t QV3_Num_fields();
  // The header's frame count at 25 frames per second, rounded half to even.
  int16_t Seconds();
  bool RGB_Rotated();
  std::string Creation_date();
  void Creation_date(const std::string& value);
  // last_capture_time, or the creation date when it is missing.
  std::string Last_Capture_time();
  void Last_Capture_time(const std::string& value);
  void Running_Fps(int16_t fps);
  void Golfing(bool value);

  // -- The capturing computer and program (fixed texts when an element is missing).
  std::string Computer_name();
  std::string Computer_CPUInfo();
  std::string OS_version();
  std::string OS_bitness();
  std::string CPU_bitness();
  std::string Capture_Info();
  void Capture_Info(const std::string& value);
  std::string Phidget_serial();
  std::string Program_ID();
  std::string Program_Major();
  std::string Program_Minor();
  std::string Program_Revision();

  // -- Rotation of the streams (b_stream_rotated of a stream header). The Let of rotated sets
  // stream 1 and persists; it has no trap of its own, so a header without stream 1 raises
  // error 91 to the rotation command and the file is left as it was. The Get of rotated is the
  // flag of stream 1 in the legacy containers' stream table, never the .qv3 rotation (that is
  // RGB_Rotated): false while no legacy recording is read.
  bool rotated() const;
  void rotated(bool value);
  bool Stream_rotated(int16_t stream);
  void Stream_rotated(int16_t stream, bool value);

  // -- Overlay flags, goal line, lanes.
  bool Lanes_flipped();
  void Lanes_flipped(bool value);
  bool Lanes_reversed();
  void Lanes_reversed(bool value);
  // True when the element is missing.
  bool Lanes_Visible();
  void Lanes_Visible(bool value);
  // The race section's event name, "Unknown" when missing. The Let writes the first event_name
  // anywhere and persists.
  std::string Event_name();
  void Event_name(const std::string& value);
  // Fills the four in turn; a failure stops at the element concerned.
  void Get_Goalline(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2);
  // Does not persist (Fix_Goal_Line does).
  void Set_Goal_Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // Does not persist (Lane_count does).
  void Num_Lanes(int16_t value);
  int16_t Start_lane();
  bool Start_Lane_Zero();
  void Start_Lane_Zero(bool value);

  // -- The frame and field on display.
  // The field (1 or 2) within its frame of the field drawn last.
  int16_t Field_To_Show() const;
  int16_t xField_To_Show() const { return Field_To_Show(); }
  // The field number drawn last, and the same counted from the legacy start field.
  int32_t xCurrent() const { return m_Displayed_Field; }
  int32_t Current_net() const { return m_Displayed_Field - m_Legacy_Start_Field + 1; }
  // The capture event counter of the frame slot read last.
  int32_t Capture_HDMI_events() const { return m_Sample.Capture_Events; }
  // The frame held by the legacy frame store; 0 for a .qv3 recording.
  int32_t Frame_in_store() const { return m_Frame_In_Store; }
  // Fields of the legacy DV extra data; 0 for a .qv3 recording, which never fills it.
  int32_t Capture_mill_time() const;
  int32_t Frame_time() const;
  // "\r\n" and "DV frame timestamp = " with the legacy extra data's capture time.
  std::string Timestamp_string() const;
  // The capture time of the frame read last: the slot's for a .qv3, the legacy extra data's for
  // a .qv1 or .qv2, 0 otherwise; formatted as a race time (nothing for other suffixes).
  int32_t Timestamp_long() const;
  std::optional<std::string> Timestamp_formatted() const;

  // -- Player times (milliseconds): the legacy reader's frame time, the time of the field drawn
  // last, each less the base time.
  float Player_Time() const { return m_Player_Time - m_Base_Time; }
  float Player_Effective_Time() const { return m_Elapsed_Time - m_Base_Time; }
  void Set_Base_time(bool from_player_time) { m_Base_Time = from_player_time ? m_Player_Time : 0; }
  bool has_Base_Time() const;

  // -- Members of the sibling products and the legacy containers whose values this program
  // never sets; they keep their interface and report nothing.
  bool has_selrect() const { return false; }
  int16_t impact_pos() const { return 0; }
  int16_t Impact_Time() const { return 0; }
  int16_t Model_frame_at_Impact() const { return 0; }
  bool Is_Deinterlaced() const { return false; }
  int16_t model_Frame() const { return 0; }
  int16_t AVI_length_Seconds() const { return 0; }
  int16_t Weight_percent() const { return 0; }
  int16_t SelRect_top() const { return 0; }
  int16_t SelRect_left() const { return 0; }
  int16_t SelRect_right() const { return 0; }
  int16_t SelRect_bottom() const { return 0; }
  int16_t SelRect_width() const { return 0; }
  int16_t Selrect_Height() const { return 0; }
  std::string Hash_atype() const { return {}; }
  std::string DV_date() const { return {}; }
  int16_t coord_x(int16_t /*channel*/) const { return 0; }
  int16_t coord_y(int16_t /*channel*/) const { return 0; }
  void Owner(const std::string& owner) { m_Owner = owner; }
  void Tolerances(int16_t hue, int16_t saturation, int16_t luminance) {
    m_Tolerances = {hue, saturation, luminance};
  }

  // -- Race data: lanes, goal line, heats, results (heat and lane numbers as the header keys
  // them; the windows use heat 1 and lanes 0 to 15).
  std::string Zevarine_Marathon_Class_Name(int16_t Class);
  void Zevarine_Marathon_Class_Name(int16_t Class, const std::string& name);
  std::string Zevarine_Marathon_Class_Start(int16_t Class);
  void Zevarine_Marathon_Class_Start(int16_t Class, const std::string& start);
  int16_t Lane_count();
  // Persists.
  void Lane_count(int16_t lanes);
  void File_Lane_Pos(int16_t lane, int32_t x, int32_t y);
  // The lane mark's position, narrowed to 16 bits (error 6 above 32767).
  int16_t LaneX(int16_t lane);
  int16_t LaneY(int16_t lane);
  // Does nothing; the results are stored through Heat_result and its siblings.
  void xSet_Time(int16_t lane, int32_t time);
  // Persists.
  void Fix_Goal_Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // A heat id of exactly one blank reads as empty. The Let does not persist; Update_Heat_ID
  // does.
  std::string heat_id(int16_t heat);
  void heat_id(int16_t heat, const std::string& id);
  void Update_Heat_ID(int16_t heat, const std::string& id);
  std::string Heat_comment(int16_t heat);
  void Heat_comment(int16_t heat, const std::string& comment);
  int32_t Heat_result(int16_t heat, int16_t lane);
  void Heat_result(int16_t heat, int16_t lane, int32_t time);
  int32_t Heat_Clicktime(int16_t heat, int16_t lane);
  void Heat_Clicktime(int16_t heat, int16_t lane, int32_t tick);
  int32_t Heat_Goalfield(int16_t heat, int16_t lane);
  void Heat_Goalfield(int16_t heat, int16_t lane, int32_t field);
  // As Heat_result, but 0 without asking the header while no recording has been named.
  int32_t Heat_time(int16_t heat, int16_t lane);
  void Heat_time(int16_t heat, int16_t lane, int32_t time);
  void Start_local_mill(int16_t heat, int32_t mill);
  void Start_PC_mill(int16_t heat, int32_t mill);
  // The heat's start as a local time of day and as a millisecond tick; 0 without asking the
  // header while no recording has been named.
  int32_t Start_local_Mill_Time(int16_t heat);
  int32_t Start_PC_Mill_time(int16_t heat);
  void Start_PC_Mill_time(int16_t heat, int32_t mill);
  // 0 when the element is missing or not a number.
  int32_t Start_HDMI_events(int16_t heat);
  void Start_HDMI_events(int16_t heat, int32_t events);
  // The heat starts now (local time of day and tick), or is cleared; both persist.
  void Set_Multi_Start(int16_t heat);
  void Clear_Multi_Start(int16_t heat);
  // Clears the local start of every heat; does not persist.
  void Clear_Heats();
  // 0 when the element is missing or holds no 32-bit number.
  int32_t Heat_Start_Correction(int16_t heat);
  // Persists.
  void Heat_Start_Correction(int16_t heat, int32_t mill);
  // Empty when missing.
  std::string Capture_source();
  void Capture_source(const std::string& value);
  std::string Capture_property();
  void Capture_property(const std::string& value);
  std::string Capture_sample_size();
  void Capture_sample_size(const std::string& value);

  // -- Properties text and diagnostics.
  // The properties window's text of the open .qv3 recording, lines joined by CR LF; empty while
  // no recording is named. Errors (a recording without frames, a missing file) reach the caller.
  std::string QV3_Properties();
  // The file's dates in the general date format. Errors reach the caller.
  std::string DateLastModified() const;
  std::string DateCreated() const;
  // -1 when the file exists but cannot be had for itself (unreadable, or locked by another
  // holder), 0 when it can, -999 when it does not exist.
  static int16_t IsFileInUse(const std::string& path);
  // Compares the named recording's slot size in its header with the distance between its first
  // two slot markers, and says "sample size missmatch!" when they differ. The open recording is
  // left as it is. Errors (fewer than two markers among the first 400000 bytes) reach the caller.
  void Analyze_Sample_Length(const std::string& file_name);
  void DIB_to_File(bool do_Compress, cDIBSection* obj_DIB_array, int16_t last_DIB);

  // -- Time synchronisation and pre-read.
  // The field (or, stepping by frames, the frame) shown at a time from the start, in ms.
  int32_t Synch_time(float time);
  // The field (or frame) at a percentage of the recording; nothing after a reported error.
  std::optional<int32_t> Synch_percentage(int16_t percent);
  // A model frame moved by the video offset, kept within 1 to Num_Frames.
  int16_t Synch_model(int16_t model_Frame);
  int16_t Video_Offset() const { return m_Video_Offset; }
  void Video_Offset(int16_t offset) { m_Video_Offset = offset; }
  // The time of the picture drawn last, in whole milliseconds, and in seconds as "#0.00".
  int32_t Effective_time() const;
  std::string Formatted_Time() const;
  void set_Synchtype(int16_t sType) { m_Synch_Type = sType; }
  int16_t Synch_type() const { return m_Synch_Type; }
  // Reads the whole open file into memory for the legacy frame reader. Errors reach the caller.
  void Read_File_to_Memory();
  // Reads the open file once from its start to its end, so later reads come from the cache.
  void Preread_File();
  // The handler's events, which no window handles: the pre-read's progress in percent (-1 when
  // done), and the start and end of a read into memory.
  std::function<void(int16_t& percent)> On_Preread_Progress;
  std::function<void()> On_Read_To_Memory_Start;
  std::function<void()> On_Read_To_Memory_End;

 private:
  // Kept by the field drawing: the field number drawn last, its field within the frame (1 or 2),
  // its time from the start field, and the legacy start field (0 for a .qv3, counted as 1).
  int32_t m_Displayed_Field = 0;
  int32_t m_Field_In_Frame = 0;
  float m_Elapsed_Time = 0;
  int16_t m_Legacy_Start_Field = 0;
  // Kept by the legacy containers: the frame in store and its player time, the AVI header chunk.
  int32_t m_Frame_In_Store = 0;
  // Stream 1's rotation in the legacy stream table; nothing reads that table yet.
  bool m_Legacy_Stream1_Rotated = false;
  float m_Player_Time = 0;
  int32_t m_QVXM_Pos = 0;
  float m_Base_Time = 0;
  std::string m_Owner;
  std::array<int16_t, 3> m_Tolerances{};
  // The conversions: stepping by frames (legacy) or fields, what they computed last.
  bool m_Frame_Mode = false;
  int32_t m_Synch_Frame = 0;
  int32_t m_Synch_Field = 0;
  int16_t m_Video_Offset = 0;
  int16_t m_Synch_Type = 0;
  // The whole file, when read into memory.
  std::vector<uint8_t> m_File_Bytes;
  bool m_File_In_Memory = false;
  // ==== end of header-backed facts, race data, properties text, time conversions ====

  // ==== Frames decoded, fields drawn, header members with their own persistence ====
  // A slot read with decoding leaves the frame in obj_DIB_Deint_source(0), at the JPEG's own
  // size; the field drawing line-doubles one field of it into obj_DIB_Deint_target(0), turns that
  // into obj_DIB_Rotate_Target for a recording captured rotated, and draws it scaled into a box.
  // Every frame that cannot be shown (a slot cut short or beyond the frames, a JPEG byte count
  // outside the slot's area, a stream the decoder refuses, raw pixels fewer than the picture)
  // shows the corrupt-frame picture instead; nothing is read outside the slot. A message box of
  // this per-field path shows once per recording. Stepping field by field allocates nothing once
  // the surfaces have the frame's size.
 public:
  // -- Capture fields of the slot read last.
  int32_t QV3_Capture_mill() const { return m_Sample.Capture_Mill; }
  // Error 6 outside -32768 to 32767.
  int16_t QV3_Capture_Delta() const;
  // The same as the slot holds it, whatever its size.
  int32_t QV3_Capture_Delta_Mill() const;
  int32_t QV3_Capture_local() const { return m_Sample.Capture_Local; }
  int16_t QV3_Compression_Quality() const;
  int32_t QV3_JPEG_Size() const { return m_Sample.JPEG_Size; }
  // Which field of its frame (1 or 2) and which frame the field drawing showed last.
  int16_t QV3_Displayed_Field() const;
  int16_t QV3_Displayed_Frame() const { return m_Displayed_Frame; }
  // The heat's start on the capture clock (start_pc_mill of heat 1).
  int32_t RGB_startmill();
  // The frame stamp less the heat start, plus 20 while the second field is on screen.
  int32_t RGB_TimeStamp();
  // The same against the legacy extra data's heat start, less its goal compensation below 500;
  // the heat is not used.
  int32_t Multi_TimeStamp(int16_t heat) const;
  // The legacy extra data's heat start; 0 for a .qv3 recording.
  int32_t Old_HeatStart() const;
  // Stores RGB_sample_size in the document only.
  void RGB_Sample_Size(int32_t size);

  // -- Drawing. The box is the picture box drawn into (recording/draw_box.h).
  // Reads, decodes and line-doubles field Field_to_Display (fields 1 and 2 are frame 1) and
  // draws it scaled to the box, then refreshes the box. Nothing is drawn while the slot read
  // has failed. Errors are reported.
  void Draw_RGB_Field(int32_t Field_to_Display, Draw_Box& box);
  // The field surface (turned, for a rotated recording) scaled to the box. Errors go to the
  // caller.
  void Draw_Current_Field(Draw_Box& box);
  // Reads and decodes the frame and draws it whole; nothing calls it. Errors go to the caller.
  void Draw_RGB_frame(int16_t frame, Draw_Box& box);
  // The whole decoded frame (turned, for a rotated recording) scaled to the box, then refreshes
  // the box. Errors go to the caller.
  void Draw_Current_RGB_frame(Draw_Box& box);
  // A pixel of the field on screen (the turned one for a rotated recording), x and y from the
  // top-left; all bits set outside the surface.
  int32_t Get_Field_Pixel(int16_t x, int16_t y) const;
  void Let_Field_Pixel(int16_t x, int16_t y, int32_t Pixel);
  void Set_Field_Pixel(int32_t x, int32_t y, int32_t colour);
  // The device contexts of the field surface and of the turned field.
  Surface_DC* DEint_HDC() const { return obj_DIB_Deint_target[0].hDC(); }
  Surface_DC* Rotated_HDC() const { return obj_DIB_Rotate_Target.hDC(); }
  // The header's RGB_interlaced; the Set stores it in the document only.
  bool RGB_interlaced();
  void Set_RGB_interlaced(bool interlaced);
  // The handler's second event, which no window handles: the field surface was re-created for
  // a frame of another size.
  std::function<void()> On_Field_Surface_Recreated;

  // -- Header members with their own persistence rule.
  // The top delimiter row as text, "0000" for none; the Let does not persist.
  std::string Hdr_spare1();
  void Hdr_spare1(const std::string& value);
  // The Let persists.
  bool Lanes_locked();
  void Lanes_locked(bool value);
  // The legacy drawing's mirror flag; kept here only, never stored.
  int16_t flip() const { return m_Flip; }
  void flip(int16_t value) { m_Flip = value; }

 private:
  // Decodes (or copies, for raw pixels) the slot read last into the frame surface, or paints the
  // corrupt-frame picture there.
  void Decode_Sample(int16_t FNum);
  bool Decode_JPEG_Sample(cDIBSection& frame);
  bool Copy_Raw_Sample(cDIBSection& frame);
  // Doubles one field of the frame surface into the field surface (field argument 2: the
  // first field, 1: the second).
  void Double_Field(int16_t field_argument);
  // Draws the surface, or the field turned into the rotated surface, scaled to the box; false
  // when the turned surface does not fit the one to turn.
  bool Draw_Turned_Or_Plain(cDIBSection& surface, Draw_Box& box);
  // A message box of the per-field path, shown the first time only for the open recording.
  enum Frame_Message : uint8_t {
    Msg_Library = 1,
    Msg_Read_JPG = 2,
    Msg_Deinterlace_Size = 4,
    Msg_Field_Rotate = 8,
    Msg_Frame_Rotate = 16,
  };
  void Show_Once(Frame_Message which, const std::string& prompt, int buttons);

  int16_t m_Displayed_Frame = 0;
  bool m_Size_Mismatch = false;
  // The slot read last has been decoded into the frame surface (a read without decoding leaves
  // it false, so a later decoding read of the same slot decodes it).
  bool m_Sample_Decoded = false;
  uint8_t m_Messages_Shown = 0;
  Jpeg_Decoder m_Decoder;
  int16_t m_Flip = 0;
  // ==== end of frames decoded, fields drawn ====

  // ==== Sibling dog-racing header fields (handler_sibling_dog.cpp) ====
  // The section and box records the sibling dog-racing product writes into the same header
  // format; nothing in this program calls these. Each forwards to the header document (created
  // empty when there is none): a missing element is error 91 to the caller unless noted. The
  // Lets change the document only; the caller's next Write_XML_Header stores them. "Trapped"
  // Gets report a failure under their own name while error trapping is on and give 0 or "".
 public:
  int32_t Bren_heat_start_local();
  void Bren_heat_start_local(int32_t mill);
  std::string Bren_start_DateTime();
  void Bren_start_DateTime(const std::string& value);
  int32_t Bren_start_HDMI_events();
  void Bren_start_HDMI_events(int32_t events);
  // bren_start_PC_mill as a number. Trapped.
  int32_t Bren_start_PC_mill();
  void Bren_start_PC_mill(int32_t mill);
  // "0" when missing. Trapped.
  std::string Bren_box_delay();
  void Bren_box_delay(const std::string& delay);
  // The header's goal offset ("0" when missing or not a number), or the legacy extra data's
  // goal compensation when that is above 0 and the header's offset is zero. Trapped.
  std::string Bren_Goal_compensation();
  void Bren_Goal_compensation(const std::string& comp);
  // The rule above on its own: extra_compensation from the extra data, header_text as the
  // header gives it. Error 13 when header_text is not a number.
  static std::string Compensated_Goal(int16_t extra_compensation, const std::string& header_text);
  // "0" when missing or not a number.
  std::string Bren_Split_compensation();
  void Bren_Split_compensation(const std::string& comp);
  // "True"/"False"; false when missing, and the Let stores nothing then.
  bool Bren_dead_heat(int16_t box);
  void Bren_dead_heat(int16_t box, bool dead_heat);
  // Trapped; 0 when missing.
  int32_t Bren_Heat_Click_Time(int16_t box);
  void Bren_Heat_Click_Time(int16_t box, int32_t tick);
  // dog_split_time when Split, else dog_heat_time. Trapped.
  int32_t Bren_Heat_time(int16_t box, bool Split);
  void Bren_Heat_time(int16_t box, bool Split, int32_t time);
  // Trapped.
  int16_t Bren_heat_frame(int16_t box);
  void Bren_heat_frame(int16_t box, int16_t frame);
  int16_t Bren_split_frame(int16_t box);
  void Bren_split_frame(int16_t box, int16_t frame);
  std::string Bren_Dog_name(int16_t box);
  void Bren_Dog_name(int16_t box, const std::string& name);
  std::string Bren_event();
  void Bren_event(const std::string& value);
  std::string Bren_Heat_ID();
  void Bren_Heat_ID(const std::string& value);
  std::string Bren_Heat_Name();
  void Bren_Heat_Name(const std::string& value);
  // "" when missing.
  std::string Bren_Heat_Length();
  void Bren_Heat_Length(const std::string& value);
  void Bren_split_firewire_ID(const std::string& id);
  void Bren_goal_firewire_ID(const std::string& id);
  // phidget_serial of the file data; stores nothing when missing.
  void Phidget_serial(const std::string& serial);
  std::string Bren_Goal_Finish();
  // Stores nothing when missing.
  void Bren_Goal_Finish(const std::string& value);
  std::string Bren_Goal_Split();
  // Stores nothing when missing.
  void Bren_Goal_Split(const std::string& value);
  // The camera number of the legacy extra data; 0 for a .qv3 recording.
  int16_t Bren_Camera() const;
  // ==== end of sibling dog-racing header fields ====

  // ==== Benchmark probes of the imaging path ====
  // Timing probes for one PAL DV frame: decoding a DV sample frame into the frame surface,
  // line doubling it into the field surface and turning that. No window calls them. The sample
  // frame is made once per program by the DV encoder from a fixed picture (colour bars over a
  // grey ramp): the program carries no DV frame of its own. The probes write into the surfaces
  // the field drawing keeps its frames in, so each one makes the next field draw decode again.
 public:
  // The frame and field surfaces to 720 x 576 and the turned one to 576 x 720, the sample loaded
  // into m_Bench_Sample on the way. Errors reach the caller.
  void Bench_Prepare();
  // The first time: the decompression record (format, sample frame, surfaces). Then the sample
  // decoded into the frame surface; the decode's result (1 or 0) is kept in Draw_Result().
  void Benchmark_Decomp_Once();
  // The frame surface line-doubled into the field surface, field m_Field_In_Frame.
  void Benchmark_Deint_Once();
  // The field surface turned a quarter into the turned surface (720 x 576 read).
  void Benchmark_Rotate_Once();
  // Twenty reads of 144000 bytes at file position 2880000, then "Get time = " and the mean
  // milliseconds per read. Needs an open file (error 52 without); a short file reads short.
  void benchmark_getfile();
  void benchmark_deint() {}
  void Benchmark_Rotate(int16_t /*rot_version*/) {}
  void Benchmark_Decomp() {}
  void benchmark_mirror() {}
  void Benchmark_Draw_to_Picture() {}
  void Benchmark_Draw_to_Picture_Once() {}
  void Benchmark_Draw_to_DC() {}
  // The results of the timed steps above, which time nothing: 0 each.
  int32_t Bench_rotate() const { return m_Bench_Results[0]; }
  int32_t Bench_rotate_asm() const { return m_Bench_Results[1]; }
  int32_t Bench_deint() const { return m_Bench_Results[2]; }
  int32_t Bench_mirror() const { return m_Bench_Results[3]; }
  int32_t Bench_decomp() const { return m_Bench_Results[4]; }
  int32_t Bench_draw_to_picture() const { return m_Bench_Results[5]; }
  int32_t Bench_draw_to_DC() const { return m_Bench_Results[6]; }
  // The result of the last decode into a surface (1 drawn, 0 not).
  int32_t Draw_Result() const { return m_Draw_Result; }
  // The decompression record: prepared once, the DV format of the sample, the sample itself.
  // (The time code of the last DV frame the capture writer appended is kept with the writer.)
  struct DV_Decompress_Record {
    bool Prepared = false;
    Bitmap_Info_Header Format{};
    std::vector<uint8_t> Sample;
    const uint8_t* Sample_Addr = nullptr;
  };
  const DV_Decompress_Record& DV_Decompress() const { return m_DV_Decompress; }
  // The sample Bench_Prepare loaded, and the address of its first byte.
  const std::vector<uint8_t>& Bench_Sample() const { return m_Bench_Sample; }
  const uint8_t* Bench_Sample_Addr() const { return m_Bench_Sample_Addr; }

 private:
  // The surfaces were written by a probe: the field drawing must not take them for its own.
  void Bench_Forget_Drawn();
  DV_Decompress_Record m_DV_Decompress;
  std::vector<uint8_t> m_Bench_Sample;
  const uint8_t* m_Bench_Sample_Addr = nullptr;
  std::array<int32_t, 7> m_Bench_Results{};
  // ==== end of benchmark probes ====

  // ==== Trace points, drawing objects and free texts, the XML dump, the .qv2 conversion ====
  // (legacy_trace.cpp, legacy_convert.cpp) Members of the sibling products that share the legacy
  // DV containers; no window of this program calls them.
  //
  // A trace record (88 bytes, little-endian) lies in each DV frame at byte 48008 of the frame
  // data: "QVTD", the number 87, two bytes not interpreted, then X and Y (at 8 and 48) of the two
  // fields of channels 1 to 10, 16-bit each, element (f, c) at 2 x ((c - 1) x 2 + (f - 1)). A
  // frame whose data is shorter than the record's end is error 9, never a write outside it.
  // Closing the recording forgets its trace array and the current record.
 public:
  static constexpr size_t Trace_Record_Size = 88;
  static constexpr size_t Trace_Record_Offset = 48008;
  using Trace_Record = std::array<uint8_t, Trace_Record_Size>;
  // X or Y of the current record for the field of the frame shown last and the channel; a field
  // outside 1 to 2 or a channel outside 1 to 10 is error 9.
  int16_t Trace_X(int16_t channel) const;
  int16_t Trace_Y(int16_t channel) const;
  // The header's trace channel settings; the Lets persist. The colour's Get gives 0 on any error.
  int32_t Trace_Color(int16_t channel);
  void Trace_Color(int16_t channel, int32_t color);
  std::string Trace_Name(int16_t channel);
  void Trace_Name(int16_t channel, const std::string& name);
  bool Trace_Bezier(int16_t channel);
  void Trace_Bezier(int16_t channel, bool bezier);
  int16_t Trace_Thickness(int16_t channel);
  void Trace_Thickness(int16_t channel, int16_t thickness);
  // Sets the channel's point for the field shown last, marks the record, puts it into the frame
  // in store and writes that frame back (the trace array follows when it holds the frame).
  void Update_Trace_Data(int16_t channel, int16_t x, int16_t y);
  // Zeroes every point of the current record, puts it into the frame and writes the frame back.
  void Clear_Trace_Data();
  // Clear_Trace_Data on every frame of stream 1.
  void Clear_all_Traces();
  // Writes the frame in store back where it was read: an AVI's frame chunk, a .qv1/.qv2 frame of
  // its stream; nothing for other suffixes. Error 9 with no frame in store, 70 when read-only.
  void Rewrite_DV_frame();
  // Reads the whole record of the frame in store and where "QVTD" first lies in the frame's
  // first 100000 bytes (1-based, 0 when absent).
  void Read_Trace_Data();
  // The records of every frame of the open recording, stream 1.
  void Read_Trace_Array();
  // The point of the channel in the field (frame and parity of the field) from the array.
  void Trace_Array_Coords(int16_t channel, int32_t field, int16_t& x, int16_t& y) const;
  // The array's record of the frame into the current record; errors are ignored.
  void Get_Current_Trace_data(int16_t frame) noexcept;
  void Debug_Trace_Array() {}
  void Debug_m_Trace_Data(const std::string&) {}
  const Trace_Record& Trace_Current() const { return m_Trace_Current; }
  const Trace_Record& Trace_Read() const { return m_Trace_Read; }
  int32_t Trace_Pos() const { return m_Trace_Pos; }
  int32_t Trace_Array_Count() const { return static_cast<int32_t>(m_Trace_Array.size()); }

  // Writes the text (Windows-1252) as the whole of "dumpxml.xml" in the program's folder, or in
  // the application-data folder where the program's folder takes no file; never through a link.
  // Returns the path written.
  std::string Dump_XML_String(const std::string& text);
  // The same into the first of the folders that takes the file; the last failure is raised when
  // none does.
  static std::string Dump_Text_Into(const std::vector<std::string>& folders,
                                    const std::string& text);
  // Parses the DV packs of the frame in store (recording/dv_dif.h keeps what it found).
  void Parse_DV_header();
  // Cross-fades the current frame over the first by Blend_faktor/30 into the overlay target and
  // draws it into the box. Surfaces of another size than the overlay source are error 9.
  void A_Blend(Draw_Box& p_box);
  // The header's drawing object o_Number (document only).
  void Save_Graph_object(int16_t o_Number, int16_t o_Type, int16_t o_Layer, int32_t o_Color,
                         int16_t o_Linetype, int16_t o_Linewidth, bool o_Filled, int16_t x1,
                         int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t x4,
                         int16_t y4);
  void Load_Graph_object(int16_t o_Number, int16_t& o_Type, int16_t& o_Layer, int32_t& o_Color,
                         int16_t& o_Linetype, int16_t& o_Linewidth, bool& o_Filled, int16_t& x1,
                         int16_t& y1, int16_t& x2, int16_t& y2, int16_t& x3, int16_t& y3,
                         int16_t& x4, int16_t& y4);
  // Header texts (document only): file_comment<number>, subject_name, anp_line[id], anp_file_lines,
  // anp_file_name, specapp1 and a stream's camera_ID.
  std::string comment(int16_t number);
  void comment(int16_t number, const std::string& text);
  std::string Subject_name();
  void Subject_name(const std::string& name);
  std::string anp_line(int16_t Line_Num);
  void anp_line(int16_t Line_Num, const std::string& text);
  int16_t anp_file_lines();
  void anp_file_lines(int16_t lines);
  std::string anp_filename();
  void anp_filename(const std::string& name);
  std::string SpecApp();
  void SpecApp(const std::string& text);
  std::string Camera_ID(int16_t stream);
  void Camera_ID(int16_t stream, const std::string& id);
  // Writes the open DV recording's frames (stream 1) as a new .qv2 recording beside it, named
  // after it with the suffix "qv2", with a new default header counting them. Refused (error 58)
  // when that file exists, its own source among them; a failure removes the unfinished file.
  // Returns the path written.
  std::string Convert_TO_QV2();
  // The legacy drawing's single-stream display (a quarter-turned field of a two-stream recording
  // drawn over the whole box).
  void Show_Single_Stream(int16_t value) { m_Single_Stream = value; }
  int16_t Single_Stream() const { return m_Single_Stream; }
  // Sets the number of streams (1 to 5, else error 9); the frame buffer grows to hold them.
  void Force_num_Streams(int16_t count);
  void Seek_end() {}
  // Opens File_name for reading and writing when no file is open; reads nothing.
  void Open_File_Clean();
  // Closes the open file and nothing else.
  void Close_File_clean();

 private:
  // The current legacy frame's data and length, error 9 unless it holds the trace record.
  uint8_t* Trace_Frame_Data();
  Trace_Record m_Trace_Read{};
  Trace_Record m_Trace_Current{};
  std::vector<Trace_Record> m_Trace_Array;
  int32_t m_Trace_Pos = 0;
  int16_t m_Single_Stream = 0;
  // ==== end of trace points, drawing objects, free texts, dump, conversion ====

  // ==== Golf and grade header items, header appends and rewrites, frames kept in memory ====
  // (legacy_golf.cpp, legacy_header_append.cpp, legacy_frame_store.cpp). Nothing in this program
  // calls these; they keep the meaning of the golf product's header items and of the chunks the
  // older capture program put into AVI recordings. The header items forward to the header
  // document (created empty when there is none): a missing element is error 91 to the caller.
  // The Lets change the document only; the Set_ operations and Update_Player_Comment persist.
 public:
  std::string Must_print();
  void Must_print(const std::string& value);
  std::string Graded_at();
  void Graded_at(const std::string& value);
  bool Graded_active();
  void Graded_active(bool value);
  std::string Grade_slice();
  void Grade_slice(const std::string& value);
  std::string Grade_direction();
  void Grade_direction(const std::string& value);
  std::string Grade_top();
  void Grade_top(const std::string& value);
  std::string Grade_toe();
  void Grade_toe(const std::string& value);
  std::string Grade_club();
  void Grade_club(const std::string& value);
  std::string Grade_comment();
  void Grade_comment(const std::string& value);
  void File_comment1(const std::string& value);
  std::string Venue();
  void Venue(const std::string& value);
  std::string Player_Comment();
  // The file name is not used; the comment goes into the open recording's header.
  void Update_Player_Comment(const std::string& file_name, const std::string& comment);
  // The swing fields from the picture on display (qv1/qv2: the field, avi/AVI: the frame) or
  // as given, by suffix; other suffixes set nothing. Each persists in every case.
  void Set_This_Impact_Frame();
  void Set_Specific_Impact_Field(int16_t field);
  void Set_Specific_Top_Frame(int16_t field);
  void Set_Frames_no(int16_t count);
  void Set_Selrect_stream1(int16_t Bottom, int16_t Left, int16_t Right, int16_t Top);
  // The slot's JPEG area the capture writer chose (D).
  int32_t Rounded_Compressed_Size() const { return m_Area_Size; }
  // The whole box black.
  void Fill_PBox(Draw_Box& p_box);

  // -- AVI recordings opened by Open_AVI_File. Each takes the RIFF header from the file: a file
  // whose RIFF size does not match its length, or that has more than one RIFF part, is refused
  // (error 5) before anything is written; so is a file held read-only (error 70).
  // The main AVI header's frame period := 1000000 / fps (rounded half to even; 0 is error 11).
  void Force_Framerate(int32_t fps);
  // Appends a "PKHD" chunk holding a fresh DV header record at the end of the RIFF data.
  void Append_DV_header();
  // Appends a "QVXM" chunk holding a new default header (golf when Golf_header is set) in a
  // 30000-byte area padded with blanks, then walks the chunks, which loads it. A header text
  // that does not fit the area is refused (error 9); read-only: "File is Read Only!".
  void Append_XML_header();
  // The handler's RIFF header (as the appends left it) at offset 0; error 5 before any append.
  void Rewrite_AVI_Header();
  // The .sdv descriptor back at offset 0; any failure is "Error rewrite DV header" + the error.
  void Rewrite_DV_header();

  // -- Frames kept in memory: each frame of the open recording drawn into a surface of its own;
  // Draw_Frame then paints from these.
  void Read_In_Bitmaps();
  // The DV frame in store into "dv_frame.dv" in the application-data folder (created, or
  // emptied, never through a link); error 9 without one. Errors go to the caller.
  void xWrite_DV_frame();

 private:
  // Reads the RIFF header at offset 0 into m_RIFF_Header and gives the offset where a chunk
  // appended after the RIFF data goes; refuses a file it cannot append to (see above).
  int64_t Riff_Append_Offset();
  // Writes a chunk at `at` and makes the RIFF size cover it.
  void Append_Riff_Chunk(int64_t at, const char* id, const std::vector<uint8_t>& data);
  // The data size of a "QVXM" chunk from its size field: the older capture program stored 60000
  // for the 30000 bytes it wrote.
  static int32_t QVXM_Data_Size(int32_t stored);
  std::array<uint8_t, 12> m_RIFF_Header{};
  bool m_RIFF_Header_Read = false;
  // ==== end of golf and grade header items, header appends and rewrites ====

  // ==== Legacy recordings: the general open path, QVK1, raw DV, .sdv, AVI ====
  // Older recordings: raw DV (.dv), multi-stream DV with a descriptor (.sdv), the QVK1 container
  // (.qv1/.qv2: a 20-byte record, the header XML, then DV frames of all streams side by side)
  // and RIFF AVI files. The main window opens .qv3 only; these members serve the marathon
  // window's picture commands, conversions and the tools. Every size, offset, count and index
  // entry read from such a file is checked against the file and the buffers before it is used:
  // a bad one is run-time error 9 "Corrupt file, (...)" or the member's own failure, never a
  // read outside a buffer.
 public:
  // -- The general open path (every suffix). Closes what is open first. True when a container
  // was opened; an accepted suffix that opens nothing ("avi", or any capital letter) gives
  // false. Failures show their message box and leave no file open.
  bool Open_File(const std::string& path, int16_t No_play = 0);
  // Renames the open file within its folder and reopens it; false (with a message) when the new
  // name exists. The name is a plain file name: one with a folder separator is refused.
  bool rename_file(const std::string& New_filename);
  // The write position just past the end of the file.
  void Position_at_End();
  void Index(int16_t index) { M_index = index; }
  void JPG_Sizes(int32_t Smallest, int32_t Largest) {
    m_Smallest_JPEG = Smallest;
    m_Largest_JPEG = Largest;
  }
  int32_t Largest_JPG();
  int32_t Smallest_JPG();
  // Error 6 at 32767 (the counter stays).
  void Add_Segment_num();
  int16_t Current_Segments_num() const { return m_Segments; }
  int16_t Segments_Num();
  // Adds to the header's RGB_JPEG_Quality_num_reduced in 16 bits (error 6, nothing written).
  void Add_Reduced_Quality_num(int16_t rcnum);
  // "source width,source height target width,target height" of the first frame and field
  // surfaces.
  std::string DIB_sizes() const;
  void Read_to_Memory(bool value) { m_Read_To_Memory = value; }
  // Reads the AVI file File_name for its frames (not an open path of the viewer): its headers,
  // its private chunks and its index. True when frames can be fetched; failures show their
  // message and leave no file open. More than one RIFF part: the first part only.
  bool Open_AVI_File();

  // -- Facts the open path sets.
  int16_t Num_Video_streams() const { return m_Num_Video_streams; }
  int32_t Clip_length() const { return m_Clip_length; }
  bool NTSC() const { return m_NTSC; }
  int16_t Frame_Rate() const { return m_Frame_Rate; }
  int32_t num_Calculated_frames() const { return m_num_Calculated_frames; }
  int32_t num_Fields_Gross() const { return m_num_Fields_Gross; }
  bool Has_Model() const { return m_Has_Model; }
  const std::string& video_codec() const { return m_video_codec; }
  // The system's drive-type number of the recording's drive (2 removable, 3 fixed, 4 network,
  // 5 CD-ROM, 6 RAM disk); 0 while none was found.
  int32_t DriveType() const { return m_DriveType; }
  int32_t DV_Frame_Size() const { return m_DV_Frame_Size; }
  bool Raw_DV() const { return m_Raw_DV; }
  bool Multi_Stream() const { return m_Multi_Stream; }
  // The AVI information of the file read by Open_AVI_File.
  const clsAVIInfo& AVI_Info() const { return m_AVI_Info; }

  // -- The QVK1 container (.qv1, .qv2).
  // Reads the 20-byte record and the XML text after it into the header document. A bad length
  // is error 9 (reported); the document is then left empty, never the earlier recording's.
  void Get_QVK_header();
  // The same from the current XML position with the length already in the record.
  void Get_QV3_header();
  // Writes the record at offset 0 with "QVK1" in front; the XML text follows it at 21.
  void Write_QVK_header();
  // The 20 bytes of the record in memory.
  const uint8_t* QVK_header_addr() const { return m_QVK_Header.data(); }
  // A copy of the header's XML text, kept until the next call.
  const char* XML_Header_addr();
  std::string XML_Header_string();
  void XML_Header_string(const std::string& xmls);
  // The stream table from the header (streams 1 to 5); errors are reported.
  void Read_Stream_Info();
  void Num_write_streams(int16_t count);
  // Width and Height of the shown streams side by side.
  void Set_Multi_Stream_Size();
  // The last stream whose camera position is `position`; 0 for none.
  int16_t stream_from_pos(int16_t position) const;
  // The stream headers. Stream_Offset sets streams 1 to 3 only. Set_stream_active and
  // pos_Active take a camera position (a position no stream has: stream 0, which
  // Set_stream_active leaves alone); Set_stream_active persists.
  void Stream_Offset(int16_t stream, int16_t offset);
  int16_t Stream_Offset(int16_t stream);
  std::string Model_FileName();
  int16_t Camera_pos(int16_t stream);
  void Camera_pos(int16_t stream, int16_t position);
  void Set_stream_active(int16_t position, bool active);
  bool pos_Active(int16_t position);
  int16_t Active_Streams();
  // .sdv: the descriptor's selection (the Let writes the descriptor back); otherwise stream 1's
  // sel_start/sel_end (the Let does not persist; the Get gives 0 without a header).
  void Selection_start(int32_t value);
  void Selection_end(int32_t value);
  int32_t Selection_start();
  int32_t Selection_end();
  // The text position after the legacy header text and its 100 zero bytes.
  void Position_after_XML_header();

  // -- Legacy container parsing (RIFF private chunks, raw DV).
  void Parse_Chunks();
  void read_AVI_XML_string();
  bool Has_Text_Stream() const { return m_Text_Entries > 0; }
  bool is_DV() const;
  std::string Data_Channel_Name(int16_t channel);
  void Write_channel_name(int16_t channel, const std::string& ch_in_name);
  void Close_AVIFunctions() {}
  bool Linear_buffer() const { return false; }
  bool is_Start_Cam() const { return false; }
  int32_t xTime_stamp() const { return 0; }
  // Reads the first 1001 bytes of the file and finds its first non-zero byte; a file of zeros
  // is error 9.
  void find_DV_offset(const std::string& file_name);
  int16_t DV_Offset() const { return m_DV_Offset; }
  void calculate_luminance();
  void Deinterlace_DIBS(cDIBSection& pic_target, cDIBSection& pic_source, int16_t Field);
  int32_t JUNK_pos() const { return m_Junk_Pos; }
  int32_t QVXM_pos() const { return m_QVXM_Pos; }
  int32_t PKA_pos(int16_t n) const;  // "PKA1".."PKA5"; 6 gives "PKHD"
  int32_t idx1_pos() const { return m_idx1_Pos; }

  // -- Legacy frame access.
  // Reads frame wanted_frameno (at most Num_Frames) of stream Stream_Number into memory. A read
  // that fails (past the end of the file, a chunk outside it) ends quietly with no frame.
  void Read_Frame(int32_t wanted_frameno, int16_t Stream_Number);
  // Frame Frameno of stream 1: its length and the address of its data.
  void Get_Frame(int32_t Frameno, int32_t& Frame_Length, const uint8_t*& frame_Adress);
  int32_t Index_flag(int32_t frame) const;
  int16_t Text_Length() const;
  const uint8_t* text_adress() const { return m_Text_Buffer.data(); }
  const uint8_t* Extra_Data_Addr() const { return m_Multi_Buffer.data(); }
  void Force_Reread_Frame() {
    m_Last_Decoded = {0, 0, 0};
    m_Decoded_Frame = 0;
  }
  // The data of the frame in store (as the drawing gets it) and its length in bytes.
  const uint8_t* Frame_Data() const { return m_Frame_Data; }
  size_t Frame_Data_Length() const { return m_Frame_Data_Length; }
  int32_t Frame_Length() const { return m_Chunk_Length; }
  // raw DV and multi-stream: the buffer the frame is read into; AVI: the frame's data.
  const uint8_t* Frame_address() const;
  // The extra-data record of the frame in store (searched once per file for "SSCD").
  void Do_Read_DV_extra_data();
  int32_t eff_frameno() const { return m_Eff_Frameno; }
  int32_t Percentage() const { return m_Percentage; }
  bool Movi_Relative() const { return m_Movi_Relative; }
  bool Index_Valid() const { return m_Index_Valid; }
  // The index counts its offsets from the byte after the movie list's "movi".
  bool Interleaved_DV() const { return m_Interleaved_DV; }
  int32_t Video_Entries() const { return static_cast<int32_t>(m_Video_Index.size()); }

  // -- Header-backed and DV members of the legacy containers.
  // The stream at camera position 1 to 6; error 9 for another position.
  int16_t Pos_In_File(int16_t position) const;
  std::string Timecode_string();
  bool Wide_Screen();
  int16_t DV_data_hours() const;
  int16_t DV_data_minutes() const;
  // The leading RIFF headers of an open .avi and its first stream's header and format.
  void Read_Headers();
  void get_AVI_strh(int32_t& length, const uint8_t*& address) const;
  void get_AVI_strf(int32_t& length, const uint8_t*& address) const;
  const uint8_t* AVI_Chunk_addr() const { return m_AVI_Chunk.data(); }
  int32_t AVIINFO_addr() const { return m_AVI_Info.AVIINFO_addr(); }
  // A text chunk of an AVI recording with a text stream; length 0 without one.
  void Get_Text_buffer(int32_t item, int32_t& length, const uint8_t*& address);
  // Rewrites the text chunk of the frame in store; "Text buffer overflow at rewrite!" when it
  // does not fit.
  void Put_Text_buffer(const uint8_t* address, int32_t length);

  // -- Drawing legacy DV frames and fields. The frame in store is decoded by the DV decoding
  // layer (recording/dv_decode.h) into a frame surface, once per frame however many of its
  // fields are drawn; "draw into a surface" below scales that picture to the surface's size.
  // The overlay mode: 0 none, 1 (and any other) keep the current frame in the source surface,
  // 2 and 3 the luminance-keyed copy, 4 the cross-fade with the first frame by Blend_faktor/30.
  void Overlay(int16_t mode) { m_Overlay_Mode = mode; }
  void Blend_faktor(int16_t weight) { m_Blend_Faktor = weight; }
  // Reads frame Frameno (0 draws frame 1, and gives 1 back) of the stream and draws it into the
  // box (or, in mode 0 with To_DC, into that surface), mirrored, turned or through the overlay.
  void Draw_Frame(int32_t& Frameno, Draw_Box* p_box, int16_t mirror, int16_t Stream_Number,
                  cDIBSection* To_DC, int16_t Rotate);
  // One field, line-doubled from its frame (fields 1 and 2 are frame 1).
  void Draw_field_3(int32_t FieldNo, Draw_Box& p_box, int16_t Reversed, int16_t Stream_Number,
                    int16_t Rotate);
  // One field by row copies: row r of the frame onto rows r and r + 1, never past the last row.
  void Draw_Field(int32_t FieldNo, Draw_Box& p_box, int16_t Reversed, int16_t Stream_Number);
  void Draw_field_multi2(int32_t, Draw_Box&) {}
  void Draw_field_multi3(int32_t, Draw_Box&) {}
  void Draw_Panned_frame(int16_t Frameno, Draw_Box& p_box, int16_t PanX, int16_t PanY);
  void Blit_Frame(cDIBSection& target, int32_t Width, int32_t Height);
  void Refresh_field(Draw_Box& p_box, int16_t Rotate);
  void Refresh_frame(int16_t index, Draw_Box& p_box);
  void Restore_target(int32_t frame);
  // "source" or "target"; any other name draws nowhere.
  void Store_frame(int32_t& frame, const std::string& name);
  void Reset_Overlay(Draw_Box& p_box);
  void Store_OL_Source();
  void Read_ff();
  // The overlay surfaces: 0 source, 1 target, 2 first frame (null before an open).
  cDIBSection* Overlay_Surface(int index) const;
  int64_t DV_Decodes() const { return m_DV_Decoder.Decodes(); }
  // The field surface Draw_Field fills.
  const cDIBSection& Field_Surface() const { return m_Field_Surface; }

  // -- The legacy properties text: its lines by the file's suffix, then the header's selection,
  // special application and golf lines. Errors reach the caller.
  std::string Property_String();
  bool Has_weight_data();
  int16_t Front_View_Width() const { return 0; }
  int16_t Front_View_Height() const { return 0; }
  float model_size_factor();
  int16_t model_X_offset();
  int16_t model_Y_offset();
  // Writes the text buffer back into its frame's text chunk; refused (with a message) on a
  // CD-ROM or a read-only file.
  void Rewrite_Text_Buffer(int16_t frameno);

  // -- The legacy extra-data record's comment (80 bytes at 82; an empty text leaves it), written
  // back with the record where it was read (error 9 when the frame in store has none).
  std::string Read_Comment() const;
  void Write_comment(const std::string& text);
  void Rewrite_DV_Extra_data();
  // The golf section's swing fields (error 91 when missing).
  int16_t Impact_field();
  int16_t Top_field();
  int16_t Club_Speed() const { return 0; }
  void Golf_header(bool value) { m_Golf_Header = value; }
  // 1 for an AVI, else the legacy start field; the end is never set.
  int16_t Trimmed_Start() const;
  int16_t Trimmed_End() const { return 0; }
  bool Has_DV_Header() const;
  // The field count less the start field, from the frame count at every call.
  void Calculate_Number_of_Fields();
  // Stream 1's selection from the field on display (or cleared); each persists.
  void Set_Start_frame();
  void Set_End_frame();
  void Clear_Start_Frame();
  void Clear_End_Frame();
  void Clear_in_Store();

  // -- The DV side of the capture writer (QVK1 recordings and raw DV frames).
  void Add_Header_padding();
  void Write_QVK_header_len();
  void Append_DV_frame(const uint8_t* frame);
  void Write_DV_frame(const uint8_t* frame);
  void Write_frame(const uint8_t* frame);
  int32_t DV_frames_appended() const { return m_frames_appended; }

 private:
  void Open_Raw_DV();
  void Open_SDV();
  bool Open_QVK1();
  void Open_Legacy_File();
  void Fill_DV_Format(const std::string& fourcc, bool keep_codec);
  void Reset_Legacy_State();
  void Clear_Frame_Bitmaps() { m_Frame_Bitmaps.clear(); }
  bool Get_AVI_indexes(const std::string& path);
  // Whether an AVI just opened holds 525-line (NTSC) material.
  bool AVI_Is_525_Line();
  bool Find_Std_Index();
  // Reads exactly size bytes at the 0-based offset of the open file, or raises error 9 (a
  // frame or record cut short by the end of the file).
  void Read_Exact(uint8_t* into, size_t size, int64_t offset, const char* what) const;
  void Write_Legacy_XML(const std::string& text);
  void Write_AVI_XML(const std::string& text);
  int16_t SDV_Selection(size_t offset) const;
  void Set_SDV_Selection(size_t offset, int32_t value);

  bool m_Raw_DV = false;
  bool m_Multi_Stream = false;
  bool m_NTSC = false;
  int32_t m_DV_Frame_Size = 0;
  int32_t m_DV_Draw_Width = 0;
  int32_t m_DV_Draw_Height = 0;
  int16_t m_Frame_Rate = 0;
  int32_t m_num_Fields_Gross = 0;
  int32_t m_num_Calculated_frames = 0;
  int32_t m_Clip_length = 0;
  int64_t m_File_Length = 0;
  int16_t m_Num_Video_streams = 0;
  std::string m_video_codec;
  Bitmap_Info_Header m_DV_Format{};
  std::vector<uint8_t> m_Frame_Buffer;
  std::vector<uint8_t> m_Multi_Buffer;
  bool m_Has_Model = false;
  int32_t m_DriveType = 0;
  bool m_Read_To_Memory = false;
  bool m_DV_Extra_Searched = false;
  int32_t m_DV_extra_pos = 0;
  int16_t m_DV_Offset = 0;
  std::array<std::unique_ptr<cDIBSection>, 3> m_Overlay_Surfaces;
  std::vector<std::unique_ptr<cDIBSection>> m_Frame_Bitmaps;
  bool m_Bitmaps_Read = false;
  // The .sdv descriptor, kept whole so it can be written back.
  std::vector<uint8_t> m_SDV_Descriptor;
  // The QVK1 record: magic, frame-area offset, reserved, XML length, reserved.
  std::array<uint8_t, 20> m_QVK_Header{};
  int64_t m_XML_Pos = 0;
  int64_t m_After_XML_Pos = 0;
  std::string m_XML_Copy;
  struct Stream_Info {
    bool Active = false;
    bool Rotated = false;
    int16_t Camera_Pos = 0;
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    int16_t Sel_Width = 0, Sel_Height = 0;
  };
  std::array<Stream_Info, 5> m_Stream_Table{};
  int16_t m_Visible_Streams = 0;
  std::array<bool, 6> m_Position_Present{};
  std::array<bool, 6> m_Position_Active{};
  // RIFF chunk positions (1-based, of the chunk header; JUNK: of its data).
  int32_t m_Junk_Pos = 0;
  std::array<int32_t, 6> m_PKA_Pos{};  // PKA1..PKA5, PKHD
  int32_t m_idx1_Pos = 0;
  std::vector<uint8_t> m_XML_Bytes;
  clsAVIInfo m_AVI_Info;
  struct AVI_Index_Entry {
    std::string ckid;
    int32_t dwFlags = 0;
    int32_t dwChunkOffset = 0;
    int32_t dwChunkLength = 0;
  };

  // The 0-based file offset of the chunk header an index entry points at, counted the way the
  // file's video index was found to count.
  int64_t Index_Chunk_Pos(const AVI_Index_Entry& entry) const;
  // The 0-based offset of a text entry's chunk header, when the bytes there are that chunk's
  // own header: the entry's id and a stored length of at least `room`. Otherwise a message box
  // and -1: a text write never lands in another chunk.
  int64_t Text_Chunk_For_Write(const AVI_Index_Entry& entry, int64_t room);

  std::vector<AVI_Index_Entry> m_Video_Index;
  std::vector<AVI_Index_Entry> m_Text_Index;
  int32_t m_Text_Entries = 0;
  std::vector<std::pair<int32_t, int32_t>> m_Std_Index;
  bool m_Movi_Relative = false;
  bool m_Index_Valid = false;
  bool m_Interleaved_DV = false;
  int32_t m_Chunk_Offset = 0;
  int32_t m_Chunk_Length = 0;
  int64_t m_Chunk_Pos = 0;
  int64_t m_Frame_Pos = 0;
  const uint8_t* m_Frame_Data = nullptr;
  size_t m_Frame_Data_Length = 0;
  int16_t m_Current_Stream = 0;
  std::vector<uint8_t> m_Text_Buffer;
  int64_t m_Text_Pos = 0;
  int32_t m_Text_Length = 0;
  std::vector<uint8_t> m_Get_Text;
  int32_t m_Capture_Mill = 0;
  std::array<int32_t, 3> m_Last_Decoded{};
  int32_t m_Percentage = 0;
  int32_t m_Eff_Frameno = 0;
  std::vector<uint8_t> m_AVI_strh;
  std::vector<uint8_t> m_AVI_strf;
  std::vector<uint8_t> m_AVI_Chunk;
  int32_t m_Last_DV_Timecode_Frame = 0;
  // Decodes the frame in store (stream s of a .sdv) into the frame surface, unless it holds
  // that frame already; then scales it into the target. False when there is nothing to decode.
  // Given another surface, decodes into that one at the frame's own size, whatever the frame
  // surface holds, and leaves the frame surface alone; rows_done hears of each band of rows.
  bool Decode_Store(cDIBSection* into = nullptr, const DV_Decoder::Rows_Done& rows_done = {});
  bool Draw_Store_Into(cDIBSection& target);
  // The frame surface holds the decoded picture of the frame in store.
  bool Store_Decoded() const {
    return m_Decoded_Frame == m_Frame_In_Store && m_Decoded_Stream == m_Current_Stream &&
           m_DV_Frame_Surface.DIBSectionBitsPtr();
  }
  void Size_Overlay(int32_t width, int32_t height);
  void Paint(cDIBSection& surface, Draw_Box& box);
  DV_Decoder m_DV_Decoder;
  cDIBSection m_DV_Frame_Surface;
  int32_t m_Decoded_Frame = 0;
  int16_t m_Decoded_Stream = 0;
  bool m_Overlay_Ready = false;
  int32_t m_Last_Field = 0;
  int16_t m_Overlay_Mode = 0;
  int16_t m_Blend_Faktor = 0;
  int32_t m_Draw_Result = 0;
  cDIBSection m_Field_Surface;
  bool m_Golf_Header = false;
  // Luminance inputs and results, which nothing sets or reads.
  std::array<int32_t, 6> m_Lum_RGB{};
  std::array<int32_t, 2> m_Lum_Result{};
  // ==== end of legacy recordings ====
};

}  // namespace zv

/*
 * Reads the headers of an AVI file into the members of clsAVIInfo and translates the codes found
 * there into names. ReadFile wraps Read_Body, which checks the fixed start of the file, then walks
 * the chunks in one flat loop, collecting stream formats, palette, INFO texts and offsets, and
 * fills in the remaining figures once the movie data has been found. Files it rejects are reported
 * through the ReadError callback, raised errors in a message box. The codec, audio format and INFO
 * lookups work from constant tables and need no file to have been read.
 */
#include "recording/avi_info.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/formatting.h"
#include "core/trace.h"
#include "platform/dialogs.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/file_io.h"

namespace zv {

namespace {

// Builds the value from the highest byte down, so the bytes 10 27 00 00 give 0x2710, or 10000. A
// field that does not fit in the buffer reads as 0, which lets callers decode short records
// without checking each offset.
int32_t LE32(const std::vector<uint8_t>& b, size_t at) {
  if (at + 4 > b.size()) return 0;
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return static_cast<int32_t>(v);
}

// The result is signed: the bytes FE FF give -2, not 65534. The audio format table relies on this.
int16_t LE16(const std::vector<uint8_t>& b, size_t at) {
  if (at + 2 > b.size()) return 0;
  return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}

// Too short a buffer gives four zero characters, so comparing the result with a chunk name simply
// fails.
std::string Code(const std::vector<uint8_t>& b, size_t at) {
  if (at + 4 > b.size()) return std::string(4, '\0');
  return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

// An INFO text ends at its first zero character.
std::string TrimNull(const std::string& text) { return text.substr(0, text.find('\0')); }

// Main header fields (the 56-byte avih record).
struct Main_Header {
  // Microseconds each frame is shown; the frame rate and the playing time are both worked out from
  // it.
  int32_t micro_sec_per_frame = 0;
  int32_t total_frames = 0;
  int32_t streams = 0;
  // Used only for interleaved streams, where it tells the picture size.
  int32_t suggested_buffer = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// The code is four characters plus the terminator. Read it by length, not as a C string, because
// the first row consists of zero characters.
struct Codec_Seed {
  char fourcc[5];
  const char* description;
};

// The codec table in its fixed order; an empty description repeats the row before it.
constexpr Codec_Seed Codec_Seeds[] = {
    {"\0\0\0\0", "Uncompressed"},
    {"DIB ", ""},
    {"RGB ", ""},
    {"RAW ", ""},
    {"3IV1", "3ivx MPEG-4"},
    {"3IV2", ""},
    {"AASC", "Autodesk animator"},
    {"AFLI", ""},
    {"AFLC", ""},
    {"ABYR", "ABYR video codec"},
    {"AEMI", "AEMI video codec"},
    {"AMPG", "AMPG video codec"},
    {"ANIM", "ANIM video codec"},
    {"AP41", "AP41 video codec"},
    {"ASV1", "ASV1 video codec"},
    {"ASV2", ""},
    {"ASVX", "ASVX video codec"},
    {"AUR2", "AUR2 video codec"},
    {"AURA", "AURA video codec"},
    {"BINK", "BINK video codec"},
    {"BT20", "BT20 video codec"},
    {"BTCV", "BTCV video codec"},
    {"BW10", "BW10 video codec"},
    {"CC12", "CC12 video codec"},
    {"CDVC", "Canopus DV"},
    {"CFCC", "CFCC video codec"},
    {"CGDI", "CGDI video codec"},
    {"CHAM", "CHAM video codec"},
    {"CJPG", "CJPG video codec"},
    {"CPLA", "CPLA video codec"},
    {"CRAM", "Microsoft Video 1"},
    {"MSVC", ""},
    {"WHAM", ""},
    {"CVID", "Radius Cinepak"},
    {"CWLT", "CWLT video codec"},
    {"GWLT", ""},
    {"CYUV", "CYUV video codec"},
    {"CYUY", "CYUY video codec"},
    {"DIV2", "DIV2 video codec"},
    {"DIV3", "DIV3 video codec"},
    {"DIV4", "DIV4 video codec"},
    {"DIV5", "DIV5 video codec"},
    {"DIVX", "DivX MPEG-4"},
    {"DMB1", "DMB1 video codec"},
    {"DMB2", "DMB2 video codec"},
    {"DSVD", "Pinacle systems DV"},
    {"DVSD", ""},
    {"DUCK", "DUCK video codec"},
    {"DVE2", "DVE2 video codec"},
    {"DVX1", "DVX1 video codec"},
    {"DVX2", ""},
    {"DVX3", ""},
    {"DXT1", "DXT1 video codec"},
    {"DXT2", ""},
    {"DXT3", ""},
    {"DXT4", ""},
    {"DXT5", ""},
    {"DXTC", ""},
    {"ELK0", "ELK0 video codec"},
    {"ESCP", "ESCP video codec"},
    {"ETV1", "ETV1 video codec"},
    {"ETV2", ""},
    {"ETVC", ""},
    {"FLJP", "FLJP video codec"},
    {"FRWA", "FRWA video codec"},
    {"FRWD", "FRWD video codec"},
    {"GLZW", "GLZW video codec"},
    {"GPEG", "GPEG video codec"},
    {"H260", "ITU H.26x video"},
    {"H261", ""},
    {"H262", ""},
    {"H263", ""},
    {"H264", ""},
    {"H265", ""},
    {"H266", ""},
    {"H267", ""},
    {"H268", ""},
    {"H269", ""},
    {"HFYU", "Huffyuv lossless"},
    {"HMCR", "HMCR video codec"},
    {"HMRR", ""},
    {"i263", "i263 video codec"},
    {"i420", "i420 video codec"},
    {"IAN ", "IAN video codec"},
    {"ICLB", "ICLB video codec"},
    {"IGOR", "IGOR video codec"},
    {"IJPG", "IJPG video codec"},
    {"ILVC", "ILVC video codec"},
    {"ILVR", "ILVR video codec"},
    {"IPDV", "I-O Data DV"},
    {"IR21", "IR21 video codec"},
    {"IV30", "Ligos Indeo 3"},
    {"IV31", ""},
    {"IV32", ""},
    {"IV33", ""},
    {"IV34", ""},
    {"IV35", ""},
    {"IV36", ""},
    {"IV37", ""},
    {"IV38", ""},
    {"IV39", ""},
    {"IV32", "Ligos Indeo 3.2"},
    {"IV40", "Ligos Indeo 4"},
    {"IV41", ""},
    {"IV42", ""},
    {"IV43", ""},
    {"IV44", ""},
    {"IV45", ""},
    {"IV46", ""},
    {"IV47", ""},
    {"IV48", ""},
    {"IV49", ""},
    {"IV50", "Ligos Indeo 5"},
    {"JPGL", "JPGL video codec"},
    {"JPEG", "JPEG still image"},
    {"LEAD", "LEAD video codec"},
    {"Ljpg", "Ljpg video codec"},
    {"M263", "M263 video codec"},
    {"M261", "M261 video codec"},
    {"MC12", "MC12 video codec"},
    {"MCAM", "MCAM video codec"},
    {"mJPG", "IBM Motion JPEG including Huffman Tables"},
    {"MJPG", "Motion JPEG"},
    {"MP42", "Microsoft MPEG-4 v2"},
    {"MP43", "Microsoft MPEG-4 v3"},
    {"MP4S", "MP4S video codec"},
    {"MPEG", "MPEG video"},
    {"MPG4", "MPG4 video codec"},
    {"MPGI", "MPGI video codec"},
    {"MRCA", "MRCA video codec"},
    {"MRLE", "Microsoft run length encoding"},
    {"RLE ", ""},
    {"MTX1", "MTX1 video codec"},
    {"MTX2", ""},
    {"MTX3", ""},
    {"MTX4", ""},
    {"MTX5", ""},
    {"MTX6", ""},
    {"MTX7", ""},
    {"MTX8", ""},
    {"MTX9", ""},
    {"MWV1", "MWV1 video codec"},
    {"nAVI", "nAVI video codec"},
    {"NTN1", "NTN1 video codec"},
    {"NVS0", "NVS0 video codec"},
    {"NVS1", ""},
    {"NVS2", ""},
    {"NVS3", ""},
    {"NVS4", ""},
    {"NVS5", ""},
    {"NVT0", ""},
    {"NVT1", ""},
    {"NVT2", ""},
    {"NVT3", ""},
    {"NVT4", ""},
    {"NVT5", ""},
    {"PDVC", "Panasonic DV"},
    {"PGVV", "PGVV video codec"},
    {"PIM1", "PIM1 video codec"},
    {"PIM2", ""},
    {"PIMJ", "PIMJ video codec"},
    {"PVEZ", "PVEZ video codec"},
    {"PVMM", "PVMM video codec"},
    {"PVW2", "PVW2 video codec"},
    {"qpeq", "qpeq video codec"},
    {"QPEG", "QPEG video codec"},
    {"RGBT", "RGBT video codec"},
    {"RT21", "RT21 video codec"},
    {"rv20", "rv20 video codec"},
    {"rv30", "rv30 video codec"},
    {"RVX ", "RVX video codec"},
    {"s422", "s422 video codec"},
    {"SDCC", "SDCC video codec"},
    {"SFMC", "SFMC video codec"},
    {"SMSC", "SMSC video codec"},
    {"SMSD", ""},
    {"smsv", "smsv video codec"},
    {"SPIG", "SPIG video codec"},
    {"SQZ2", "SQZ2 video codec"},
    {"SV10", "SV10 video codec"},
    {"STVA", "STVA video codec"},
    {"STVB", "STVB video codec"},
    {"STVC", "STVC video codec"},
    {"STVX", "STVX video codec"},
    {"STVY", "STVY video codec"},
    {"SVQ1", "Sorenson video"},
    {"TLMS", "TLMS video codec"},
    {"TLST", ""},
    {"TMIC", ""},
    {"TM20", "TM20 video codec"},
    {"TM2X", "TM2X video codec"},
    {"TMOT", "TMOT video codec"},
    {"TR20", "TR20 video codec"},
    {"TSCC", "TechSmith screen capture"},
    {"TV10", "TV10 video codec"},
    {"TVJP", "TVJP video codec"},
    {"TVMJ", ""},
    {"TY2C", "TY2C video codec"},
    {"TY2N", "TY2N video codec"},
    {"TY0N", ""},
    {"UCOD", "UCOD video codec"},
    {"ULTI", "IBM Ultimotion"},
    {"V261", "V261 video codec"},
    {"VCR1", "VCR1 video codec"},
    {"VCR2", "VCR2 video codec"},
    {"VDOM", "VDOM video codec"},
    {"VDOW", "VDOW video codec"},
    {"VDTZ", "VDTZ video codec"},
    {"VGPX", "VGPX video codec"},
    {"VIDS", "VIDS video codec"},
    {"VIVO", "VIVO video codec"},
    {"VIXL", "VIXL video codec"},
    {"VLV1", "VLV1 video codec"},
    {"VP30", "On2 VP3"},
    {"VP31", ""},
    {"VX1K", "VX1K video codec"},
    {"VX2K", "VX2K video codec"},
    {"VXSP", "VXSP video codec"},
    {"VYU9", "VYU9 video codec"},
    {"VYUY", ""},
    {"WBVC", "WBVC video codec"},
    {"WINX", "WINX video codec"},
    {"WJPG", "WJPG video codec"},
    {"WNV1", "WNV1 video codec"},
    {"x263", "x263 video codec"},
    {"XLV0", "XLV0 video codec"},
    {"XMPG", "XMPG video codec"},
    {"Y41P", "Y41P video codec"},
    {"Y8  ", "Y8 video codec"},
    {"YC12", "YC12 video codec"},
    {"YUV8", "YUV8 video codec"},
    {"YUY2", "YUV 4:2:2 packed"},
    {"YUYV", "YUYV video codec"},
    {"ZLIB", "Lossless zlib"},
    {"ZPEG", "ZPEG video codec"},
    {"XVID", "XviD open source MPEG-4"},
};

// Tags are compared as signed 16-bit values, so formats from 0x8000 up must be entered as negative
// numbers: 0xFFFE stands as -2.
struct Wave_Name {
  int32_t tag;
  const char* text;
};

constexpr Wave_Name Wave_Names[] = {
    {0, "Unknown Microsoft format"},
    {1, "Microsoft PCM"},
    {2, "Microsoft ADPCM"},
    {3, "Microsoft IEEE float"},
    {4, "Compaq Computer Corp."},
    {5, "IBM Corporation"},
    {6, "CCITT A-Law"},
    {7, "CCITT u-Law"},
    {8, "Microsoft DTS"},
    {9, "Microsoft DRM"},
    {16, "OKI ADPCM"},
    {17, "Intel ADPCM"},
    {18, "Videologic ADPCM"},
    {19, "Sierra ADPCM"},
    {20, "Antex ADPCM"},
    {21, "DSP Solutions DigiSTD."},
    {22, "DSP Solutions DigiFIX."},
    {23, "Dialogic OKI ADPCM"},
    {24, "Media Vision ADPCM"},
    {25, "Hewlett-Packard CU codec"},
    {32, "Yamaha ADPCM"},
    {33, "Speech Compression SONARC"},
    {34, "DSP Group TrueSpeech"},
    {35, "Echo Speech"},
    {36, "Virtual Music AF36"},
    {37, "Audio Processing APTX"},
    {38, "Virtual Music AF10"},
    {39, "Aculab ProSody 1612"},
    {40, "Merging Technologies LRC"},
    {48, "Dolby AC2"},
    {49, "Microsoft GSM 6.10"},
    {50, "Microsoft MSN audio"},
    {51, "Antex Electronics ADPCME"},
    {52, "Control Resources VQLPC"},
    {53, "DSP Solutions DigiReal"},
    {54, "DSP Solutions DigiADPCM"},
    {55, "Control Resources CR10"},
    {56, "Natural MicroSystems VBX ADPCM"},
    {57, "Crystal Semiconductor IMA ADPCM"},
    {58, "Echo Speech SC3"},
    {59, "Rockwell International ADPCM"},
    {60, "Rockwell International DigiTalk"},
    {61, "Xebec Multimedia Solutions XEBEC"},
    {64, "Antex Electronics G721 ADPCM"},
    {65, "Antex Electronics G728 CELP"},
    {66, "Microsoft G.723.1"},
    {80, "Microsoft MPEG"},
    {82, "InSoft RT24."},
    {83, "InSoft PAC"},
    {85, "MPEG Layer-3"},
    {89, "Lucent Technologies G723"},
    {96, "Cirrus Logic"},
    {97, "ESS Technology ESPCM"},
    {98, "Voxware v1.1.6/1.1.8 File-Mode"},
    {99, "Canopus ATRAC"},
    {100, "APICOM G726 ADPCM"},
    {101, "APICOM G722 ADPCM"},
    {103, "Microsoft DSat display"},
    {105, "Voxware Byte-aligned"},
    {112, "Lernout & Hauspie CELP 4.8kbit/s"},
    {113, "Lernout & Hauspie SBC 8kbit/s"},
    {114, "Lernout & Hauspie SBC 12kbit/s"},
    {115, "Lernout & Hauspie SBC 16kbit/s"},
    {116, "Voxware MetaVoice"},
    {117, "Voxware MetaSound"},
    {118, "Voxware RT29HW"},
    {119, "Voxware VR12"},
    {120, "Voxware VR18"},
    {121, "Voxware TQ40"},
    {128, "Softsound"},
    {129, "Voxware TQ60"},
    {130, "Microsoft MSRT24"},
    {131, "AT&T Labs G729A"},
    {132, "Motion Pixels MVI2"},
    {133, "DataFusion Systems G726"},
    {134, "DataFusion Systems GSM610"},
    {136, "Iterated Systems ISIAudio"},
    {137, "OnLive! OnLive"},
    {145, "Siemens Business Communications 24"},
    {146, "Sonic Foundry Dolby AC3 SPDIF"},
    {147, "MediaSonic G723"},
    {148, "Aculab ProSody 8 Kbps"},
    {151, "ZyXEL Communications ZYXEL ADPCM"},
    {152, "Philips Speech Processing LPCBB"},
    {153, "Studer Professional Audio AG"},
    {160, "Malden Electronics PhonyTalk"},
    {256, "Rhetorex ADPCM"},
    {257, "BeCubed IRAT"},
    {273, "Vivo G723"},
    {274, "Vivo Siren"},
    {291, "Digital G723"},
    {293, "Sanyo LD ADPCM"},
    {304, "ACELP.net"},
    {305, "Sipro Lab Telecom Siprolab ACELP4800"},
    {306, "Sipro Lab Telecom Siprolab ACELP8V3"},
    {307, "Sipro Lab Telecom Siprolab G729"},
    {308, "Sipro Lab Telecom Siprolab G729A"},
    {309, "Sipro Lab Telecom Siprolab KELVIN"},
    {320, "Dictaphone G726 ADPCM"},
    {336, "Qualcomm PureVoice"},
    {337, "Qualcomm HalfRate"},
    {341, "Ring Zero TUBGSM"},
    {352, "Windows Media Audio V1"},
    {353, "Windows Media Audio V2"},
    {368, "Unisys NAP ADPCM"},
    {369, "Unisys NAP ULaw"},
    {370, "Unisys NAP ALaw"},
    {371, "Unisys NAP 16K"},
    {512, "Creative Labs ADPCM"},
    {514, "Creative Labs FastSpeech 8"},
    {515, "Creative Labs FastSpeech 10"},
    {528, "UHER informatic GmbH ADPCM"},
    {544, "Quarterdeck"},
    {560, "I-link Worldwide"},
    {576, "Aureal Semiconductor"},
    {577, "ESS Technology ESST AC3"},
    {592, "Interactive Products HSX"},
    {593, "Interactive Products RPELP"},
    {608, "Consistent Software 2"},
    {624, "Sony SCX"},
    {768, "Fujitsu FM Towns Snd"},
    {1024, "Brooktree BTV Digital"},
    {1025, "IMC"},
    {1026, "IAC2"},
    {1104, "QDesign Music"},
    {1664, "AT&T Labs VME VMPCM"},
    {1665, "AT&T Labs TPC"},
    {4096, "Ing C. Olivetti & C., S.p.A. GSM"},
    {4097, "Ing C. Olivetti & C., S.p.A. ADPCM"},
    {4098, "Ing C. Olivetti & C., S.p.A. CELP"},
    {4099, "Ing C. Olivetti & C., S.p.A. SBC"},
    {4100, "Ing C. Olivetti & C., S.p.A. OPR"},
    {4352, "Lernout & Hauspie"},
    {5120, "Norris Communications"},
    {5376, "AT&T Labs SoundSpace MusicCompress"},
    {8192, "Fast Multimedia AG DVM (AC3)"},
    {-2, "Microsoft extensible"},
    {-1, "Development stage codec"},
};

// Unlike the codec codes, these ids are compared as C strings and with their case.
struct Info_Name {
  const char* id;
  const char* name;
};

constexpr Info_Name Info_Names[] = {
    {"INFO", "Info list"},     {"IARL", "Archival location"},
    {"IART", "Artist"},        {"ICMS", "Commissioned"},
    {"ICMT", "Comments"},      {"ICOP", "Copyright"},
    {"ICRD", "Creation date"}, {"ICRP", "Cropped"},
    {"IDIM", "Dimensions"},    {"IDPI", "Dots per inch"},
    {"IENG", "Engineer"},      {"IGNR", "Genre"},
    {"IID3", "ID3 tag"},       {"IKEY", "Keywords"},
    {"IMED", "Medium"},        {"IMP3", "MP3"},
    {"INAM", "Name/Title"},    {"IPLT", "Palette setting"},
    {"IPRD", "Product"},       {"ISBJ", "Subject"},
    {"ISFT", "Software"},      {"ISHP", "Sharpness"},
    {"ISRC", "Source"},        {"ISRF", "Source form"},
    {"ITCH", "Technician"},    {"DISP", "Sound Scheme title"},
    {"ILGT", "Lightness"},     {"ILYC", "Lyrics"},
};

// Pads to two digits: 5 gives "05", 12 stays "12".
std::string Two(int32_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

clsAVIInfo::clsAVIInfo() { Trace("*ClsAVIInfo Initialize"); }

// The callback is optional; without one the caller learns of the failure only from the false
// result.
void clsAVIInfo::Raise_ReadError(const std::string& text) {
  if (ReadError) ReadError(text);
}

// Runs before each read and again when no movie data was found, so results of an earlier file or
// of a half-read one do not linger in the fields listed here. Read_Body depends on the zeros:
// m_MovieOffset at 0 means "not found", and m_PadBytes is added to.
void clsAVIInfo::ClearInfo() {
  m_AVI_valid = false;
  m_Width = m_Height = m_FrameRate = m_PlayLength = m_NumFrames = 0;
  m_NumStreams = 0;
  m_HasVideo = m_HasAudio = false;
  m_BitDepth = m_Channels = 0;
  m_SamplesPerSec = m_BytePerSec = 0;
  m_FileSize = 0;
  m_IndexOffset = m_MovieOffset = m_PadBytes = 0;
  m_VideoCodec.clear();
  m_AudioCodec.clear();
  m_AudioFormat.clear();
  m_Filename.clear();
  m_Info.assign(1, Info_Item{});
  m_Info.clear();
  m_More_RIFF_Parts = false;
  // The interleaved kind belongs to the file it was read from.
  m_iavs = false;
}

// Runs Read_Body under the error trap, so an error raised during the read ends in a message box
// and a false result instead of reaching the caller. m_Failure_Shown tells the two kinds of false
// apart: it is true only when a box was shown here, while a file that Read_Body itself turned down
// leaves it false.
bool clsAVIInfo::ReadFile(const std::string& inFile) {
  bool result = false;
  VbError error(0);
  m_Failure_Shown = false;
  if (Caught([&] { result = Read_Body(inFile); }, &error)) return result;
  m_Failure_Shown = true;
  if (error.number() == vberr::Path_File_Access_Error) {
    MsgBox("Access error!");
  } else {
    MsgBox(error.description() + std::to_string(error.number()) + std::to_string(error.line()) +
           "ReadFile of Class Module clsAVIInfo");
  }
  return false;
}

// Returns true once a "movi" list has been found, even if the file breaks off inside it. The
// figures taken from the main header are stored only after the walk, because an interleaved stream
// met on the way supplies its own.
bool clsAVIInfo::Read_Body(const std::string& inFile) {
  Trace("*clsAVIInfo ReadFile, begin");
  ClearInfo();
  const int64_t length = Get_File_Size(inFile);
  if (length == 0) {
    Raise_ReadError("File not found or contains no data!");
    return false;
  }
  const Read_Only_File file(inFile);
  // 88 bytes are the RIFF header (12), the "hdrl" list header (12), the "avih" chunk header (8)
  // and its record (56). The record therefore starts at 32, and the offsets below are 32 plus the
  // field's place in it: the width, at 32 within the record, is read at 64.
  const std::vector<uint8_t> head = file.Read(0, 88);
  m_AVIINFO_addr = 33;
  // The main header must come first, with nothing between it and the start of the "hdrl" list; any
  // other arrangement is refused.
  if (head.size() < 88 || Code(head, 0) != "RIFF" || Code(head, 8) != "AVI " ||
      Code(head, 12) != "LIST" || Code(head, 20) != "hdrl" || Code(head, 24) != "avih") {
    Raise_ReadError("Incorrect AVI header");
    return false;
  }
  // Provisional: ClearInfo takes it back at the end if no movie data turns up.
  m_AVI_valid = true;
  m_RIFFsize = LE32(head, 4);
  Main_Header main;
  main.micro_sec_per_frame = LE32(head, 32);
  main.total_frames = LE32(head, 48);
  main.streams = LE32(head, 56);
  main.suggested_buffer = LE32(head, 60);
  main.width = LE32(head, 64);
  main.height = LE32(head, 68);

  // Only the first RIFF part is walked; a second part ("AVIX") follows it at an even offset.
  const int64_t riff_end = 8 + int64_t{static_cast<uint32_t>(m_RIFFsize)};
  // The walk stops at whichever comes first, the end of the file or the end the RIFF header
  // claims. With a claimed size of 1000 the part ends at 1008; if the file has only 900 bytes, 900
  // is the limit.
  const int64_t end = std::min(length, riff_end);
  // The strict comparison leaves room for a pad byte as well as the 12 bytes read: when riff_end
  // is 1009 the next part is looked for at 1010.
  if (length > riff_end + 12) {
    const std::vector<uint8_t> next = file.Read(riff_end + (riff_end & 1), 12);
    m_More_RIFF_Parts = Code(next, 0) == "RIFF";
  }
  const int32_t avih_size = LE32(head, 28);
  // The first chunk after the main header. A record longer than 56 bytes is skipped by its own
  // size, rounded up to even: 57 leads to 32 + 58 = 90. A smaller or negative size is not
  // believed, and the walk starts at 88.
  int64_t p = avih_size >= 56 ? 32 + ((int64_t{avih_size} + 1) / 2) * 2 : 88;

  // These outlive a single turn of the loop: an "strf" chunk can only be understood by the type
  // its preceding "strh" left here.
  std::string strh_type;
  std::string strh_handler;
  std::vector<uint8_t> wave;
  // Bytes still to come in the current INFO list; above zero, chunks with otherwise unhandled
  // names are taken as its texts.
  int64_t info_remaining = 0;
  while (p + 8 <= end) {
    // Four bytes more than a chunk header, because a list has its type right after the size.
    const std::vector<uint8_t> ch = file.Read(p, 12);
    const std::string id = Code(ch, 0);
    int64_t size = LE32(ch, 4);
    // A size with its top bit set reads as negative and would move the walk backwards. The loop
    // ends there, and what was found so far still counts.
    if (size < 0) break;
    // Chunks are padded to an even length that their size field does not show: a size of 5 takes
    // up 6 bytes.
    size = ((size + 1) / 2) * 2;
    const int64_t data = p + 8;
    const bool overruns = size > end - data;
    // What may really be read of the chunk. With end at 1000, data at 900 and a size of 200 this
    // is 100, and overruns is set. Reads below must be limited by this, not by size.
    const int64_t available = std::max<int64_t>(0, std::min(size, end - data));
    // Lists other than "movi" are entered, not skipped: stepping over their 12 header bytes makes
    // their children the next chunks of this same loop, so nested lists need no recursion.
    if (id == "LIST" && size >= 4) {
      const std::string type = Code(ch, 8);
      if (type == "movi") {
        // Points at the "movi" type code, just behind the list's size field. It is set before the
        // overrun test, so a recording that was cut short still counts as found.
        m_MovieOffset = static_cast<int32_t>(data);
        p = data + size;
        if (overruns) break;
        continue;
      }
      // The list's size includes the four bytes of its type code, which are already behind us.
      if (type == "INFO") info_remaining = size - 4;
      p += 12;
      continue;
    }
    if (id == "strh") {
      const std::vector<uint8_t> rec =
          file.Read(data, static_cast<size_t>(std::min<int64_t>(48, available)));
      strh_type = Code(rec, 0);
      strh_handler = Code(rec, 4);
    } else if (id == "strf") {
      if (strh_type == "vids") {
        m_HasVideo = true;
        // Each video format replaces the codec of the one before, so with several video streams
        // the last one is reported.
        m_VideoCodec = strh_handler;
        if (available >= 40) {
          const std::vector<uint8_t> bmi = file.Read(data, 40);
          // The first 40 bytes of the format are the bitmap header, and m_Bitmap_Header must have
          // room for all of them. The bit depth is taken from this copy after the walk.
          std::copy(bmi.begin(), bmi.end(), m_Bitmap_Header.begin());
          const int16_t bits = LE16(bmi, 14);
          // Only pictures of 1 to 8 bits have a colour table behind the header.
          if (bits > 0 && bits <= 8) {
            int64_t colours = LE32(bmi, 32);
            // A count of 0 means the full table for the depth, so 8 bits give 256 colours; 1 and
            // negative counts are treated the same way.
            if (colours < 2) colours = int64_t{1} << bits;
            // Keeps a false count from reading past the chunk: 1064 available bytes leave (1064 -
            // 40) / 4 = 256 colours at most.
            colours = std::min(colours, (available - 40) / 4);
            const std::vector<uint8_t> pal = file.Read(data + 40, static_cast<size_t>(colours * 4));
            // Sized by the bytes actually read, not by the count asked for.
            m_Palette.assign(pal.size() / 4, 0);
            for (size_t i = 0; i < m_Palette.size(); ++i) {
              m_Palette[i] = static_cast<uint32_t>(LE32(pal, 4 * i));
            }
          }
          // The stream header named no handler, so the compression code in the bitmap header names
          // the codec instead.
          if (m_VideoCodec == std::string(4, '\0')) m_VideoCodec = LongToFourCC(LE32(bmi, 16));
        }
      } else if (strh_type == "auds") {
        m_HasAudio = true;
        m_AudioCodec = strh_handler;
        // The first 16 bytes hold the format tag at 0, the channels at 2, the samples per second
        // at 4 and the bytes per second at 8. The last three are decoded after the walk.
        wave = file.Read(data, static_cast<size_t>(std::min<int64_t>(available, 16)));
        m_AudioFormat = AudiCodecFromFormat(LE16(wave, 0));
      }
      // An interleaved stream carries picture and sound together, and its picture size is not
      // taken from the main header but chosen by the suggested buffer: 120000 gives 720 by 480,
      // 144000 gives 720 by 576. With any other buffer size, width, height and frame rate stay 0.
      if (strh_type == "iavs") {
        m_iavs = true;
        m_HasVideo = true;
        m_VideoCodec = "dvsd";
        m_NumFrames = main.total_frames;
        if (main.suggested_buffer == 120000 || main.suggested_buffer == 120008) {
          m_Width = 720;
          m_Height = 480;
          m_FrameRate = 29;
        } else if (main.suggested_buffer == 144000 || main.suggested_buffer == 144008) {
          m_Width = 720;
          m_Height = 576;
          m_FrameRate = 25;
        }
      }
    } else if (id == "idx1") {
      // The offset of the chunk's header, whereas m_MovieOffset lies behind its own.
      m_IndexOffset = static_cast<int32_t>(p);
    } else if (id == "JUNK" || id == "JUNQ") {
      // Adds up the padded sizes without the 8-byte headers. The sum is made as a double and
      // converted by CLng, so a total beyond 32 bits raises Overflow instead of wrapping round.
      m_PadBytes = CLng(static_cast<double>(m_PadBytes) + static_cast<double>(size));
    } else if (info_remaining > 0) {
      const std::vector<uint8_t> text = file.Read(data, static_cast<size_t>(available));
      // Repeated ids are all kept, in file order.
      m_Info.push_back({FourCCToLong(id), TrimNull(std::string(text.begin(), text.end()))});
    }
    // Stops before offsets outgrow 32 bits; the test amounts to p + size >= INT32_MAX. With p at
    // 2147483000, a size of 646 passes and 648 stops. This only ends the walk: if the movie data
    // was already found, the file is still read successfully.
    if (int64_t{INT32_MAX} + 1 - (p + 1) <= size) {
      Raise_ReadError("File too large to parse");
      break;
    }
    p = data + size;
    if (info_remaining != 0) {
      // Each child uses up its header and its padded data. A list of size 26 starts with 22 left,
      // and one text of 14 bytes takes 8 + 14 and closes it.
      info_remaining -= 8 + size;
      if (info_remaining < 1) info_remaining = 0;
    }
    if (overruns) break;
  }

  if (m_MovieOffset != 0) {
    if (!m_iavs) {
      m_Width = main.width;
      m_Height = main.height;
      m_NumFrames = main.total_frames;
      // Whole-number division drops the fraction: 40000 microseconds give 25 frames a second,
      // 33367 give 29. The test avoids dividing by zero.
      m_FrameRate = main.micro_sec_per_frame > 0 ? 1000000 / main.micro_sec_per_frame : 0;
      // Playing time in whole seconds: 40000 microseconds by 250 frames is 10.
      m_PlayLength = CLng(main.micro_sec_per_frame / 1000000.0 * main.total_frames);
      // More than 32767 streams raise Overflow here, which ReadFile turns into a message and a
      // false result.
      m_NumStreams = CInt(static_cast<double>(main.streams));
    }
    m_BitDepth = LE16(std::vector<uint8_t>(m_Bitmap_Header.begin(), m_Bitmap_Header.end()), 14);
    m_Filename = inFile;
    m_FileSize = length;
    // Without an audio stream wave is empty, and these three read as 0.
    m_Channels = LE16(wave, 2);
    m_SamplesPerSec = LE32(wave, 4);
    m_BytePerSec = LE32(wave, 8);
  } else {
    // Without movie data nothing gathered so far is kept, the valid flag included. ReadError is
    // not called for this case.
    ClearInfo();
  }
  Trace("*clsAVIInfo ReadFile, end");
  return m_MovieOffset != 0;
}

// An empty description is copied from the row added just before, so the order of calls matters:
// "AFLI" gets "Autodesk animator" from "AASC". In an empty list there is nothing to copy and the
// text stays empty.
void clsAVIInfo::AddCodec(const std::string& fourcc, const std::string& description) {
  std::string text = description;
  if (text.empty() && !m_Codecs.empty()) text = m_Codecs.back().description;
  m_Codecs.push_back({fourcc, text});
}

void clsAVIInfo::MakeCodecList() {
  m_Codecs.clear();
  // The explicit length keeps the four zero characters of the first code, which would otherwise
  // become an empty string.
  for (const Codec_Seed& seed : Codec_Seeds)
    AddCodec(std::string(seed.fourcc, 4), seed.description);
}

// The list is built on first need, here or in CodecToName, whichever is called first.
int32_t clsAVIInfo::NumCodecs() {
  if (m_Codecs.empty()) MakeCodecList();
  return static_cast<int32_t>(m_Codecs.size());
}

// Compares without regard to case, so "xvid" finds "XVID", and the first matching row wins, which
// makes the table's order significant. A code that is not four characters long gives an empty
// string, an unlisted one "Unknown".
std::string clsAVIInfo::CodecToName(const std::string& inCodec) {
  if (inCodec.size() != 4) return {};
  if (m_Codecs.empty()) MakeCodecList();
  const auto lower = [](std::string s) {
    // The cast to unsigned char is required: tolower is undefined for negative values, which bytes
    // above 127 become where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string wanted = lower(inCodec);
  for (const Codec_Row& row : m_Codecs) {
    if (lower(row.fourcc) == wanted) return row.description;
  }
  return "Unknown";
}

// Takes seconds. The leading part is not padded, later ones are: 75 gives "01:15", 3725 gives
// "1:02:05" and 90061, a day and 3661 seconds, gives "1:01:01:01".
std::string clsAVIInfo::FormatTime(int32_t inTime) {
  std::string text;
  int32_t rest = inTime;
  if (rest >= 86400) {
    text = std::to_string(rest / 86400) + ":";
    rest %= 86400;
  }
  if (rest >= 3600) {
    const int32_t hours = rest / 3600;
    text += (text.empty() ? std::to_string(hours) : Two(hours)) + ":";
    rest %= 3600;
  }
  return text + Two(rest / 60) + ":" + Two(rest % 60);
}

std::string clsAVIInfo::LongToFourCC(int32_t inLong) { return Long_To_String4(inLong); }

// The first character becomes the lowest byte, as LE32 would read it from a file: "RIFF" gives
// 0x46464952. A string of any other length gives 0.
int32_t clsAVIInfo::FourCCToLong(const std::string& InString) {
  if (InString.size() != 4) return 0;
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<uint8_t>(InString[static_cast<size_t>(i)]);
  return static_cast<int32_t>(v);
}

int32_t clsAVIInfo::GetInfoList(std::vector<int32_t>& outArr) const {
  // Leaves outArr as it was, so callers must go by the returned count and not by the array.
  if (m_Info.empty()) return 0;
  outArr.clear();
  for (const Info_Item& item : m_Info) outArr.push_back(item.id);
  return static_cast<int32_t>(m_Info.size());
}

// The first entry wins when an id occurs more than once. A missing id and an empty text both give
// an empty string.
std::string clsAVIInfo::QueryInfo(int32_t inInfo) const {
  for (const Info_Item& item : m_Info) {
    if (item.id == inInfo) return item.text;
  }
  return {};
}

std::string clsAVIInfo::GetInfoName(int32_t inInfo) {
  const std::string id = LongToFourCC(inInfo);
  for (const Info_Name& row : Info_Names) {
    if (id == row.id) return row.name;
  }
  // An unlisted id starting with "I" is shown by its last three characters, "IXYZ" as "XYZ";
  // anything else appears as its decimal number.
  if (!id.empty() && id[0] == 'I') return id.substr(id.size() >= 3 ? id.size() - 3 : 0);
  return std::to_string(inInfo);
}

// The tag must be the signed value LE16 delivers, or the two negative rows at the table's end
// cannot match.
std::string clsAVIInfo::AudiCodecFromFormat(int16_t tag) {
  for (const Wave_Name& row : Wave_Names) {
    if (row.tag == tag) return row.text;
  }
  return "Unknown audio format";
}

}  // namespace zv

#pragma once
// clsAVIInfo: reads the headers of a RIFF AVI file (main header, stream headers and formats,
// the INFO list, the positions of the movie list and the index) and turns FourCC values and
// WAVE format tags into texts.
//
// Every size read from the file is checked against the file before it is used: a chunk that
// claims more than the file holds ends the walk, a negative size ends it, and no record is read
// beyond its chunk or the file. Only the first RIFF part of a file is read; a file with further
// parts ("AVIX") says so through More_RIFF_Parts.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zv {

class clsAVIInfo {
 public:
  clsAVIInfo();

  // True when a "movi" list was found. Failures show their message box and give false.
  bool ReadFile(const std::string& inFile);

  bool AVI_valid() const { return m_AVI_valid; }
  int32_t Width() const { return m_Width; }
  int32_t Height() const { return m_Height; }
  int16_t BitDepth() const { return m_HasVideo ? m_BitDepth : int16_t{0}; }
  int16_t Channels() const { return m_HasAudio ? m_Channels : int16_t{0}; }
  int32_t SamplesPerSec() const { return m_HasAudio ? m_SamplesPerSec : 0; }
  int32_t FrameRate() const { return m_HasVideo ? m_FrameRate : 0; }
  int32_t PlayLength() const { return m_PlayLength; }
  int32_t NumFrames() const { return m_HasVideo ? m_NumFrames : 0; }
  int16_t NumStreams() const { return m_NumStreams; }
  bool HasVideo() const { return m_HasVideo; }
  bool HasAudio() const { return m_HasAudio; }
  std::string VideoCodec() const { return m_HasVideo ? m_VideoCodec : std::string(); }
  std::string AudioCodec() const { return m_HasAudio ? m_AudioCodec : std::string(); }
  int32_t NumCodecs();
  std::string AudioFormat() const { return m_HasAudio ? m_AudioFormat : std::string(); }
  const std::string& Filename() const { return m_Filename; }
  int64_t FileSize() const { return m_FileSize; }
  int32_t BytePerSec() const { return m_HasAudio ? m_BytePerSec : 0; }
  int32_t IndexOffset() const { return m_IndexOffset; }
  int32_t MovieOffset() const { return m_MovieOffset; }
  int32_t PadBytes() const { return m_PadBytes; }
  int32_t RIFFsize() const { return m_RIFFsize; }
  // The stored bitmap header; null for an interleaved DV stream.
  const uint8_t* bmi_address() const { return m_iavs ? nullptr : m_Bitmap_Header.data(); }
  bool iavs() const { return m_iavs; }
  int32_t AVIINFO_addr() const { return m_AVIINFO_addr; }
  // The file has RIFF parts after the first (an OpenDML file over 1 GB); only the first is read.
  bool More_RIFF_Parts() const { return m_More_RIFF_Parts; }
  const std::vector<uint32_t>& Palette() const { return m_Palette; }

  // Description of a FourCC (letter case ignored); "" for a text not of 4 characters,
  // "Unknown" for one the table does not hold.
  std::string CodecToName(const std::string& inCodec);
  // Seconds as "[d:][h:]mm:ss".
  static std::string FormatTime(int32_t inTime);
  static std::string LongToFourCC(int32_t inLong);
  static int32_t FourCCToLong(const std::string& InString);
  // The INFO items' identifiers; the count.
  int32_t GetInfoList(std::vector<int32_t>& outArr) const;
  std::string QueryInfo(int32_t inInfo) const;
  static std::string GetInfoName(int32_t inInfo);
  // The WAVE format tag's description.
  static std::string AudiCodecFromFormat(int16_t tag);

  // The reader's one event: what it found wrong with the file. The handler's open listens to
  // it while it reads a file.
  std::function<void(const std::string&)> ReadError;
  // Whether the last ReadFile failed on an error it showed the operator itself.
  bool Failure_Shown() const { return m_Failure_Shown; }

 private:
  void ClearInfo();
  void MakeCodecList();
  void AddCodec(const std::string& fourcc, const std::string& description);
  void Raise_ReadError(const std::string& text);
  bool Read_Body(const std::string& inFile);

  bool m_AVI_valid = false;
  bool m_Failure_Shown = false;
  bool m_iavs = false;
  bool m_More_RIFF_Parts = false;
  int32_t m_Width = 0, m_Height = 0, m_FrameRate = 0, m_PlayLength = 0, m_NumFrames = 0;
  int16_t m_NumStreams = 0;
  bool m_HasVideo = false, m_HasAudio = false;
  std::string m_VideoCodec, m_AudioCodec, m_AudioFormat, m_Filename;
  int16_t m_BitDepth = 0, m_Channels = 0;
  int32_t m_SamplesPerSec = 0, m_BytePerSec = 0;
  int64_t m_FileSize = 0;
  int32_t m_IndexOffset = 0, m_MovieOffset = 0, m_PadBytes = 0, m_RIFFsize = 0;
  int32_t m_AVIINFO_addr = 0;
  std::array<uint8_t, 40> m_Bitmap_Header{};
  std::vector<uint32_t> m_Palette;
  struct Info_Item {
    int32_t id = 0;
    std::string text;
  };
  std::vector<Info_Item> m_Info;
  struct Codec_Row {
    std::string fourcc;
    std::string description;
  };
  std::vector<Codec_Row> m_Codecs;
};

}  // namespace zv

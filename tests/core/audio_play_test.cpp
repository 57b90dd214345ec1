// The MIDI output class against a service that records what it is asked: the messages' bytes,
// the device opened and closed, and the error reports; and the sequencer service itself on a
// machine without sound support.
#include "core/audio_play.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "platform/midi_out.h"
#include "platform/vb_error.h"
#include "tests/support/run_time_error.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

// status, data 1, data 2 of a recorded message.
struct Msg {
  int status, d1, d2;
  bool operator==(const Msg&) const = default;
};
// GoogleTest prints a mismatch with this operator, in decimal: a note-on for note 60 on the first
// channel shows as {144,60,127}.
std::ostream& operator<<(std::ostream& os, const Msg& m) {
  return os << "{" << m.status << "," << m.d1 << "," << m.d2 << "}";
}

// Installs itself as the MIDI service for its own lifetime and puts the former one back at the
// end. It must be created before the Cls_audio_play under test and outlive it, as that class sends
// messages while it is destroyed.
class Recording_Midi final : public Midi_Out_Service {
 public:
  Recording_Midi() { previous_ = Set_Midi_Out_Service(this); }
  ~Recording_Midi() override { Set_Midi_Out_Service(previous_); }

  uint32_t Open(int32_t dev_id) override {
    opened.push_back(dev_id);
    // Handle 0 means that no device is open. Any other number would do for an open one; the tests
    // look for 7.
    return devices.empty() ? 0 : 7;
  }
  void Close(uint32_t handle) override { closed.push_back(handle); }
  void Short_Msg(uint32_t handle, uint32_t message) override {
    handles.push_back(handle);
    raw.push_back(message);
    // Takes the packed message apart, lowest byte first: 0x000042C0 becomes status 0xC0, data 66
    // and data 0. Bits above the third byte are lost here and can be seen only in raw.
    sent.push_back({static_cast<int>(message & 0xFF), static_cast<int>((message >> 8) & 0xFF),
                    static_cast<int>((message >> 16) & 0xFF)});
  }
  int32_t Num_Devs() override { return static_cast<int32_t>(devices.size()); }
  std::optional<std::string> Device_Name(int32_t dev_id) override {
    // Number -1 is the mapper, which is not counted by Num_Devs.
    if (dev_id == -1) return mapper;
    if (dev_id < 0 || dev_id >= Num_Devs()) return std::nullopt;
    return devices[static_cast<size_t>(dev_id)];
  }
  std::string Error_Text(int32_t code) override { return "MIDI error " + std::to_string(code); }

  std::vector<std::string> devices = {"Synth A"};
  std::optional<std::string> mapper = "MIDI Mapper";
  std::vector<int32_t> opened;
  std::vector<uint32_t> closed, handles, raw;
  std::vector<Msg> sent;

 private:
  Midi_Out_Service* previous_ = nullptr;
};

// Runs each test with error trapping on (g_Compiled), so that an error inside the class reaches
// the report sink instead of the caller. The sink keeps the number and the procedure as one text,
// such as "6 Midi_Outshort of ...".
class Audio_Play : public ::testing::Test {
 protected:
  void SetUp() override {
    was_compiled_ = g_Compiled;
    was_ending_ = g_Ending;
    g_Compiled = true;
    g_Ending = false;
    Set_Error_Report_Sink(
        [this](const std::string&, int32_t num, int32_t, const std::string& proc,
               const std::string&) { reports_.push_back(std::to_string(num) + " " + proc); });
  }
  void TearDown() override {
    // The sink's function holds this fixture's address, so it is removed before the fixture goes.
    Set_Error_Report_Sink({});
    g_Compiled = was_compiled_;
    g_Ending = was_ending_;
  }
  Recording_Midi midi_;
  std::vector<std::string> reports_;
  bool was_compiled_ = false, was_ending_ = false;
};

TEST_F(Audio_Play, CreationSelectsProgram66AndEndingSilencesEveryChannel) {
  {
    Cls_audio_play play;
    EXPECT_EQ(midi_.opened, std::vector<int32_t>{-1});
    EXPECT_EQ(play.Handle(), 7u);
    // Controller 0 on the first channel selects bank 0, and then 0xC0 selects program 66. In the
    // packed form, 66 is 0x42 and sits in the second byte, hence 0x000042C0.
    EXPECT_EQ(midi_.sent, (std::vector<Msg>{{0xB0, 0, 0}, {0xC0, 66, 0}}));
    EXPECT_EQ(midi_.raw[1], 0x000042C0u);
    midi_.sent.clear();
  }
  // Two messages for each of 16 channels: controller 120 (all sound off), then 123 (all notes
  // off). The count is asserted because the loop indexes the vector.
  ASSERT_EQ(midi_.sent.size(), 32u);
  for (int ch = 0; ch < 16; ++ch) {
    EXPECT_EQ(midi_.sent[2 * ch], (Msg{0xB0 + ch, 120, 0}));
    EXPECT_EQ(midi_.sent[2 * ch + 1], (Msg{0xB0 + ch, 123, 0}));
  }
  EXPECT_EQ(midi_.closed, std::vector<uint32_t>{7});
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Audio_Play, MessagesOfEachMember) {
  Cls_audio_play play;
  struct Case {
    const char* name;
    std::function<void()> call;
    std::vector<Msg> sent;
  };
  // Bend 50 stands for 8000, which splits into 62 * 128 + 64, and anything above 100 bends as 100
  // does. A note is switched off by a note-on with velocity 0. The channel is simply added to the
  // status, so channel 16 gives 0x90 + 16 = 0xA0. Bendersub with 8192, which is 64 * 128, is the
  // centre position of the wheel.
  const std::vector<Case> cases = {
      {"Bend 100", [&] { play.Bend(100); }, {{0xE0, 0, 125}}},
      {"Bend 150", [&] { play.Bend(150); }, {{0xE0, 0, 125}}},
      {"Bend 50", [&] { play.Bend(50); }, {{0xE0, 8000 & 0x7F, 8000 / 128}}},
      {"Bend -1", [&] { play.Bend(-1); }, {{0xE0, 96, 254}}},
      {"note_off", [&] { play.note_off(1, 60); }, {{0x91, 60, 0}}},
      {"Note_On channel 16", [&] { play.Note_On(16, 60, 100); }, {{0xA0, 60, 100}}},
      {"Play_C4", [&] { play.Play_C4(); }, {{0x90, 60, 127}}},
      {"Play_G4", [&] { play.Play_G4(); }, {{0x90, 67, 127}}},
      {"All_Notes_off", [&] { play.All_Notes_off(3); }, {{0xB3, 120, 0}}},
      {"pitch_bend", [&] { play.pitch_bend(2, 5, 64); }, {{0xE2, 5, 64}}},
      {"program_change", [&] { play.program_change(4, 1, 12); }, {{0xB4, 0, 1}, {0xC4, 12, 0}}},
      {"midisetrpn",
       [&] { play.midisetrpn(5, 0, 0, 2, 0); },
       {{0xB5, 101, 0}, {0xB5, 100, 0}, {0xB5, 6, 2}, {0xB5, 38, 0}}},
      {"Bendersub", [&] { play.Bendersub(0, 8192); }, {{0xE0, 0, 64}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what creation or the case before it sent, so that only this call's messages are
    // compared.
    midi_.sent.clear();
    c.call();
    EXPECT_EQ(midi_.sent, c.sent);
  }
  midi_.sent.clear();
  play.All_sounds_off();
  EXPECT_EQ(midi_.sent.size(), 32u);
  midi_.sent.clear();
  play.All_sound_off();
  EXPECT_EQ(midi_.sent.size(), 32u);
  midi_.sent.clear();
  play.reset_controllers();
  ASSERT_EQ(midi_.sent.size(), 16u);
  EXPECT_EQ(midi_.sent[15], (Msg{0xBF, 121, 0}));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Audio_Play, PackdwordAndNibblize) {
  // The first argument has no part in the result: 2 * 65536 + 3 * 256 + 4 = 131844, whatever
  // stands in its place.
  EXPECT_EQ(Cls_audio_play::packdword(99, 2, 3, 4), 2 * 65536 + 3 * 256 + 4);
  EXPECT_EQ(Cls_audio_play::packdword(0, 254, 127, 0xE0), 254 * 65536 + 127 * 256 + 0xE0);
  EXPECT_EQ(Cls_audio_play::packdword(0, 0, -128, 0), -32768);
  // The second data byte times 256 must fit a signed 16-bit number: -128 gives -32768, which fits,
  // while 128 gives 32768 and overflows.
  EXPECT_EQ(test::Error_Of([] { Cls_audio_play::packdword(0, 0, 128, 0); }), vberr::Overflow);
  struct Case {
    int32_t value;
    int16_t msb, lsb;
  };
  // The low seven bits go to lsb and the rest to msb: 16000 = 125 * 128 + 0. For -160 the split is
  // -2 * 128 + 96, and -2 kept as a byte is 254.
  for (const Case& c : std::vector<Case>{
           {0, 0, 0}, {16383, 127, 127}, {16000, 125, 0}, {-160, 254, 96}, {32767, 255, 127}}) {
    int16_t msb = -1, lsb = -1;
    Cls_audio_play::Nibblize(c.value, msb, lsb);
    EXPECT_EQ(msb, c.msb) << c.value;
    EXPECT_EQ(lsb, c.lsb) << c.value;
  }
}

TEST_F(Audio_Play, DataByteOutOfRangeIsReportedAndNothingSent) {
  Cls_audio_play play;
  midi_.sent.clear();
  play.Note_On(0, 200, 10);
  EXPECT_TRUE(midi_.sent.empty());
  EXPECT_EQ(reports_, std::vector<std::string>{"6 Midi_Outshort of Class Module Cls_audio_play"});
  // The second data byte may be any 16-bit value.
  play.Note_On(0, 60, 300);
  // Only sent was cleared, so raw still holds the two messages of creation; this is the third. It
  // is compared in raw because 300 does not fit a byte, and sent would show 44.
  ASSERT_EQ(midi_.raw.size(), 3u);
  EXPECT_EQ(midi_.raw.back(), static_cast<uint32_t>(300 * 65536 + 60 * 256 + 0x90));
  // With trapping off the error reaches the caller.
  g_Compiled = false;
  // -129 * 256 = -33024 is below the 16-bit range, so the error comes before anything is sent.
  EXPECT_EQ(test::Error_Of([&] { play.Midi_Outshort(0x90, -129, 0); }), vberr::Overflow);
  EXPECT_EQ(midi_.raw.size(), 3u);
}

TEST_F(Audio_Play, NoDeviceLosesEveryMessageWithoutAReport) {
  midi_.devices.clear();
  {
    Cls_audio_play play;
    EXPECT_EQ(play.Handle(), 0u);
    play.Play_C4();
    EXPECT_EQ(play.midi_out_open(2), 0);
  }
  // Messages still reach the service, with handle 0. Nothing is closed at the end, as nothing was
  // opened.
  for (uint32_t h : midi_.handles) EXPECT_EQ(h, 0u);
  EXPECT_TRUE(midi_.closed.empty());
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Audio_Play, ShutDownCreatesNothing) {
  g_Ending = true;
  { Cls_audio_play play; }
  // The 32 messages below are those of the ending alone; the bank and program choice of creation
  // would have made 34.
  EXPECT_TRUE(midi_.opened.empty());
  // Ending still silences the channels, on no device.
  EXPECT_EQ(midi_.sent.size(), 32u);
  EXPECT_TRUE(midi_.closed.empty());
}

class Item_List final : public Midi_Device_List {
 public:
  void Clear() override { items.clear(); }
  void AddItem(const std::string& item) override { items.push_back({item, 0}); }
  int32_t NewIndex() const override { return static_cast<int32_t>(items.size()) - 1; }
  void ItemData(int32_t index, int32_t data) override {
    items[static_cast<size_t>(index)].second = data;
  }
  // The stale entry is there to show that the list is cleared before it is filled.
  std::vector<std::pair<std::string, int32_t>> items = {{"stale", 5}};
};

TEST_F(Audio_Play, DeviceListWithAndWithoutMapper) {
  Cls_audio_play play;
  midi_.devices = {"Synth A", "A port name far longer than thirty-one characters"};
  Item_List list;
  play.midi_listoutdevs(list);
  // The mapper comes first with -1 as its item data, followed by the devices with their own
  // numbers. Names are cut to 31 characters.
  EXPECT_EQ(list.items,
            (std::vector<std::pair<std::string, int32_t>>{
                {"MIDI Mapper", -1}, {"Synth A", 0}, {"A port name far longer than thi", 1}}));
  midi_.mapper.reset();
  play.midi_listoutdevs(list);
  EXPECT_EQ(list.items.size(), 2u);
  midi_.devices.clear();
  play.midi_listoutdevs(list);
  EXPECT_TRUE(list.items.empty());
}

TEST_F(Audio_Play, ErrorTextInAMessageBox) {
  Cls_audio_play play;
  Scripted_Dialogs dialogs;
  dialogs.Expect_Message("MIDI error 6");
  play.midi_outerr(6);
}

TEST(Midi_Out_Sequencer, WithoutASequencerNothingOpens) {
  // Machines that build and test this program have no sound support; where one has, the
  // sequencer's own ports decide, and this case says nothing.
  if (std::filesystem::exists("/dev/snd/seq")) GTEST_SKIP() << "a sequencer is present";
  // This test has no fixture, so no recording service is installed and Midi_Out() is the program's
  // own. The calls with handle 0 must simply return.
  EXPECT_EQ(Midi_Out().Open(-1), 0u);
  EXPECT_EQ(Midi_Out().Num_Devs(), 0);
  EXPECT_FALSE(Midi_Out().Device_Name(-1).has_value());
  Midi_Out().Short_Msg(0, 0x90);
  Midi_Out().Close(0);
  EXPECT_FALSE(Midi_Out().Error_Text(2).empty());
}

}  // namespace
}  // namespace zv

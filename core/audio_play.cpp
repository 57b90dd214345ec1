/*
 * Turns musical requests into three-byte MIDI messages for one output device. Each note,
 * controller, program and bend method builds a status byte from its message kind plus the channel,
 * and Midi_Outshort packs it with two data bytes and hands it to the MIDI service. The methods
 * share m_hmidiout, set by midi_out_open and zeroed by Midi_Out_Close, so a device must be opened
 * before messages can reach it. Most methods call one another through their own traps, so an inner
 * failure is met first by the trap of the member where it arose.
 */
#include "core/audio_play.h"

#include <exception>
#include <string>

#include "core/error_trap.h"
#include "core/globals.h"
#include "core/trace.h"
#include "platform/dialogs.h"
#include "platform/midi_out.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"

namespace zv {
namespace {

std::string Place(const char* member) {
  return std::string(member) + " of Class Module Cls_audio_play";
}

}  // namespace

Cls_audio_play::Cls_audio_play() {
  // While the program is ending no device is opened and the handle keeps its initial 0.
  if (g_Ending) return;
  Trapped(Place("Class_Initialize"), [&] {
    Trace("*Cls_audio_play Initialize");
    Midi_Out_Close();
    // With no device the handle stays 0 and the messages below are lost, without a report.
    midi_out_open(-1);
    program_change(0, 0, 66);
    Trace("*Cls_audio_play Initialize end");
  });
}

Cls_audio_play::~Cls_audio_play() {
  // A destructor cannot hand an error to its caller: it is reported whatever the trap setting.
  Always_Trapped(Place("Class_Terminate"), [&] {
    Trace("*Cls_audio_play Terminate");
    // Silencing comes before closing, because the messages go to m_hmidiout and Midi_Out_Close
    // sets that to 0.
    All_sounds_off();
    Midi_Out_Close();
    Trace("*Cls_audio_play Terminate end");
  });
}

void Cls_audio_play::All_sounds_off() {
  Trapped(Place("All_sounds_off"), [&] {
    for (int16_t ch = 0; ch <= 15; ++ch) {
      // In MIDI, 120 cuts sounding voices at once and 123 releases held notes; sending both makes
      // 32 messages for the 16 channels.
      control_change(ch, 120, 0);
      control_change(ch, 123, 0);
    }
  });
}

// Splits a bend value into the seven-bit halves MIDI data bytes carry. For 8000, lsb is 64 and msb
// is 62, since 62 * 128 + 64 = 8000.
void Cls_audio_play::Nibblize(int32_t Value, int16_t& msb, int16_t& lsb) {
  lsb = static_cast<int16_t>(Value & 0x7F);
  msb = static_cast<int16_t>((Value & 0x7F80) / 128);
}

void Cls_audio_play::All_Notes_off(int16_t ch) {
  Trapped(Place("All_Notes_off"), [&] { control_change(ch, 120, 0); });
}

void Cls_audio_play::Bendersub(int16_t ch, int32_t Value) {
  Trapped(Place("Bendersub"), [&] {
    int16_t msb = 0, lsb = 0;
    Nibblize(Value, msb, lsb);
    // A pitch bend message carries its low half first, hence lsb before msb.
    Midi_Outshort(static_cast<int16_t>(0xE0 + ch), lsb, msb);
  });
}

void Cls_audio_play::control_change(int16_t ch, int16_t ccnr, int16_t v) {
  Trapped(Place("control_change"),
          [&] { Midi_Outshort(static_cast<int16_t>(0xB0 + ch), ccnr, v); });
}

void Cls_audio_play::midisetrpn(int16_t ch, int16_t pmsb, int16_t plsb, int16_t msb, int16_t lsb) {
  Trapped(Place("midisetrpn"), [&] {
    // Controllers 101 and 100 select the registered parameter that 6 and 38 then set, so the
    // selection has to go out first.
    control_change(ch, 101, pmsb);
    control_change(ch, 100, plsb);
    control_change(ch, 6, msb);
    control_change(ch, 38, lsb);
  });
}

void Cls_audio_play::note_off(int16_t ch, int16_t kk) {
  Trapped(Place("note_off"), [&] { Midi_Outshort(static_cast<int16_t>(0x90 + ch), kk, 0); });
}

void Cls_audio_play::Note_On(int16_t ch, int16_t kk, int16_t v) {
  Trapped(Place("Note_On"), [&] { Midi_Outshort(static_cast<int16_t>(0x90 + ch), kk, v); });
}

void Cls_audio_play::pitch_bend(int16_t ch, int16_t l, int16_t m) {
  Trapped(Place("pitch_bend"), [&] { Midi_Outshort(static_cast<int16_t>(0xE0 + ch), l, m); });
}

void Cls_audio_play::program_change(int16_t ch, int16_t cc0nr, int16_t pnr) {
  Trapped(Place("program_change"), [&] {
    // A bank select takes effect with the next program change, so it is sent before it.
    control_change(ch, 0, cc0nr);
    Midi_Outshort(static_cast<int16_t>(0xC0 + ch), pnr, 0);
  });
}

void Cls_audio_play::reset_controllers() {
  Trapped(Place("reset_controllers"), [&] {
    for (int16_t ch = 0; ch <= 15; ++ch) control_change(ch, 121, 0);
  });
}

void Cls_audio_play::midi_listoutdevs(Midi_Device_List& c) {
  Trapped(Place("midi_listoutdevs"), [&] {
    // The product name field holds 31 characters and its terminating zero.
    auto add = [&](const std::string& name, int32_t data) {
      c.AddItem(name.substr(0, 31));
      c.ItemData(c.NewIndex(), data);
    };
    c.Clear();
    Midi_Out_Service& out = Midi_Out();
    if (auto mapper = out.Device_Name(-1)) add(*mapper, -1);
    const int32_t count = out.Num_Devs();
    for (int32_t dev = 0; dev < count; ++dev) {
      // A device without a name is left out, so a list index can differ from the device number;
      // the item data holds the number to open.
      if (auto name = out.Device_Name(dev)) add(*name, dev);
    }
  });
}

void Cls_audio_play::Midi_Out_Close() {
  Trapped(Place("midi_out_close"), [&] {
    Trace("*Midi_Out_Close");
    if (m_hmidiout != 0) {
      Midi_Out().Close(m_hmidiout);
      // Zeroing the handle makes a repeated close do nothing.
      m_hmidiout = 0;
    }
    Trace("*Midi_Out_Close End");
  });
}

int16_t Cls_audio_play::midi_out_open(int16_t dev_id) {
  return Trapped(Place("midi_out_open"), [&]() -> int16_t {
    // The previous device is closed first, or its handle would be overwritten and could no longer
    // be closed.
    Midi_Out_Close();
    m_hmidiout = Midi_Out().Open(dev_id);
    return m_hmidiout != 0 ? -1 : 0;
  });
}

void Cls_audio_play::midi_outerr(int32_t midi_error) {
  Trapped(Place("midi_outerr"), [&] { MsgBox(Midi_Out().Error_Text(midi_error), vbOKOnly); });
}

void Cls_audio_play::Midi_Outshort(int16_t B1, int16_t B2, int16_t B3) {
  Trapped(Place("Midi_Outshort"), [&] {
    // The status byte ends up lowest. Note_On(0, 60, 127) passes 0x90, 60 and 127, which pack to
    // 0x7F3C90.
    const int32_t message = packdword(0, B3, B2, B1);
    Midi_Out().Short_Msg(m_hmidiout, static_cast<uint32_t>(message));
  });
}

int32_t Cls_audio_play::packdword(int16_t /*i1*/, int16_t i2, int16_t i3, int16_t i4) {
  const int16_t middle = CInt(static_cast<double>(i3) * 256.0);
  return static_cast<int32_t>(i2) * 65536 + middle + i4;
}

void Cls_audio_play::All_sound_off() {
  Trapped(Place("All_sound_off"), [&] { All_sounds_off(); });
}

void Cls_audio_play::Play_C4() {
  Trapped(Place("Play_C4"), [&] { Note_On(0, 60, 127); });
}

void Cls_audio_play::Play_G4() {
  Trapped(Place("Play_G4"), [&] { Note_On(0, 67, 127); });
}

void Cls_audio_play::Bend(int16_t pct) {
  // A bend that failed half way could leave a note sounding: silenced before the report.
  Always_Trapped_Answering(
      "Bend of Class Module Cls_audio",
      [&] {
        // 50 percent gives 8000, sent as lsb 64 and msb 62; 100 percent gives 16000, sent as 0 and
        // 125. Larger percentages are held at 16000.
        float value = static_cast<float>(pct) / 100.0f * 16000.0f;
        if (value > 16000.0f) value = 16000.0f;
        Bendersub(0, CLng(static_cast<double>(value)));
      },
      [&](const VbError&) {
        All_sounds_off();
        return false;
      });
}

}  // namespace zv

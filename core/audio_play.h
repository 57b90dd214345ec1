#pragma once
// Cls_audio_play: notes, controllers, program changes and pitch bends to a MIDI output device
// (platform/midi_out.h). Creating one opens the default output and selects program 66 on
// channel 0; ending it silences all sixteen channels and closes the device. Channels, notes and
// data values go into the messages exactly as given: nothing is masked.
//
// Errors follow the program's convention: each member traps while error trapping is on and
// reports under "<member> of Class Module Cls_audio_play". packdword and Nibblize have no trap;
// Bend traps always and silences every channel before it reports.

#include <cstdint>
#include <string>

namespace zv {

// The list control midi_listoutdevs fills (a combo or list box, through its own operations).
class Midi_Device_List {
 public:
  virtual ~Midi_Device_List() = default;
  virtual void Clear() = 0;
  virtual void AddItem(const std::string& item) = 0;
  // The index of the item added last.
  virtual int32_t NewIndex() const = 0;
  virtual void ItemData(int32_t index, int32_t data) = 0;
};

class Cls_audio_play {
 public:
  Cls_audio_play();
  ~Cls_audio_play();
  Cls_audio_play(const Cls_audio_play&) = delete;
  Cls_audio_play& operator=(const Cls_audio_play&) = delete;

  // Controllers 120 and then 123 at 0 on channels 0 to 15.
  void All_sounds_off();
  // lsb = Value AND 0x7F, msb = (Value AND 0x7F80) / 128 (0 to 255).
  static void Nibblize(int32_t Value, int16_t& msb, int16_t& lsb);
  // Controller 120 (all sound off) on one channel.
  void All_Notes_off(int16_t ch);
  void Bendersub(int16_t ch, int32_t Value);
  void control_change(int16_t ch, int16_t ccnr, int16_t v);
  // Controllers 101, 100, 6 and 38 in that order.
  void midisetrpn(int16_t ch, int16_t pmsb, int16_t plsb, int16_t msb, int16_t lsb);
  // A note on with velocity 0.
  void note_off(int16_t ch, int16_t kk);
  void Note_On(int16_t ch, int16_t kk, int16_t v);
  void pitch_bend(int16_t ch, int16_t l, int16_t m);
  // Bank select cc0nr, then program pnr.
  void program_change(int16_t ch, int16_t cc0nr, int16_t pnr);
  // Controller 121 at 0 on channels 0 to 15.
  void reset_controllers();
  // The mapper (item data -1) when there is one, then every device with its number.
  void midi_listoutdevs(Midi_Device_List& c);
  void Midi_Out_Close();
  // Opens device dev_id (-1: the mapper); -1 when a device is open afterwards, else 0.
  int16_t midi_out_open(int16_t dev_id);
  // Shows the system's text of a MIDI error code.
  void midi_outerr(int32_t midi_error);
  // Status B1, data B2 and B3. B2 outside -128 to 127 is error 6 and nothing is sent.
  void Midi_Outshort(int16_t B1, int16_t B2, int16_t B3);
  // i2 * 65536 + i3 * 256 + i4; i1 takes no part. i3 * 256 is a 16-bit product: error 6 when
  // i3 is outside -128 to 127.
  static int32_t packdword(int16_t i1, int16_t i2, int16_t i3, int16_t i4);
  void All_sound_off();
  // Middle C and the G above it on channel 0 at full velocity; neither note is stopped.
  void Play_C4();
  void Play_G4();
  // Pitch bend on channel 0 by a percentage of 16000 (at most 16000; no lower limit).
  void Bend(int16_t pct);

  // The handle of the open device, 0 when none.
  uint32_t Handle() const { return m_hmidiout; }

 private:
  uint32_t m_hmidiout = 0;
};

}  // namespace zv

#pragma once
// MIDI output, in place of the other system's midiOut functions: devices numbered from 0, the
// "mapper" (-1) as the system's default output, short messages packed into 32 bits (status in
// byte 0, data in bytes 1 and 2). The real service sends over the ALSA sequencer, Linux's MIDI
// routing; tests install a service of their own that records the messages.

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

class Midi_Out_Service {
 public:
  virtual ~Midi_Out_Service() = default;
  // Opens device dev_id (-1: the mapper). The handle, or 0 when the device cannot be opened.
  virtual uint32_t Open(int32_t dev_id) = 0;
  virtual void Close(uint32_t handle) = 0;
  // Sends one short message; a message for handle 0 (or a closed handle) is lost.
  virtual void Short_Msg(uint32_t handle, uint32_t message) = 0;
  // How many output devices there are.
  virtual int32_t Num_Devs() = 0;
  // The product name of device dev_id (-1: the mapper); nothing when it does not exist.
  virtual std::optional<std::string> Device_Name(int32_t dev_id) = 0;
  // The system's text of a MIDI error code.
  virtual std::string Error_Text(int32_t code) = 0;
};

// Installs a service; returns the one it replaces (nullptr for the ALSA one). nullptr puts the
// ALSA service back.
Midi_Out_Service* Set_Midi_Out_Service(Midi_Out_Service* service);
// The service in use.
Midi_Out_Service& Midi_Out();

}  // namespace zv

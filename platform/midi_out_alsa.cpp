// The MIDI output service over the ALSA sequencer. The output devices are the sequencer ports
// that take subscriptions for writing, in the order the sequencer lists them, leaving out the
// system's own client and this program's; the mapper is the first of them. Each open makes a
// sequencer client with one source port connected to the device, so a message is delivered
// directly, without a queue. Without a sequencer (no sound support on the machine) every open
// fails and the device list is empty.
#include <alsa/asoundlib.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/midi_out.h"

namespace zv {
namespace {

struct Port_Address {
  int client = 0;
  int port = 0;
  std::string name;
};

// ALSA prints its own diagnostics to stderr; a machine without sound support is normal here.
void Silent_Error_Handler(const char*, int, const char*, int, const char*, ...) {}

std::vector<Port_Address> Writable_Ports() {
  snd_lib_error_set_handler(Silent_Error_Handler);
  std::vector<Port_Address> ports;
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) return ports;
  const int self = snd_seq_client_id(seq);
  snd_seq_client_info_t* client;
  snd_seq_port_info_t* port;
  snd_seq_client_info_alloca(&client);
  snd_seq_port_info_alloca(&port);
  snd_seq_client_info_set_client(client, -1);
  while (snd_seq_query_next_client(seq, client) >= 0) {
    const int id = snd_seq_client_info_get_client(client);
    if (id == SND_SEQ_CLIENT_SYSTEM || id == self) continue;
    snd_seq_port_info_set_client(port, id);
    snd_seq_port_info_set_port(port, -1);
    while (snd_seq_query_next_port(seq, port) >= 0) {
      const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
      if ((snd_seq_port_info_get_capability(port) & wanted) != wanted) continue;
      ports.push_back({id, snd_seq_port_info_get_port(port), snd_seq_port_info_get_name(port)});
    }
  }
  snd_seq_close(seq);
  return ports;
}

class Alsa_Midi_Out final : public Midi_Out_Service {
 public:
  ~Alsa_Midi_Out() override {
    for (auto& [handle, c] : open_) Release(c);
  }

  uint32_t Open(int32_t dev_id) override {
    const std::vector<Port_Address> ports = Writable_Ports();
    const int32_t index = dev_id == -1 ? 0 : dev_id;
    if (index < 0 || index >= static_cast<int32_t>(ports.size())) return 0;
    Connection c;
    if (snd_seq_open(&c.seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) return 0;
    snd_seq_set_client_name(c.seq, "Zevarine replay");
    c.port = snd_seq_create_simple_port(
        c.seq, "MIDI out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (c.port < 0 ||
        snd_seq_connect_to(c.seq, c.port, ports[index].client, ports[index].port) < 0) {
      Release(c);
      return 0;
    }
    const uint32_t handle = next_handle_++;
    open_[handle] = c;
    return handle;
  }

  void Close(uint32_t handle) override {
    auto it = open_.find(handle);
    if (it == open_.end()) return;
    Release(it->second);
    open_.erase(it);
  }

  void Short_Msg(uint32_t handle, uint32_t message) override {
    auto it = open_.find(handle);
    if (it == open_.end()) return;
    Connection& c = it->second;
    const unsigned status = message & 0xFF;
    const unsigned char ch = status & 0x0F;
    const unsigned char d1 = (message >> 8) & 0xFF;
    const unsigned char d2 = (message >> 16) & 0xFF;
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    // The data bytes go out as they were given, as the other system's short message did.
    switch (status & 0xF0) {
      case 0x80:
        snd_seq_ev_set_noteoff(&ev, ch, d1, d2);
        break;
      case 0x90:
        snd_seq_ev_set_noteon(&ev, ch, d1, d2);
        break;
      case 0xA0:
        snd_seq_ev_set_keypress(&ev, ch, d1, d2);
        break;
      case 0xB0:
        snd_seq_ev_set_controller(&ev, ch, d1, d2);
        break;
      case 0xC0:
        snd_seq_ev_set_pgmchange(&ev, ch, d1);
        break;
      case 0xD0:
        snd_seq_ev_set_chanpress(&ev, ch, d1);
        break;
      case 0xE0:
        snd_seq_ev_set_pitchbend(&ev, ch, ((d2 << 7) | (d1 & 0x7F)) - 8192);
        break;
      default:
        return;  // not a channel message: nothing a short message of this class sends
    }
    snd_seq_ev_set_source(&ev, c.port);
    snd_seq_ev_set_subs(&ev);
    snd_seq_ev_set_direct(&ev);
    snd_seq_event_output_direct(c.seq, &ev);
  }

  int32_t Num_Devs() override { return static_cast<int32_t>(Writable_Ports().size()); }

  std::optional<std::string> Device_Name(int32_t dev_id) override {
    const std::vector<Port_Address> ports = Writable_Ports();
    if (dev_id == -1) {
      if (ports.empty()) return std::nullopt;
      return "MIDI Mapper";
    }
    if (dev_id < 0 || dev_id >= static_cast<int32_t>(ports.size())) return std::nullopt;
    return ports[static_cast<size_t>(dev_id)].name;
  }

  std::string Error_Text(int32_t code) override { return snd_strerror(code < 0 ? code : -code); }

 private:
  struct Connection {
    snd_seq_t* seq = nullptr;
    int port = -1;
  };
  static void Release(Connection& c) {
    if (c.seq) snd_seq_close(c.seq);
    c = {};
  }

  std::map<uint32_t, Connection> open_;
  uint32_t next_handle_ = 1;
};

Midi_Out_Service* g_Service = nullptr;

}  // namespace

Midi_Out_Service* Set_Midi_Out_Service(Midi_Out_Service* service) {
  Midi_Out_Service* previous = g_Service;
  g_Service = service;
  return previous;
}

Midi_Out_Service& Midi_Out() {
  if (g_Service) return *g_Service;
  static Alsa_Midi_Out alsa;
  return alsa;
}

}  // namespace zv

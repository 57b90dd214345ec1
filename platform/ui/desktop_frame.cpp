/*
 * Reads the frame widths stated on a window from the X server, over the connection Qt already
 * holds. The property's atom is looked up and kept per connection, then the property is read; a
 * step that yields nothing ends in an empty optional.
 */
#include "platform/ui/desktop_frame.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zv {

namespace {

// xcb replies come from malloc, so they go back through free, not delete.
struct Free_Reply {
  void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t Frame_Extents_Atom(xcb_connection_t* connection) {
  static xcb_connection_t* known_for = nullptr;
  static xcb_atom_t atom = XCB_ATOM_NONE;
  if (known_for != connection) {
    constexpr const char* Name = "_NET_FRAME_EXTENTS";
    std::unique_ptr<xcb_intern_atom_reply_t, Free_Reply> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::strlen(Name), Name), nullptr));
    atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    known_for = connection;
  }
  return atom;
}

}  // namespace

std::optional<QMargins> Desktop_Frame_Extents(const QWindow& window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection() || !window.handle()) return std::nullopt;
  xcb_connection_t* connection = x11->connection();
  const xcb_atom_t atom = Frame_Extents_Atom(connection);
  if (atom == XCB_ATOM_NONE) return std::nullopt;
  std::unique_ptr<xcb_get_property_reply_t, Free_Reply> reply(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), atom,
                       XCB_ATOM_CARDINAL, 0, 4),
      nullptr));
  // Four 32-bit values make 16 bytes; a property that is not set comes back with format 0 and
  // stops here.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
    return std::nullopt;
  }
  // left, right, top, bottom
  const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // QMargins takes left, top, right, bottom, so values 4, 5, 30, 6 become QMargins(4, 30, 5, 6).
  return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]),
                  static_cast<int>(value[1]), static_cast<int>(value[3]));
}

}  // namespace zv

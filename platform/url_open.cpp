/*
 * Keeps the one installed URL opener, which Open_Url calls, answering false when there is none,
 * and percent-encodes text for building URLs.
 */
#include "platform/url_open.h"

#include <utility>

namespace zv {

namespace {
// Built on the first call, so an opener can be installed even while other statics are still being
// initialised.
Url_Opener& Opener() {
  static Url_Opener opener;
  return opener;
}
}  // namespace

Url_Opener Set_Url_Opener(Url_Opener opener) {
  Url_Opener old = std::move(Opener());
  Opener() = std::move(opener);
  return old;
}

bool Open_Url(const std::string& url) { return Opener() ? Opener()(url) : false; }

std::string Percent_Encode(const std::string& text, const std::string& keep) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved || (c != 0 && keep.find(static_cast<char>(c)) != std::string::npos)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high half comes first, so a blank (0x20) becomes %20.
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  return out;
}

}  // namespace zv

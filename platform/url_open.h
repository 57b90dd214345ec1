#pragma once
// Hands a URL to the desktop (the shell's "open" verb): a mailto: link opens a new message in
// the user's mail program; nothing is sent by this program. Production installs the desktop
// opener (platform/ui/url_open_qt.h); tests install their own and look at the URL.

#include <functional>
#include <string>

namespace zv {

// Returns true when the desktop accepted the URL.
using Url_Opener = std::function<bool(const std::string& url)>;

// Installs the opener; returns the one it replaces. With none installed nothing is opened.
Url_Opener Set_Url_Opener(Url_Opener opener);
bool Open_Url(const std::string& url);

// RFC 3986 percent-encoding of UTF-8 text: every byte but the unreserved characters
// (letters, digits, "-", ".", "_", "~") and those in `keep` becomes %XX.
std::string Percent_Encode(const std::string& text, const std::string& keep = {});

}  // namespace zv

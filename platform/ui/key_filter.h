#pragma once
// The application-wide event filter that keeps the key-state table (platform/key_state.h) up to
// date from every key and mouse event the program receives.

#include <Qt>

namespace zv {

// Installs the filter on the application (once; a second call does nothing). Start-up calls it
// when the application object exists.
void Install_Key_Filter();
// Takes it off again and releases every key (tests that installed it).
void Remove_Key_Filter();

// The virtual-key code of a Qt key; 0 for a key that has none. Keypad keys (the keypad modifier
// set) map to the numpad codes where those exist; the shifted symbols of the digit and
// punctuation keys map to the code of their key, as the key itself is what is held.
int Vk_Of_Qt_Key(int qt_key, Qt::KeyboardModifiers modifiers);

}  // namespace zv

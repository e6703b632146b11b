#pragma once

#include <deque>

#include "pc/profile.hpp"

namespace pc::bios {

// The keystrokes that the keyboard interrupt has stored and no one has read yet. DOS's console input and the
// BIOS keyboard services both take from it.
class KeyboardBuffer {
 public:
  void push(KeyStroke k) { keys_.push_back(k); }
  bool empty() const { return keys_.empty(); }
  KeyStroke peek() const { return keys_.front(); }
  KeyStroke pop() {
    const KeyStroke k = keys_.front();
    keys_.pop_front();
    return k;
  }

 private:
  std::deque<KeyStroke> keys_;
};

}  // namespace pc::bios

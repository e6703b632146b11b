#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace extlib {

// The procedures that the keyboard module calls. The idle and hot-key procedures get the callback context
// by reference: what it holds when they return becomes the new context.
using KeyFilter = std::function<uint16_t(uint16_t key)>;
using IdleProcedure = std::function<uint16_t(uint32_t& context)>;
using HotKeyProcedure = std::function<uint16_t(uint16_t key, uint32_t& context)>;

struct KeyboardState {
  uint16_t enhanced = 0;  // not 0: keys come through INT 16h; 0: through DOS
  uint16_t hotkeys_enabled = 1;
  std::array<uint16_t, 3> last_key{0, 0, 0};
  uint16_t character = 0;
  uint16_t scan_code = 0;
  uint16_t shift_flags = 0;
  uint16_t procedure_ran = 0;
  uint16_t hotkey_ran = 0;
  uint16_t spare_1 = 0;
  uint16_t exit_key = 0x12E;  // Alt-C
  uint32_t callback_context = 0;
  uint16_t filter_guard = 0;
  uint16_t idle_enabled = 0;
  uint16_t spare_2 = 0;
  uint32_t idle_ticks = 0;
  uint32_t idle_start_tick = 0;
  uint16_t idle_armed = 0;
  uint16_t timeout_key = 0x1B;  // Esc
  KeyFilter filter;
  IdleProcedure idle;
};

struct HotKeyTable {
  struct Entry {
    uint16_t key = 0;  // 0: free
    HotKeyProcedure procedure;
  };
  std::array<Entry, 32> entries{};
  uint16_t count = 32;
};

}  // namespace extlib

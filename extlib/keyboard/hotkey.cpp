#include <algorithm>
#include <utility>

#include "extlib/keyboard/key_cursor.hpp"
#include "extlib/keyboard/keyboard.hpp"
#include "extlib/library.hpp"
#include "extlib/video/video.hpp"

namespace extlib {

namespace {

// The table's own entry count, held to the entries that exist.
size_t entry_count(const HotKeyTable& t) {
  return std::min<size_t>(t.count, t.entries.size());
}

HotKeyTable::Entry* find_entry(HotKeyTable& t, uint16_t key) {
  const size_t n = entry_count(t);
  for (size_t i = 0; i < n; ++i) {
    if (t.entries[i].key == key) return &t.entries[i];
  }
  return nullptr;
}

}  // namespace

uint16_t hotkey_register(Library& lib, uint16_t key, HotKeyProcedure procedure) {
  HotKeyTable::Entry* entry = find_entry(lib.hotkeys, key);
  if (entry == nullptr) entry = find_entry(lib.hotkeys, 0);
  if (entry == nullptr) return 0;
  entry->key = procedure ? key : 0;
  entry->procedure = std::move(procedure);
  return 1;
}

// No re-entry guard: a procedure that polls the keyboard gets hot keys in its turn, its own included.
uint16_t hotkey_dispatch(Library& lib, uint16_t key) {
  KeyboardState& k = lib.keyboard;
  const HotKeyTable::Entry* entry =
      key != 0 && k.hotkeys_enabled != 0 ? find_entry(lib.hotkeys, key) : nullptr;
  if (entry == nullptr || !entry->procedure) {
    k.hotkey_ran = 0;
    return 0;
  }
  const KeptCursor cursor = key_keep_cursor(lib);
  // Called through a copy, as through an address loaded before the call: the procedure may free or
  // replace its own entry.
  const HotKeyProcedure procedure = entry->procedure;

  // The key and the context are handed over, and the context taken back, with interrupts off; the
  // procedure itself runs with them on.
  pc::Cpu& cpu = lib.machine.cpu();
  cpu.cli();
  uint32_t context = k.callback_context;
  const uint16_t key_argument = key;
  cpu.sti();
  procedure(key_argument, context);
  cpu.cli();
  k.callback_context = context;
  cpu.sti();

  screen_set_cursor(lib, cursor.row, cursor.column);
  k.hotkey_ran = 1;
  return 1;
}

}  // namespace extlib

#include "extlib/keyboard/keyboard.hpp"
#include "extlib/library.hpp"

namespace extlib {

// A pass returns only after a dispatch that ran nothing, so the count is the idle step's flag of the last
// pass. A key that the filter consumed or a hot key took does not disarm the time-out.
KeyPoll key_poll(Library& lib) {
  KeyboardState& k = lib.keyboard;
  for (;;) {
    uint16_t key = key_read_raw(lib);
    if (key != 0 && key_run_filter(lib, key) != 0) continue;
    key = key_run_idle(lib, key);
    k.last_key = {key, key, key};
    if (hotkey_dispatch(lib, key) == 1) continue;
    if (key != 0) k.idle_armed = 0;
    return {key, k.shift_flags, static_cast<uint16_t>(k.hotkey_ran + k.procedure_ran)};
  }
}

}  // namespace extlib

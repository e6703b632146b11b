#include "extlib/keyboard/key_cursor.hpp"
#include "extlib/keyboard/keyboard.hpp"
#include "extlib/library.hpp"

namespace extlib {

namespace {
constexpr uint16_t kKeyStands = 1;  // the idle procedure's answer that keeps the key
}  // namespace

// Arming is left as it is: a time-out armed before goes on counting from its old start.
IdleProcedure key_set_idle(Library& lib, uint16_t ticks, IdleProcedure procedure, uint16_t timeout_key) {
  KeyboardState& k = lib.keyboard;
  k.timeout_key = timeout_key;
  k.idle_ticks = ticks;
  k.idle = procedure;
  k.idle_enabled = procedure ? 1 : 0;
  return procedure;
}

// The deadline is start + ticks against a count that goes back to 0 at midnight, with no allowance for
// that: a deadline beyond the day's last tick is not reached after midnight until a key has disarmed the
// time-out and a later pass has armed it again.
uint16_t key_run_idle(Library& lib, uint16_t key) {
  KeyboardState& k = lib.keyboard;
  if (k.idle_enabled == 0 || !k.idle) {
    k.procedure_ran = 0;
    return key;
  }
  if (k.idle_ticks != 0) {
    if (k.idle_armed == 0) {
      k.idle_start_tick = key_read_ticks(lib);
      k.idle_armed = 1;
    }
    if (key_read_ticks(lib) < static_cast<uint32_t>(k.idle_start_tick + k.idle_ticks)) {
      k.procedure_ran = 0;
      return key;
    }
  }
  // While the procedure runs, a key poll made from inside it neither runs it again nor measures time.
  const uint16_t kept_enabled = k.idle_enabled;
  k.idle_enabled = 0;
  k.idle_armed = 0;
  const KeptCursor cursor = key_keep_cursor(lib);

  const IdleProcedure idle = k.idle;  // a procedure that replaces or removes itself runs to its end
  uint32_t context = k.callback_context;
  const uint16_t answer = idle(context);
  k.callback_context = context;

  key_restore_cursor(lib, cursor);
  k.idle_enabled = kept_enabled;
  k.procedure_ran = 1;
  return answer == kKeyStands ? key : k.timeout_key;
}

}  // namespace extlib

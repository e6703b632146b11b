#include "extlib/keyboard/keyboard.hpp"
#include "extlib/library.hpp"

namespace extlib {

KeyFilter key_set_filter(Library& lib, KeyFilter filter) {
  lib.keyboard.filter = filter;
  return filter;
}

// The guard lets a key poll made from inside the filter pass its keys on unfiltered. The filter is called
// through a copy, as through a procedure address loaded before the call: a filter that installs another
// one, or removes itself, runs to its end.
uint16_t key_run_filter(Library& lib, uint16_t key) {
  KeyboardState& k = lib.keyboard;
  if (key == 0 || k.filter_guard == 1 || !k.filter) {
    k.procedure_ran = 0;
    return 0;
  }
  const KeyFilter filter = k.filter;
  k.filter_guard = 1;
  const uint16_t consumed = filter(key);
  k.filter_guard = 0;
  k.procedure_ran = 1;
  return consumed;
}

}  // namespace extlib

#include <limits>

#include "extlib/doserr/dos_error.hpp"
#include "extlib/library.hpp"
#include "extlib/search/search.hpp"
#include "extlib/search/search_dos.hpp"

namespace extlib {

namespace {

void set_empty(pc::Memory& mem, pc::FarPtr out) {
  if (!out.is_null()) mem.write8(out, 0);
}

bool found(const Library& lib) {
  return lib.machine.memory().read8(lib.search.search_dta + dta::kName) != 0;
}

// What find first and find next share once DOS has answered the first request: passes over the entries
// that the filter refuses, records a failure other than the end of the directory, hands out the name and
// gives the caller's transfer area back.
pc::FarPtr finish_step(Library& lib, pc::Regs r, pc::FarPtr out) {
  SearchState& s = lib.search;
  pc::Memory& mem = lib.machine.memory();
  while (!r.cf && !search_accepts(s.search_attribute, mem.read8(s.search_dta + dta::kAttribute)))
    r = search_dos::find_next(lib);
  const pc::FarPtr name = s.search_dta + dta::kName;
  if (r.cf) {
    if (r.ax != search_dos::kNoMoreFiles) dos_record_error(lib, r.ax);
    mem.write8(name, 0);
  }
  if (!out.is_null()) {
    // The name field holds 12 characters and a terminator; nothing behind it is taken for a name.
    const auto length = static_cast<uint16_t>(mem.cstring_length(name, dta::kNameField - 1));
    text_copy_n(mem, out, name, length);
  }
  dta_restore(lib);
  return name;
}

// The next specification of the list. The number stops short of wrapping to a negative value, which the
// token routines read as "the last one" and so would start the last specification again.
void advance(SearchState& s) {
  if (s.token_index < std::numeric_limits<int16_t>::max())
    s.token_index = static_cast<int16_t>(s.token_index + 1);
}

// Specification number token_index of list_copy into the token buffer; false when the list has no more.
bool take_specification(Library& lib) {
  SearchState& s = lib.search;
  pc::Memory& mem = lib.machine.memory();
  token_copy(mem, s.list_copy, s.spec_list_delimiters, s.token_index, s.list_token,
             SearchState::kListTokenSize);
  return mem.read8(s.list_token) != 0;
}

}  // namespace

bool search_accepts(uint16_t attribute, uint8_t entry_attribute) {
  if ((attribute & search_attr::kAcceptAll) != 0) return true;
  const auto asked = static_cast<uint8_t>(attribute & search_attr::kDosBits);
  if (asked != 0) return (entry_attribute & asked) != 0;
  return (entry_attribute & search_attr::kExcludedByDefault) == 0;
}

pc::FarPtr find_first(Library& lib, pc::FarPtr specification, int16_t attribute, pc::FarPtr out) {
  SearchState& s = lib.search;
  const auto word = static_cast<uint16_t>(attribute < 0 ? 0 : attribute);
  lib.dos_error.last_code = 0;
  dta_switch(lib);
  s.search_attribute = word;
  const pc::Regs r = search_dos::find_first(lib, specification, word & search_attr::kDosBits);
  // A specification that DOS refuses (no such drive or path) leaves no search of its own to continue.
  s.search_open = (!r.cf || r.ax == search_dos::kNoMoreFiles) ? 1 : 0;
  return finish_step(lib, r, out);
}

pc::FarPtr find_next(Library& lib, pc::FarPtr out) {
  lib.dos_error.last_code = 0;
  dta_switch(lib);
  return finish_step(lib, search_dos::find_next(lib), out);
}

pc::FarPtr find_first_in_list(Library& lib, pc::FarPtr list, int16_t attribute, pc::FarPtr out) {
  SearchState& s = lib.search;
  pc::Memory& mem = lib.machine.memory();
  s.token_index = 1;
  s.list_attribute = attribute;
  s.search_open = 0;
  const auto length =
      static_cast<uint16_t>(list.is_null() ? 0 : mem.cstring_length(list, SearchState::kListCopySize - 1));
  text_copy_n(mem, s.list_copy, list, length);
  for (;;) {
    if (!take_specification(lib)) {
      set_empty(mem, out);
      return out;
    }
    find_first(lib, s.list_token, attribute, out);
    if (found(lib)) return out;
    advance(s);
  }
}

pc::FarPtr find_next_in_list(Library& lib, pc::FarPtr out) {
  SearchState& s = lib.search;
  pc::Memory& mem = lib.machine.memory();
  // Before any enumeration, or when its last search was refused, the transfer area holds no search of this
  // list: DOS would continue whatever it last held, an abandoned enumeration's included.
  if (s.search_open == 0) {
    set_empty(mem, out);
    return out;
  }
  find_next(lib, out);
  while (!found(lib)) {
    advance(s);
    if (!take_specification(lib)) {
      set_empty(mem, out);
      return out;
    }
    find_first(lib, s.list_token, s.list_attribute, out);
  }
  return out;
}

}  // namespace extlib

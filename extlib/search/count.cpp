#include "extlib/doserr/dos_error.hpp"
#include "extlib/library.hpp"
#include "extlib/search/search.hpp"
#include "extlib/search/search_dos.hpp"

namespace extlib {

namespace {

// The end of a count: no more files, and likewise any code whose low byte is FFh; neither is a failure to
// record.
bool ends_count(uint16_t code) {
  return code == search_dos::kNoMoreFiles || (code & 0x00FF) == 0x00FF;
}

bool is_dot_entry(const pc::Memory& mem, pc::FarPtr name) {
  if (mem.read8(name) != '.') return false;
  const uint8_t second = mem.read8(name + 1);
  return second == 0 || (second == '.' && mem.read8(name + 2) == 0);
}

}  // namespace

int32_t file_count_one(Library& lib, pc::FarPtr specification, int16_t attribute) {
  pc::Memory& mem = lib.machine.memory();
  const auto word = static_cast<uint16_t>(attribute < 0 ? 0 : attribute);
  const bool skip_dots = (word & search_attr::kNoDotsInCount) != 0;
  lib.dos_error.last_code = 0;
  const pc::FarPtr area = dta_private(lib);
  pc::Regs r = search_dos::find_first(lib, specification, word & search_attr::kDosBits);
  int32_t count = 0;
  while (!r.cf) {
    if (search_accepts(word, mem.read8(area + dta::kAttribute)) &&
        !(skip_dots && is_dot_entry(mem, area + dta::kName)))
      ++count;
    r = search_dos::find_next(lib);
  }
  if (!ends_count(r.ax)) {
    dos_record_error(lib, r.ax);
    count = -1;
  }
  dta_private_release(lib);
  return count;
}

int32_t file_count_list(Library& lib, pc::FarPtr list, int16_t attribute) {
  SearchState& s = lib.search;
  pc::Memory& mem = lib.machine.memory();
  if (list.is_null() || mem.read8(list) == 0) return 0;
  int32_t sum = 0;
  // One pass over the list: each specification is looked for behind the one before, not counted out from
  // the list's start again, so a long list costs its length and not its square.
  pc::FarPtr rest = list;
  for (;;) {
    const TokenSpan span = token_locate(mem, rest, s.spec_list_delimiters, 1);
    if (span.length == 0) break;
    const uint16_t room = SearchState::kCountTokenSize - 1;
    text_copy_n(mem, s.count_token, span.start, span.length < room ? span.length : room);
    const int32_t count = file_count_one(lib, s.count_token, attribute);
    if (count != -1) sum += count;
    rest = span.start + span.length;
  }
  return sum;
}

}  // namespace extlib

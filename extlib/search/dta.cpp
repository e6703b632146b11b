#include "extlib/library.hpp"
#include "extlib/search/search.hpp"
#include "extlib/search/search_dos.hpp"

namespace extlib {

namespace {

pc::FarPtr current_dta(Library& lib) {
  pc::Regs r;
  r.set_ah(search_dos::kGetDta);
  lib.machine.intr(search_dos::kInterrupt, r);
  return {r.es, r.bx};
}

void set_dta(Library& lib, pc::FarPtr area) {
  pc::Regs r;
  r.set_ah(search_dos::kSetDta);
  r.ds = area.seg;
  r.dx = area.off;
  lib.machine.intr(search_dos::kInterrupt, r);
}

}  // namespace

pc::Regs search_dos::find_first(Library& lib, pc::FarPtr specification, uint16_t search_attribute) {
  pc::Regs r;
  r.set_ah(kFindFirst);
  r.ds = specification.seg;
  r.dx = specification.off;
  r.cx = search_attribute;
  lib.machine.intr(kInterrupt, r);
  return r;
}

pc::Regs search_dos::find_next(Library& lib) {
  pc::Regs r;
  r.set_ah(kFindNext);
  lib.machine.intr(kInterrupt, r);
  return r;
}

void dta_switch(Library& lib) {
  lib.search.saved_dta = current_dta(lib);
  set_dta(lib, lib.search.search_dta);
}

void dta_restore(Library& lib) {
  set_dta(lib, lib.search.saved_dta);
}

pc::FarPtr dta_private(Library& lib) {
  SearchState& s = lib.search;
  if (s.count_dta_active != 1) {
    s.count_saved_dta = current_dta(lib);
    set_dta(lib, s.count_dta);
    s.count_dta_active = 1;
  }
  return s.count_dta;
}

void dta_private_release(Library& lib) {
  SearchState& s = lib.search;
  if (s.count_dta_active == 0) return;
  s.count_dta_active = 0;
  set_dta(lib, s.count_saved_dta);
}

}  // namespace extlib

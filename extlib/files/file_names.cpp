#include "extlib/doserr/dos_error.hpp"
#include "extlib/files/dos_call.hpp"
#include "extlib/files/files.hpp"
#include "extlib/library.hpp"

namespace extlib {

namespace {

constexpr uint16_t kReadOnly = 0x0001;
// What removing read-only keeps: hidden, system, archive and the other bits of the low byte.
constexpr uint16_t kKeptWithoutReadOnly = 0x00FE;

// The attribute word is read with 4300h and written back with 4301h once changed; a failure of either
// call is recorded and ends the change.
template <typename Change>
uint16_t change_attributes(Library& lib, pc::FarPtr name, Change change) {
  lib.dos_error.last_code = 0;
  pc::Regs r = files_dos::named(files_dos::function(files_dos::kAttributes, files_dos::kGetAttributes), name);
  if (!files_dos::call_or_record(lib, r)) return 0;
  const uint16_t attributes = change(r.cx);
  r = files_dos::named(files_dos::function(files_dos::kAttributes, files_dos::kSetAttributes), name);
  r.cx = attributes;
  return files_dos::call_or_record(lib, r) ? 1 : 0;
}

}  // namespace

uint16_t file_delete(Library& lib, pc::FarPtr name) {
  lib.dos_error.last_code = 0;
  pc::Regs r = files_dos::named(files_dos::function(files_dos::kDelete, 0), name);
  return files_dos::call_or_record(lib, r) ? 1 : 0;
}

// DS:DX the old name, ES:DI the new one.
uint16_t file_rename(Library& lib, pc::FarPtr old_name, pc::FarPtr new_name) {
  lib.dos_error.last_code = 0;
  pc::Regs r = files_dos::named(files_dos::function(files_dos::kRename, 0), old_name);
  r.es = new_name.seg;
  r.di = new_name.off;
  return files_dos::call_or_record(lib, r) ? 1 : 0;
}

uint16_t file_change_attr(Library& lib, pc::FarPtr name, uint16_t mask, uint16_t set) {
  return change_attributes(lib, name, [mask, set](uint16_t a) {
    return set != 0 ? static_cast<uint16_t>(a | mask) : static_cast<uint16_t>(a & ~mask);
  });
}

uint16_t file_set_readonly(Library& lib, pc::FarPtr name) {
  return change_attributes(lib, name, [](uint16_t a) { return static_cast<uint16_t>(a | kReadOnly); });
}

uint16_t file_clear_readonly(Library& lib, pc::FarPtr name) {
  return change_attributes(lib, name,
                           [](uint16_t a) { return static_cast<uint16_t>(a & kKeptWithoutReadOnly); });
}

}  // namespace extlib

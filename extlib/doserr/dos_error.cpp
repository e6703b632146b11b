#include "extlib/doserr/dos_error.hpp"

#include <utility>

#include "extlib/library.hpp"
#include "pc/regs.hpp"

namespace extlib {

namespace {
constexpr uint8_t kDosInterrupt = 0x21;
constexpr uint8_t kGetVersion = 0x30;
constexpr uint8_t kGetExtendedError = 0x59;
}  // namespace

uint16_t dos_last_error(Library& lib) {
  return lib.dos_error.last_code;
}
uint16_t dos_last_error_class(Library& lib) {
  return lib.dos_error.error_class;
}
uint16_t dos_last_error_action(Library& lib) {
  return lib.dos_error.suggested_action;
}
uint16_t dos_last_error_locus(Library& lib) {
  return lib.dos_error.error_locus;
}

uint16_t dos_record_error(Library& lib, uint16_t code) {
  DosErrorRecord& e = lib.dos_error;
  if (e.dos_major == 0) {
    pc::Regs r;
    r.set_ah(kGetVersion);
    lib.machine.intr(kDosInterrupt, r);
    e.dos_major = r.al();
  }
  // DOS 2 has no extended error: its own code stands, and class, action and locus keep what they hold.
  if (e.dos_major >= 3) {
    pc::Regs r;
    r.set_ah(kGetExtendedError);
    r.bx = 0;
    lib.machine.intr(kDosInterrupt, r);
    code = r.ax;
    e.error_class = r.bh();
    e.suggested_action = r.bl();
    e.error_locus = r.ch();
  }
  e.last_code = code;
  return code;
}

uint16_t dos_report_error(Library& lib, uint16_t kind, uint16_t code, pc::FarPtr name) {
  dos_record_error(lib, code);
  if (!lib.dos_error.retry_hook) return 0;
  return lib.dos_error.retry_hook(kind, code, name);
}

RetryHook dos_set_error_hook(Library& lib, RetryHook hook) {
  return std::exchange(lib.dos_error.retry_hook, std::move(hook));
}

const RetryHook& dos_get_error_hook(Library& lib) {
  return lib.dos_error.retry_hook;
}

int16_t lib_setting_1(Library& lib, int16_t n) {
  const int16_t before = lib.dos_error.setting_1;
  if (n >= 0) lib.dos_error.setting_1 = n;
  return before;
}

int16_t lib_setting_2(Library& lib, int16_t n) {
  const int16_t before = lib.dos_error.setting_2;
  if (n >= 0) lib.dos_error.setting_2 = n == 0 ? int16_t{1} : (n > 2048 ? int16_t{2048} : n);
  return before;
}

int16_t lib_setting_3(Library& lib, int16_t n) {
  const int16_t before = lib.dos_error.setting_3;
  if (n != -2) lib.dos_error.setting_3 = n;
  return before;
}

int16_t lib_setting_4(Library& lib, int16_t n) {
  const int16_t before = lib.dos_error.setting_4;
  if (n != -2) lib.dos_error.setting_4 = n;
  return before;
}

void FERROR(Library& lib) {
  lib.host.post_int(static_cast<int16_t>(dos_last_error(lib)));
}

}  // namespace extlib

#include <array>
#include <string>

#include "extlib/library.hpp"
#include "extlib/sysinfo/sysinfo.hpp"

namespace extlib {

namespace {
// The characters of text argument n up to its first zero byte; empty when it is not text.
std::string text_up_to_zero(Library& lib, uint16_t n) {
  const pc::FarPtr p = lib.host.arg_text(n);
  return p.is_null() ? std::string() : lib.machine.memory().cstring(p);
}
}  // namespace

// The bytes of text are marked once in a table, so the cost is the sum of the two lengths, not their
// product; the answer is that of scanning text for each byte of chars in turn.
void CHRFOUND(Library& lib) {
  const std::string chars = text_up_to_zero(lib, 1);
  const std::string text = text_up_to_zero(lib, 2);
  if (chars.empty() || text.empty()) {
    lib.host.post_logical(0);
    return;
  }
  std::array<bool, 256> occurs{};
  for (const char c : text)
    occurs[static_cast<uint8_t>(c)] = true;
  for (const char c : chars) {
    if (!occurs[static_cast<uint8_t>(c)]) {
      lib.host.post_logical(0);
      return;
    }
  }
  lib.host.post_logical(1);
}

}  // namespace extlib

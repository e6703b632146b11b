#include "extlib/files/files.hpp"
#include "extlib/host/host_text.hpp"
#include "extlib/library.hpp"

namespace extlib {

namespace {
constexpr uint16_t kDefaultSet = 1;
}  // namespace

// A name that is not text goes to DOS as the empty text, and DOS's own failure follows.

void FERASE(Library& lib) {
  lib.host.post_logical(file_delete(lib, arg_text_or_empty(lib, 1)));
}

void FRENAME(Library& lib) {
  lib.host.post_logical(file_rename(lib, arg_text_or_empty(lib, 1), arg_text_or_empty(lib, 2)));
}

// The flag is a number like the mask: a logical .T. reads as 0 and clears.
void FSETATTR(Library& lib) {
  host::ExtensionInterface& host = lib.host;
  const uint16_t mask = static_cast<uint16_t>(host.arg_int(2));
  const uint16_t set = host.arg_count(0) < 3 ? kDefaultSet : static_cast<uint16_t>(host.arg_int(3));
  host.post_logical(file_change_attr(lib, arg_text_or_empty(lib, 1), mask, set));
}

void FPROTECT(Library& lib) {
  lib.host.post_logical(file_set_readonly(lib, arg_text_or_empty(lib, 1)));
}

void FUNPROTECT(Library& lib) {
  lib.host.post_logical(file_clear_readonly(lib, arg_text_or_empty(lib, 1)));
}

void HANDLES(Library& lib) {
  lib.host.post_int(static_cast<int16_t>(handles_free(lib)));
}

}  // namespace extlib

#include "extlib/dirs/dirs.hpp"
#include "extlib/host/host_text.hpp"
#include "extlib/library.hpp"

namespace extlib {

uint16_t dir_change(Library& lib, pc::FarPtr path) {
  return dos_path_call(lib, skip_blanks(lib, path), kDosChangeDirectory);
}

void CHDIR(Library& lib) {
  lib.host.post_logical(dir_change(lib, arg_text_or_empty(lib, 1)));
}

}  // namespace extlib

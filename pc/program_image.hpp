#pragma once

#include <string>

#include "pc/far_ptr.hpp"
#include "pc/profile.hpp"

namespace pc {

// What the modelled PC needs to know of the program it loads: facts fixed when the program was linked.
struct ProgramImage {
  std::string name;  // as the launcher and DOS know it, e.g. "TARVOFS"
  Parent default_parent = Parent::kShell;
  // Where the program's overlay manager keeps the terminate address that it replaced in the PSP at
  // start-up (offset word, then segment word).
  FarPtr overlay_saved_terminate;
};

}  // namespace pc

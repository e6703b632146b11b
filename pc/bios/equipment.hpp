#pragma once

#include "pc/machine.hpp"
#include "pc/profile.hpp"

namespace pc::bios {

// Fills the BIOS data area's equipment list, memory size and serial and printer port addresses as the
// power-on self test leaves them, and installs INT 11h and INT 12h, which answer from those fields.
void install_equipment(Machine& m, const Profile& p);

}  // namespace pc::bios

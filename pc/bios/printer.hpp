#pragma once

#include <cstdint>

#include "pc/machine.hpp"
#include "pc/profile.hpp"

namespace pc::bios {

constexpr uint8_t kPrinterInterrupt = 0x17;
constexpr uint8_t kPrinterReadStatus = 0x02;
constexpr uint16_t kPrinterCount = 3;  // LPT1-LPT3: the entries of the data area's table

// Installs INT 17h. Function 02h (read printer status) answers AH = the profile's status byte of printer
// DX. Like the PC BIOS, it looks up the port's base address in the BIOS data area first and returns at once,
// AH unchanged, when DX lies beyond the table or the address is 0. Other functions are not modelled and
// return with the registers unchanged; nothing is ever printed.
void install_printers(Machine& m, const Profile& p);

}  // namespace pc::bios

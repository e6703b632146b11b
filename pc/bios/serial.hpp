#pragma once

#include <cstdint>

#include "pc/machine.hpp"
#include "pc/profile.hpp"

namespace pc::bios {

constexpr uint8_t kSerialInterrupt = 0x14;
constexpr uint8_t kSerialSendCharacter = 0x01;
constexpr uint16_t kSerialCount = 4;  // COM1-COM4: the entries of the data area's table

// Line status that function 01h returns in AH.
constexpr uint8_t kLineTimeOut = 0x80;
constexpr uint8_t kLineTransmitterEmpty = 0x60;  // holding and shift registers empty: the byte went out

// Installs INT 14h. Function 01h (send character) sends AL on port DX: the byte goes to the profile's file
// for that port (created empty now) or is discarded, and AH = 60h; on the port's time-out byte AH = 80h
// and nothing is written. AL and every other register stay as they were. Like the PC BIOS, it returns at
// once, AH unchanged, when DX lies beyond the data area's table or the port's base address there is 0.
// Other functions are not modelled and return with the registers unchanged.
void install_serial_ports(Machine& m, const Profile& p);

}  // namespace pc::bios

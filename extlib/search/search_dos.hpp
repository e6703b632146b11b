#pragma once

#include <cstdint>

#include "pc/far_ptr.hpp"
#include "pc/regs.hpp"

namespace extlib {

struct Library;

namespace search_dos {
constexpr uint8_t kInterrupt = 0x21;
constexpr uint8_t kSetDta = 0x1A;
constexpr uint8_t kGetDta = 0x2F;
constexpr uint8_t kFindFirst = 0x4E;
constexpr uint8_t kFindNext = 0x4F;
constexpr uint16_t kNoMoreFiles = 0x12;

// INT 21h function 4Eh: DS:DX the specification, CX the search attribute. The answer, carry and AX.
pc::Regs find_first(Library& lib, pc::FarPtr specification, uint16_t search_attribute);
// INT 21h function 4Fh: continues from the state in the transfer area in force.
pc::Regs find_next(Library& lib);
}  // namespace search_dos

}  // namespace extlib

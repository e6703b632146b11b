#pragma once

#include <cstdint>

#include "pc/far_ptr.hpp"
#include "pc/memory.hpp"
#include "pc/memory_map.hpp"
#include "pc/program_image.hpp"

namespace pc::launcher {

// The PSP's terminate address (offset word at 0Ah, segment word at 0Ch): where DOS passes control when the
// program ends.
constexpr uint16_t kPspTerminateAddress = 0x000A;

// DOS's part at load time: the parent's return point goes into the new PSP.
void dos_set_terminate_address(Memory& mem, FarPtr return_point);

// The overlay manager's part at start-up: it keeps the terminate address that DOS set at the program's
// saved-pointer address and puts the address of its own handler into the PSP, so that DOS passes control to
// the handler when the program ends and the handler passes it on to the parent. A program linked without an
// overlay manager (a null saved-pointer address) keeps DOS's field.
void overlay_manager_start(Memory& mem, const ProgramImage& image);

}  // namespace pc::launcher

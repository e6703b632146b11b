#pragma once

#include <cstdint>
#include <ostream>

#include "pc/far_ptr.hpp"
#include "pc/memory.hpp"
#include "pc/memory_map.hpp"
#include "pc/profile.hpp"
#include "pc/program_image.hpp"

// The programs that can be a program's parent: the command interpreter, always resident, and the suite's
// launcher TARVO, which the user started from it and which stays resident while it runs the suite's
// programs one after the other.
namespace pc::launcher {

// TARVO's code lies behind its PSP; the point at which it regains control after a program has ended starts
// with a short jump over the two words that the library looks for.
constexpr FarPtr kLauncherReturnPoint{memory_map::kLauncherSegment, 0x0180};
constexpr uint16_t kLauncherBlockSegment = memory_map::kLauncherSegment + 0x0040;

// Where COMMAND.COM regains control after a program that it started from the prompt has ended: plain code.
constexpr FarPtr kShellReturnPoint{memory_map::kShellSegment, 0x0140};

// Lays out the shell's resident code and, when the launcher is the parent, the launcher's with its block as
// it stands before the first program of the suite has run. Returns the parent's return point, which DOS
// keeps as the terminate address of the new program.
FarPtr install_parents(Memory& mem, Parent parent, const ProgramImage& image);

// What the launcher does once the program has returned to it: a command of length 1 or more in its block
// is the next one it runs, shown as the last line "next: TEXT".
void report_next_command(const Memory& mem, uint16_t block_segment, std::ostream& out);

}  // namespace pc::launcher

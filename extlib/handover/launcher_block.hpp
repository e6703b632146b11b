#pragma once

#include <cstddef>
#include <cstdint>

// The hand-over contract between the library and the suite's launcher TARVO: what lies at the address to
// which a program returns, and the block in which the library leaves the next command line.
//
// This header is the one place where the signature's value is written down. The library owns it; the
// modelled launcher in pc/launcher/ stands in for TARVO, which is built to match the library, so it includes
// this header instead of keeping a second copy of the value that could drift from this one. The header
// holds constants and layouts only and needs nothing but <cstdint>, so that including it makes the modelled
// PC depend on no code of the library.
namespace extlib {

// The word that the launcher keeps at its return point + 2; finding it there proves that the parent is the
// launcher and not, say, the command interpreter. "TV" in memory.
constexpr uint16_t LauncherSignature = 0x5654;

// At the terminate address, in the launcher's memory.
struct LauncherReturnPoint {
  uint8_t launcher_own[2];  // the launcher's own (TARVO jumps over the two words behind them)
  uint16_t signature;       // LauncherSignature
  uint16_t block_segment;   // the LauncherBlock starts at offset 0 of this segment
};
static_assert(sizeof(LauncherReturnPoint) == 6);
static_assert(offsetof(LauncherReturnPoint, signature) == 2);
static_assert(offsetof(LauncherReturnPoint, block_segment) == 4);

// The launcher's command block. The count byte and the text have the shape of a DOS command tail, but the
// text ends with a zero byte instead of a carriage return and may hold 192 characters, not 127.
struct LauncherBlock {
  uint8_t launcher_own[0x80];
  uint8_t command_length;  // 0 to kLauncherCommandMax, written last
  uint8_t command_text[192];
};
static_assert(sizeof(LauncherBlock) == 0x141);
static_assert(offsetof(LauncherBlock, command_length) == 0x80);
static_assert(offsetof(LauncherBlock, command_text) == 0x81);

constexpr uint16_t kReturnPointSignature = static_cast<uint16_t>(offsetof(LauncherReturnPoint, signature));
constexpr uint16_t kReturnPointBlockSegment =
    static_cast<uint16_t>(offsetof(LauncherReturnPoint, block_segment));
constexpr uint16_t kLauncherBlockSize = static_cast<uint16_t>(sizeof(LauncherBlock));
constexpr uint16_t kLauncherCommandLength = static_cast<uint16_t>(offsetof(LauncherBlock, command_length));
constexpr uint16_t kLauncherCommandText = static_cast<uint16_t>(offsetof(LauncherBlock, command_text));
constexpr uint16_t kLauncherCommandMax = static_cast<uint16_t>(sizeof(LauncherBlock::command_text));

}  // namespace extlib

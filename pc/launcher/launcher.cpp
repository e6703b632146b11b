#include "pc/launcher/launcher.hpp"

#include <string>

#include "extlib/handover/launcher_block.hpp"
#include "pc/cp437.hpp"

namespace pc::launcher {

namespace {

// COMMAND.COM's code right after its EXEC call: DOS 2 loses SS:SP across EXEC, so the shell first reloads
// them from its own segment (MOV SS,CS:[0110h]; MOV SP,CS:[0112h]).
constexpr uint8_t kShellCode[] = {0x2E, 0x8E, 0x16, 0x10, 0x01, 0x2E, 0x8B, 0x26, 0x12, 0x01};
static_assert((kShellCode[extlib::kReturnPointSignature] |
               (kShellCode[extlib::kReturnPointSignature + 1] << 8)) != extlib::LauncherSignature,
              "the shell must not look like the launcher");

// TARVO's code at the same point starts with JMP SHORT over its signature and block segment.
constexpr uint8_t kLauncherJump[] = {0xEB, 0x04};
static_assert(sizeof kLauncherJump == sizeof extlib::LauncherReturnPoint::launcher_own);

void install_launcher(Memory& mem, const ProgramImage& image) {
  const FarPtr rp = kLauncherReturnPoint;
  mem.copy_in(rp, kLauncherJump, sizeof kLauncherJump);
  mem.write16(rp + extlib::kReturnPointSignature, extlib::LauncherSignature);
  mem.write16(rp + extlib::kReturnPointBlockSegment, kLauncherBlockSegment);

  // The block's first 80h bytes are TARVO's own: it keeps there the file name of the program it started.
  // Its command area starts empty: count 0, text all zero bytes.
  const FarPtr block{kLauncherBlockSegment, 0};
  for (uint16_t i = 0; i < extlib::kLauncherBlockSize; ++i)
    mem.write8(block + i, 0);
  const std::string started = image.name + ".EXE";
  for (uint16_t i = 0; i < started.size() && i < extlib::kLauncherCommandLength - 1; ++i)
    mem.write8(block + i, static_cast<uint8_t>(started[i]));
}

}  // namespace

FarPtr install_parents(Memory& mem, Parent parent, const ProgramImage& image) {
  mem.copy_in(kShellReturnPoint, kShellCode, sizeof kShellCode);
  if (parent == Parent::kShell) return kShellReturnPoint;
  install_launcher(mem, image);
  return kLauncherReturnPoint;
}

void report_next_command(const Memory& mem, uint16_t block_segment, std::ostream& out) {
  const FarPtr block{block_segment, 0};
  uint16_t length = mem.read8(block + extlib::kLauncherCommandLength);
  if (length == 0) return;
  // A count beyond the text area (only a resident program could have put it there) goes no further
  // than the area's end.
  if (length > extlib::kLauncherCommandMax) length = extlib::kLauncherCommandMax;
  std::string text(length, '\0');
  mem.copy_out(block + extlib::kLauncherCommandText, reinterpret_cast<uint8_t*>(text.data()), length);
  std::string line = "next: ";
  append_shown_text(line, text);
  line += '\n';
  out << line;
}

}  // namespace pc::launcher

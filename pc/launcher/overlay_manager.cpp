#include "pc/launcher/overlay_manager.hpp"

namespace pc::launcher {

void dos_set_terminate_address(Memory& mem, FarPtr return_point) {
  mem.write_far({memory_map::kPspSegment, kPspTerminateAddress}, return_point);
}

namespace {
// The termination handler lies in the segment of the overlay manager's data, behind the saved addresses of
// every program's layout.
constexpr uint16_t kHandlerOffset = 0x0100;
}  // namespace

void overlay_manager_start(Memory& mem, const ProgramImage& image) {
  const FarPtr saved = image.overlay_saved_terminate;
  if (saved.is_null()) return;
  const FarPtr handler{saved.seg, kHandlerOffset};
  const FarPtr psp_field{memory_map::kPspSegment, kPspTerminateAddress};
  mem.write_far(saved, mem.read_far(psp_field));
  mem.write_far(psp_field, handler);

  // The handler's last instruction: JMP FAR CS:[saved], through the copy that lies in its own segment.
  const uint8_t jump[] = {0x2E, 0xFF, 0x2E, static_cast<uint8_t>(saved.off & 0xFF),
                          static_cast<uint8_t>(saved.off >> 8)};
  mem.copy_in(handler, jump, sizeof jump);
}

}  // namespace pc::launcher

#include "pc/modelled_pc.hpp"

#include "pc/bios/equipment.hpp"
#include "pc/bios/printer.hpp"
#include "pc/bios/serial.hpp"
#include "pc/ems/ems_driver.hpp"

namespace pc {

ModelledPc::ModelledPc(const Profile& profile, const ProgramImage& image)
    : profile_(profile), image_(image), machine_(profile.cpu) {
  if (profile_.drives.empty()) profile_.drives['C'] = DriveSpec{".", std::nullopt, std::nullopt};
  for (const KeyStroke& k : profile_.keys)
    keyboard_.push(k);
  if (!profile_.trace_file.empty()) machine_.trace().open_file(profile_.trace_file);

  // BIOS
  bios::install_equipment(machine_, profile_);

  // DOS
  dos_ = std::make_unique<dos::Kernel>(machine_, profile_, keyboard_);
  dos_->install();

  // video

  // drivers: mouse

  // drivers: expanded memory
  ems::install_ems_driver(machine_, profile_);

  // BIOS: serial ports and printers
  bios::install_serial_ports(machine_, profile_);
  bios::install_printers(machine_, profile_);

  // launcher
}

ModelledPc::~ModelledPc() = default;

uint16_t ModelledPc::launcher_block_segment() const {
  return 0;
}

void ModelledPc::report_after_run(std::ostream& out) const {
  // the screen, when the profile asks for it

  // the launcher's next command, the last line
  (void)out;
}

}  // namespace pc

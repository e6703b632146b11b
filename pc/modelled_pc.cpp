#include "pc/modelled_pc.hpp"

#include "pc/bios/equipment.hpp"
#include "pc/bios/keyboard_bios.hpp"
#include "pc/bios/printer.hpp"
#include "pc/bios/serial.hpp"
#include "pc/bios/timer.hpp"
#include "pc/bios/video_bios.hpp"
#include "pc/ems/ems_driver.hpp"
#include "pc/launcher/launcher.hpp"
#include "pc/launcher/overlay_manager.hpp"

namespace pc {

ModelledPc::ModelledPc(const Profile& profile, const ProgramImage& image)
    : profile_(profile), image_(image), machine_(profile.cpu) {
  if (profile_.drives.empty()) profile_.drives['C'] = DriveSpec{".", std::nullopt, std::nullopt};
  for (const KeyStroke& k : profile_.keys)
    keyboard_.push(k);
  if (!profile_.trace_file.empty()) machine_.trace().open_file(profile_.trace_file);

  // BIOS
  bios::install_equipment(machine_, profile_);

  // BIOS: keyboard services and timer tick count
  bios::install_keyboard_bios(machine_, keyboard_);
  bios::install_timer(machine_.memory());

  // DOS
  dos_ = std::make_unique<dos::Kernel>(machine_, profile_, keyboard_);
  dos_->install();

  // video
  bios::install_video_bios(machine_, profile_);
  video_ = std::make_unique<video::VideoHardware>(machine_, profile_.adapter);

  // drivers: mouse
  mouse_ = mouse::install_mouse(machine_, profile_);

  // drivers: expanded memory
  ems::install_ems_driver(machine_, profile_);

  // BIOS: serial ports and printers
  bios::install_serial_ports(machine_, profile_);
  bios::install_printers(machine_, profile_);

  // launcher
  const Parent parent = profile_.parent.value_or(image_.default_parent);
  launcher::dos_set_terminate_address(machine_.memory(),
                                      launcher::install_parents(machine_.memory(), parent, image_));
  launcher::overlay_manager_start(machine_.memory(), image_);
  if (parent == Parent::kLauncher) launcher_block_ = launcher::kLauncherBlockSegment;
}

ModelledPc::~ModelledPc() = default;

uint16_t ModelledPc::launcher_block_segment() const {
  return launcher_block_;
}

void ModelledPc::report_after_run(std::ostream& out) const {
  // the screen, when the profile asks for it
  video_->print_screen(out, profile_.screen);

  // the launcher's next command, the last line
  if (launcher_block_ != 0) launcher::report_next_command(machine_.memory(), launcher_block_, out);
}

}  // namespace pc

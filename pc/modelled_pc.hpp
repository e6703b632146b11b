#pragma once

#include <memory>
#include <ostream>

#include "pc/bios/keyboard_buffer.hpp"
#include "pc/dos/kernel.hpp"
#include "pc/machine.hpp"
#include "pc/mouse/mouse_driver.hpp"
#include "pc/profile.hpp"
#include "pc/program_image.hpp"
#include "pc/video/video_hardware.hpp"

namespace pc {

// The whole modelled PC of one program run, built from a profile: the machine with DOS, the BIOS, the
// video hardware, the drivers and the launcher that the profile asks for, as they stand when the program
// has just been started.
class ModelledPc {
 public:
  ModelledPc(const Profile& profile, const ProgramImage& image);
  ~ModelledPc();
  ModelledPc(const ModelledPc&) = delete;
  ModelledPc& operator=(const ModelledPc&) = delete;

  Machine& machine() { return machine_; }
  const Profile& profile() const { return profile_; }
  const ProgramImage& image() const { return image_; }
  bios::KeyboardBuffer& keyboard() { return keyboard_; }
  dos::Kernel& dos() { return *dos_; }
  // The display adapter: what it shows, its CRT controller, and on a CGA the snow counts.
  video::VideoHardware& video() { return *video_; }
  const video::VideoHardware& video() const { return *video_; }
  // The INT 33h driver, null when the profile loads none.
  mouse::MouseDriver* mouse() { return mouse_.get(); }

  // The segment of the launcher's block, 0 when the program's parent is not the launcher.
  uint16_t launcher_block_segment() const;

  // What the machine shows once the program has ended, however it ended: the screen when the profile asks
  // for it, and the launcher's next command.
  void report_after_run(std::ostream& out) const;

 private:
  Profile profile_;
  ProgramImage image_;
  Machine machine_;
  bios::KeyboardBuffer keyboard_;
  std::unique_ptr<dos::Kernel> dos_;
  std::unique_ptr<video::VideoHardware> video_;
  std::unique_ptr<mouse::MouseDriver> mouse_;
  uint16_t launcher_block_ = 0;  // 0 when the parent is the shell
};

}  // namespace pc

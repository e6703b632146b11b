#include "tests/support/session.hpp"

#include "pc/memory_map.hpp"

namespace support {

pc::ProgramImage test_image() {
  return pc::ProgramImage{"TEST", pc::Parent::kShell, {pc::memory_map::kOverlayManagerSegment, 0x0010}};
}

Session::Session(pc::Profile profile) {
  programs::ProgramDefinition def{test_image(), {}};
  build(std::move(profile), def.image, programs::link_info(def));
}

Session::Session(pc::Profile profile, const programs::ProgramDefinition& program) {
  build(std::move(profile), program.image, programs::link_info(program));
  for (const programs::CallableEntry& entry : program.symbols) {
    Callable fn = entry.fn;
    runtime_->symbols().add(entry.name, [fn, this] { fn(*lib_); });
  }
}

Session::~Session() = default;

void Session::build(pc::Profile profile, const pc::ProgramImage& image, const extlib::LinkInfo& link) {
  if (profile.drives.empty()) {
    c_dir_ = std::make_unique<TempDir>();
    profile.drives['C'].host_dir = c_dir_->path();
  }
  if (!profile.parent) profile.parent = image.default_parent;
  pc_ = std::make_unique<pc::ModelledPc>(profile, image);
  runtime_ = std::make_unique<rt::Runtime>(pc_->machine().memory());
  lib_ = std::make_unique<extlib::Library>(pc_->machine(), *runtime_, link);
}

rt::Value Session::call(Callable fn, std::vector<rt::Argument> args, const char* name) {
  return runtime_->call(
      name, [fn, this] { fn(*lib_); }, args);
}

rt::Value Session::call(const std::string& name, std::vector<rt::Argument> args) {
  return runtime_->call(name, args);
}

pc::Trace& Session::trace() {
  pc_->machine().trace().set_recording(true);
  return pc_->machine().trace();
}

}  // namespace support

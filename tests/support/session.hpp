#pragma once

#include <memory>
#include <string>
#include <vector>

#include "extlib/library.hpp"
#include "pc/modelled_pc.hpp"
#include "pc/profile.hpp"
#include "programs/common/program.hpp"
#include "runtime/runtime.hpp"
#include "tests/support/temp_dir.hpp"

namespace support {

// Argument builders for Session::call.
inline rt::Argument text(std::string t) {
  return rt::Argument::by_value(rt::Value::of_text(std::move(t)));
}
inline rt::Argument num(double n, int decimals = 0) {
  return rt::Argument::by_value(rt::Value::of_number(n, decimals));
}
inline rt::Argument logical(bool b) {
  return rt::Argument::by_value(rt::Value::of_logical(b));
}
inline rt::Argument date(int32_t day) {
  return rt::Argument::by_value(rt::Value::of_date(day));
}
inline rt::Argument nil() {
  return rt::Argument::by_value(rt::Value::nil());
}
inline rt::Argument ref(rt::Value& variable) {
  return rt::Argument::by_ref(variable);
}

using Callable = void (*)(extlib::Library&);

// One program run in-process: a fresh modelled PC from the profile, the run time and a fresh library, as a
// program has them when it has just started. Unless the profile names drives, drive C is a fresh temporary
// folder (c_dir()).
class Session {
 public:
  explicit Session(pc::Profile profile = pc::Profile{});
  Session(pc::Profile profile, const programs::ProgramDefinition& program);
  ~Session();

  pc::ModelledPc& pc() { return *pc_; }
  pc::Machine& machine() { return pc_->machine(); }
  pc::Memory& memory() { return pc_->machine().memory(); }
  rt::Runtime& runtime() { return *runtime_; }
  extlib::Library& lib() { return *lib_; }
  TempDir& c_dir() { return *c_dir_; }

  // Calls a callable function in a fresh frame and returns what it posted.
  rt::Value call(Callable fn, std::vector<rt::Argument> args = {}, const char* name = "FUNCTION");
  // The same through the program's symbol table (with the program constructor).
  rt::Value call(const std::string& name, std::vector<rt::Argument> args = {});

  // Records every interrupt call (and port access) from now on; the trace's events show them.
  pc::Trace& trace();

 private:
  void build(pc::Profile profile, const pc::ProgramImage& image, const extlib::LinkInfo& link);

  std::unique_ptr<TempDir> c_dir_;
  std::unique_ptr<pc::ModelledPc> pc_;
  std::unique_ptr<rt::Runtime> runtime_;
  std::unique_ptr<extlib::Library> lib_;
};

// The image of a test program: shell as parent, overlay data at its own place.
pc::ProgramImage test_image();

}  // namespace support

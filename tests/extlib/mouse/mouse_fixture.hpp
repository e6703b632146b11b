#pragma once

#include <cstddef>
#include <vector>

#include "pc/profile.hpp"
#include "runtime/value.hpp"
#include "tests/support/session.hpp"

namespace mouse_test {

// A VGA in 80 x 25 with a mouse driver whose hand goes through the samples.
inline pc::Profile with_mouse(std::vector<pc::MouseSample> samples = {{0, 0, 0}}) {
  pc::Profile p;
  p.mouse = pc::MouseVector::kDriver;
  p.mouse_states = std::move(samples);
  return p;
}

inline pc::Profile without_mouse(pc::MouseVector v) {
  pc::Profile p;
  p.mouse = v;
  return p;
}

// INT 33h calls recorded since s.trace() started recording, with AX = function.
inline size_t int33_calls(support::Session& s, uint16_t function) {
  size_t n = 0;
  for (const pc::TraceEvent& e : s.machine().trace().events())
    n += e.kind == pc::TraceEvent::Kind::kInterrupt && e.vector == 0x33 && e.before.ax == function;
  return n;
}

// A logical result as `?` prints it, so that a result of another kind shows as a failure.
inline std::string shown(const rt::Value& v) {
  return rt::format_value(v);
}

}  // namespace mouse_test

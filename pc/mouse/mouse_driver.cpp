#include "pc/mouse/mouse_driver.hpp"

#include <utility>

namespace pc::mouse {

namespace {
constexpr uint16_t kInstalled = 0xFFFF;   // AX of function 0 when the driver and its hardware answer
constexpr uint16_t kCountLimit = 0x7FFF;  // press and release counts stop here
}  // namespace

MouseDriver::MouseDriver(uint16_t buttons, std::vector<MouseSample> samples)
    : buttons_(buttons), samples_(std::move(samples)) {
  if (samples_.empty()) samples_.push_back(MouseSample{});  // a mouse lying still, no button down
  for (Entry& e : table_)
    e = {"UNSUPPORTED", &MouseDriver::unsupported};
  table_[0x0] = {"RESET DRIVER AND READ STATUS", &MouseDriver::reset};
  table_[0x1] = {"SHOW MOUSE CURSOR", &MouseDriver::show_cursor};
  table_[0x2] = {"HIDE MOUSE CURSOR", &MouseDriver::hide_cursor};
  table_[0x3] = {"GET POSITION AND BUTTON STATUS", &MouseDriver::get_position};
  table_[0x5] = {"GET BUTTON PRESS INFORMATION", &MouseDriver::press_data};
  table_[0x6] = {"GET BUTTON RELEASE INFORMATION", &MouseDriver::release_data};
}

void MouseDriver::call(Regs& r) {
  if (r.ax < table_.size()) (this->*table_[r.ax].fn)(r);
}

// A function that this model does not know returns with every register as it was.
void MouseDriver::unsupported(Regs&) {}

// The reset hides the cursor (counter -1) and clears the press and release data; the hand on the mouse,
// and so the next sample, stays where it is.
void MouseDriver::reset(Regs& r) {
  cursor_counter_ = -1;
  presses_ = {};
  releases_ = {};
  r.ax = kInstalled;
  r.bx = buttons_;
}

// The counter never goes above 0: a show while the cursor is shown does nothing, so one hide undoes it.
void MouseDriver::show_cursor(Regs&) {
  if (cursor_counter_ < 0) ++cursor_counter_;
}

// Each hide needs a show of its own before the cursor comes back.
void MouseDriver::hide_cursor(Regs&) {
  if (cursor_counter_ > INT16_MIN) --cursor_counter_;
}

// BX button word (bit 0 left, 1 right, 2 middle), CX horizontal, DX vertical, in virtual-screen pixels.
void MouseDriver::get_position(Regs& r) {
  const MouseSample s = take_sample();
  r.bx = s.buttons;
  r.cx = s.x;
  r.dx = s.y;
}

// BX button number in; AX button word, BX presses of that button since the last call for it (then
// cleared), CX and DX where it was last pressed.
void MouseDriver::press_data(Regs& r) {
  report_events(r, presses_);
}

// The same for releases.
void MouseDriver::release_data(Regs& r) {
  report_events(r, releases_);
}

// A button number beyond the three that the driver tracks has no events: count and position 0.
void MouseDriver::report_events(Regs& r, std::array<ButtonEvents, kTrackedButtons>& events) {
  const uint16_t button = r.bx;
  r.ax = take_sample().buttons;
  if (button >= kTrackedButtons) {
    r.bx = 0;
    r.cx = 0;
    r.dx = 0;
    return;
  }
  ButtonEvents& e = events[button];
  r.bx = e.count;
  r.cx = e.x;
  r.dx = e.y;
  e.count = 0;
}

MouseSample MouseDriver::take_sample() {
  const MouseSample s = samples_[next_];
  if (next_ + 1 < samples_.size()) ++next_;
  ++samples_taken_;
  for (uint16_t b = 0; b < kTrackedButtons; ++b) {
    const uint16_t bit = static_cast<uint16_t>(1u << b);
    const bool was_down = (state_ & bit) != 0;
    const bool is_down = (s.buttons & bit) != 0;
    if (was_down == is_down) continue;
    ButtonEvents& e = is_down ? presses_[b] : releases_[b];
    if (e.count < kCountLimit) ++e.count;
    e.x = s.x;
    e.y = s.y;
  }
  state_ = s.buttons;
  return s;
}

std::unique_ptr<MouseDriver> install_mouse(Machine& m, const Profile& p) {
  switch (p.mouse) {
    case MouseVector::kDriver: {
      auto driver = std::make_unique<MouseDriver>(p.mouse_buttons, p.mouse_states);
      MouseDriver* d = driver.get();
      m.add_service(kDriverEntry, [d](Regs& r) { d->call(r); });
      m.set_vector(kMouseInterrupt, kDriverEntry);
      return driver;
    }
    case MouseVector::kIret:
      m.memory().write8(kBiosDummyIret, Machine::kIret);
      m.set_vector(kMouseInterrupt, kBiosDummyIret);
      return nullptr;
    case MouseVector::kNull:
      break;
  }
  m.set_vector(kMouseInterrupt, kNullPtr);
  return nullptr;
}

}  // namespace pc::mouse

#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/regs.hpp"

namespace pc {

struct TraceEvent {
  enum class Kind { kInterrupt, kPortIn, kPortOut };
  Kind kind = Kind::kInterrupt;
  uint8_t vector = 0;
  Regs before;
  Regs after;
  bool iret = false;  // the vector was null or pointed at an IRET: nothing ran
  uint16_t port = 0;
  uint8_t value = 0;
};

// One line per interrupt call and per port access, in the order made. It can write the lines to a file,
// keep the events for a test to inspect, or both; when neither is asked for it costs one test per call.
class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Opens FILE for the lines; false when it cannot be created.
  bool open_file(const std::string& path);
  void set_recording(bool on) { recording_ = on; }
  void set_ports(bool on) { ports_ = on; }
  bool active() const { return file_ != nullptr || recording_; }
  bool ports_active() const { return active() && ports_; }

  void interrupt(uint8_t vector, const Regs& before, const Regs& after, bool iret);
  void port_in(uint16_t port, uint8_t value);
  void port_out(uint16_t port, uint8_t value);

  const std::vector<TraceEvent>& events() const { return events_; }
  void clear() { events_.clear(); }
  // The number of recorded interrupt calls of vector n, and of those with AH = ah.
  size_t count(uint8_t vector) const;
  size_t count(uint8_t vector, uint8_t ah) const;

  static std::string format(const TraceEvent& e);

 private:
  void emit(const TraceEvent& e);

  std::FILE* file_ = nullptr;
  bool recording_ = false;
  bool ports_ = true;
  std::vector<TraceEvent> events_;
};

}  // namespace pc

#include "pc/trace.hpp"

namespace pc {

Trace::~Trace() {
  if (file_ != nullptr) std::fclose(file_);
}

bool Trace::open_file(const std::string& path) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void Trace::emit(const TraceEvent& e) {
  if (file_ != nullptr) {
    const std::string line = format(e);
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
  }
  if (recording_) events_.push_back(e);
}

void Trace::interrupt(uint8_t vector, const Regs& before, const Regs& after, bool iret) {
  if (!active()) return;
  TraceEvent e;
  e.kind = TraceEvent::Kind::kInterrupt;
  e.vector = vector;
  e.before = before;
  e.after = after;
  e.iret = iret;
  emit(e);
}

void Trace::port_in(uint16_t port, uint8_t value) {
  if (!ports_active()) return;
  TraceEvent e;
  e.kind = TraceEvent::Kind::kPortIn;
  e.port = port;
  e.value = value;
  emit(e);
}

void Trace::port_out(uint16_t port, uint8_t value) {
  if (!ports_active()) return;
  TraceEvent e;
  e.kind = TraceEvent::Kind::kPortOut;
  e.port = port;
  e.value = value;
  emit(e);
}

size_t Trace::count(uint8_t vector) const {
  size_t n = 0;
  for (const TraceEvent& e : events_)
    n += e.kind == TraceEvent::Kind::kInterrupt && e.vector == vector;
  return n;
}

size_t Trace::count(uint8_t vector, uint8_t ah) const {
  size_t n = 0;
  for (const TraceEvent& e : events_) {
    n += e.kind == TraceEvent::Kind::kInterrupt && e.vector == vector && e.before.ah() == ah;
  }
  return n;
}

std::string Trace::format(const TraceEvent& e) {
  char buf[160];
  switch (e.kind) {
    case TraceEvent::Kind::kPortIn:
      std::snprintf(buf, sizeof buf, "IN %Xh -> %02X", e.port, e.value);
      return buf;
    case TraceEvent::Kind::kPortOut:
      std::snprintf(buf, sizeof buf, "OUT %Xh %02X", e.port, e.value);
      return buf;
    case TraceEvent::Kind::kInterrupt:
      break;
  }
  const Regs& b = e.before;
  int n = std::snprintf(buf, sizeof buf, "INT %02Xh AX=%04X BX=%04X CX=%04X DX=%04X -> ", e.vector, b.ax,
                        b.bx, b.cx, b.dx);
  const Regs& a = e.after;
  if (e.iret) {
    std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "IRET");
  } else {
    std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "AX=%04X BX=%04X CX=%04X DX=%04X CF=%d ZF=%d",
                  a.ax, a.bx, a.cx, a.dx, a.cf ? 1 : 0, a.zf ? 1 : 0);
  }
  return buf;
}

}  // namespace pc

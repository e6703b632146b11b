#include "pc/ports.hpp"

namespace pc {

void Ports::attach(uint16_t first, uint16_t last, PortDevice* device) {
  ranges_.push_back({first, last, device});
}

PortDevice* Ports::find(uint16_t port) const {
  for (const Range& r : ranges_) {
    if (port >= r.first && port <= r.last) return r.device;
  }
  return nullptr;
}

uint8_t Ports::in8(uint16_t port) {
  PortDevice* d = find(port);
  return d != nullptr ? d->in8(port) : 0xFF;
}

void Ports::out8(uint16_t port, uint8_t value) {
  if (PortDevice* d = find(port)) d->out8(port, value);
}

}  // namespace pc

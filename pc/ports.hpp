#pragma once

#include <cstdint>
#include <vector>

namespace pc {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual uint8_t in8(uint16_t port) = 0;
  virtual void out8(uint16_t port, uint8_t value) = 0;
};

// The I/O port space. A port that no device decodes reads as FFh (the floating data bus) and ignores writes.
class Ports {
 public:
  void attach(uint16_t first, uint16_t last, PortDevice* device);
  uint8_t in8(uint16_t port);
  void out8(uint16_t port, uint8_t value);

 private:
  struct Range {
    uint16_t first;
    uint16_t last;
    PortDevice* device;
  };
  PortDevice* find(uint16_t port) const;
  std::vector<Range> ranges_;
};

}  // namespace pc

#include "extlib/library.hpp"
#include "extlib/video/video.hpp"

namespace extlib {

namespace {

constexpr uint8_t kVideoInterrupt = 0x10;
constexpr uint8_t kEquipmentInterrupt = 0x11;
constexpr uint16_t kReadCombination = 0x1A00;  // AH 1Ah, AL 00h
constexpr uint8_t kCombinationAnswered = 0x1A;
constexpr uint16_t kAlternateSelect = 0x1200;
constexpr uint16_t kEgaInformation = 0x0010;  // BL 10h
constexpr uint16_t kGetVideoMode = 0x0F00;
constexpr uint8_t kMonoMode = 0x07;

constexpr uint16_t kCrtcIndex = 0x3D4;
constexpr uint16_t kCrtcData = 0x3D5;
constexpr uint8_t kCursorLowRegister = 0x0F;
constexpr uint8_t kProbeValue = 0x66;

constexpr uint16_t kEquipVideoMask = 0x0030;
constexpr uint16_t kEquipMono80 = 0x0030;

constexpr int16_t kUnidentified = -1;
constexpr int16_t kMda = 0;
constexpr int16_t kCga = 1;
constexpr int16_t kEga = 2;
constexpr int16_t kVga = 3;
constexpr int16_t kMcga = 4;
constexpr int16_t kPga = 5;

int16_t class_of_display(uint8_t code) {
  switch (code) {
    case 0x01:  // MDA, monochrome display
      return kMda;
    case 0x02:  // CGA, colour display
      return kCga;
    case 0x04:  // EGA, colour display
      return kEga;
    case 0x07:  // VGA, analog monochrome
    case 0x08:  // VGA, analog colour
      return kVga;
    case 0x0A:  // MCGA, digital colour
    case 0x0B:  // MCGA, analog monochrome
    case 0x0C:  // MCGA, analog colour
      return kMcga;
    case 0x06:  // PGA
      return kPga;
    default:  // 00h no display, 05h EGA on a monochrome display, FFh unknown, and the rest
      return kUnidentified;
  }
}

// AL comes back as 1Ah only from a BIOS that has the function.
bool read_combination(pc::Machine& m, uint8_t& active) {
  pc::Regs r;
  r.ax = kReadCombination;
  m.intr(kVideoInterrupt, r);
  active = r.bl();
  return r.al() == kCombinationAnswered;
}

pc::Regs ega_information(pc::Machine& m) {
  pc::Regs r;
  r.ax = kAlternateSelect;
  r.bx = kEgaInformation;
  m.intr(kVideoInterrupt, r);
  return r;
}

// Only a colour adapter's CRT controller sits at 3D4h/3D5h and keeps what is written to its cursor
// register; with nothing there the port reads FFh.
int16_t crtc_test(pc::Machine& m) {
  m.out8(kCrtcIndex, kCursorLowRegister);
  const uint8_t kept = m.in8(kCrtcData);
  m.out8(kCrtcData, kProbeValue);
  // 256 passes of an empty loop give the card time before the read; the model answers at once.
  volatile uint16_t passes = 256;
  while (passes != 0)
    passes = static_cast<uint16_t>(passes - 1);
  const uint8_t seen = m.in8(kCrtcData);
  m.out8(kCrtcData, kept);
  return seen == kProbeValue ? kCga : kUnidentified;
}

}  // namespace

int16_t video_adapter_class(Library& lib) {
  pc::Machine& m = lib.machine;
  uint8_t active = 0;
  if (read_combination(m, active)) return class_of_display(active);
  if (ega_information(m).bl() != pc::Regs::lo(kEgaInformation)) return kEga;
  pc::Regs r;
  r.ax = kGetVideoMode;
  m.intr(kVideoInterrupt, r);
  if (r.al() == kMonoMode) return kMda;
  return crtc_test(m);
}

int16_t video_display_code(Library& lib) {
  uint8_t code = 0xFF;
  switch (video_adapter_class(lib)) {
    case kMda:
      code = 0x01;
      break;
    case kCga:
      code = 0x02;
      break;
    case kPga:
      code = 0x06;
      break;
    case kEga:
    case kVga:
    case kMcga: {
      if (read_combination(lib.machine, code)) break;
      const pc::Regs r = ega_information(lib.machine);
      if (r.bl() == pc::Regs::lo(kEgaInformation)) {
        code = 0xFF;
      } else if (r.bh() == 0) {
        code = 0x04;  // EGA, colour display
      } else if (r.bh() == 1) {
        code = 0x05;  // EGA, monochrome display
      } else {
        code = r.bl();
      }
      break;
    }
    default:
      code = 0xFF;
      break;
  }
  return static_cast<int16_t>(static_cast<int8_t>(code));
}

uint16_t video_is_colour(Library& lib) {
  pc::Regs r;
  lib.machine.intr(kEquipmentInterrupt, r);
  return (r.ax & kEquipVideoMask) == kEquipMono80 ? 0 : 1;
}

}  // namespace extlib

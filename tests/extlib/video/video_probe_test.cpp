#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "extlib/video/video.hpp"
#include "tests/support/session.hpp"

namespace {

// An INT 10h that answers exactly as scripted: function 1Ah with a display code, function 12h BL=10h with
// BH and BL, function 0Fh with a mode; a function that is not scripted leaves the registers alone.
struct ScriptedBios {
  std::optional<uint8_t> display_code = std::nullopt;
  std::optional<uint16_t> ega_bx = std::nullopt;  // BH:BL
  int ega_answers = 1000;                         // how many function 12h calls are answered
  uint8_t mode = 0x03;

  void install(support::Session& s) {
    pc::Machine& m = s.machine();
    m.set_vector(0x10, m.add_rom_service([this](pc::Regs& r) {
      if (r.ax == 0x1A00 && display_code) {
        r.set_al(0x1A);
        r.set_bl(*display_code);
      } else if (r.ah() == 0x12 && r.bl() == 0x10 && ega_bx && ega_answers > 0) {
        --ega_answers;
        r.bx = *ega_bx;
      } else if (r.ah() == 0x0F) {
        r.set_al(mode);
        r.set_ah(80);
        r.set_bh(0);
      }
    }));
  }
};

TEST(VideoProbe, ClassFromEachDisplayCombinationCode) {
  struct Case {
    uint8_t code;
    int16_t adapter_class;
  };
  const Case cases[] = {
      {0x01, 0}, {0x02, 1},  {0x04, 2},  {0x07, 3},  {0x08, 3},  {0x0A, 4},  {0x0B, 4},  {0x0C, 4},
      {0x06, 5}, {0x00, -1}, {0x03, -1}, {0x05, -1}, {0x09, -1}, {0x0D, -1}, {0x80, -1}, {0xFF, -1},
  };
  for (const Case& c : cases) {
    support::Session s;
    ScriptedBios bios{.display_code = c.code};
    bios.install(s);
    EXPECT_EQ(extlib::video_adapter_class(s.lib()), c.adapter_class) << int(c.code);
  }
}

// Display codes: the fixed ones of classes 0, 1, 5 and -1, and what the BIOS says for classes 2 to 4; the
// byte is sign-extended.
TEST(VideoProbe, DisplayCodeOfEachClass) {
  struct Case {
    const char* name;
    ScriptedBios bios;
    int16_t code;
  };
  const Case cases[] = {
      {"mda from 1Ah", {.display_code = 0x01}, 1},
      {"cga from 1Ah", {.display_code = 0x02}, 2},
      {"pga from 1Ah", {.display_code = 0x06}, 6},
      {"unknown from 1Ah", {.display_code = 0x05}, -1},
      {"ega from 1Ah", {.display_code = 0x04}, 4},
      {"vga mono from 1Ah", {.display_code = 0x07}, 7},
      {"mcga digital from 1Ah", {.display_code = 0x0A}, 10},
      {"ega colour from 12h", {.ega_bx = 0x0003}, 4},
      {"ega mono from 12h", {.ega_bx = 0x0103}, 5},
      {"other BH gives the memory code", {.ega_bx = 0x0203}, 3},
      {"the memory code sign-extended", {.ega_bx = 0x0285}, -123},
      // The class came from 12h, but the code's own 12h call goes unanswered.
      {"12h answered only once", {.ega_bx = 0x0003, .ega_answers = 1}, -1},
      {"mode 7, neither function", {.mode = 0x07}, 1},
  };
  for (const Case& c : cases) {
    support::Session s;
    ScriptedBios bios = c.bios;
    bios.install(s);
    EXPECT_EQ(extlib::video_display_code(s.lib()), c.code) << c.name;
  }
}

TEST(VideoProbe, IsColourUnlessTheEquipmentWordSaysMonochrome80) {
  struct Case {
    uint16_t equipment;
    uint16_t colour;
  };
  const Case cases[] = {{0x0000, 1}, {0x0010, 1}, {0x0020, 1}, {0x0030, 0}, {0xFFCF, 1}, {0xFFFF, 0}};
  for (const Case& c : cases) {
    support::Session s;
    s.memory().write16({0x40, 0x10}, c.equipment);
    EXPECT_EQ(extlib::video_is_colour(s.lib()), c.colour) << c.equipment;
  }
}

std::vector<std::string> port_lines(const pc::Trace& t) {
  std::vector<std::string> out;
  for (const pc::TraceEvent& e : t.events()) {
    if (e.kind != pc::TraceEvent::Kind::kInterrupt) out.push_back(pc::Trace::format(e));
  }
  return out;
}

// On a CGA the test ends at the CRT controller, which keeps the value; the cursor register, put at
// row 1, column 5 (word 0055h) beforehand, holds it again afterwards.
TEST(VideoProbe, CgaFoundByItsCrtController) {
  pc::Profile p;
  p.adapter = pc::Adapter::kCga;
  support::Session s(p);
  pc::Regs r;
  r.ax = 0x0200;
  r.dx = 0x0105;
  s.machine().intr(0x10, r);
  pc::Trace& t = s.trace();
  EXPECT_EQ(extlib::video_adapter_class(s.lib()), 1);
  EXPECT_EQ(port_lines(t), (std::vector<std::string>{"OUT 3D4h 0F", "IN 3D5h -> 55", "OUT 3D5h 66",
                                                     "IN 3D5h -> 66", "OUT 3D5h 55"}));
  EXPECT_EQ(s.pc().video().crtc()->reg(0x0F), 0x55);
}

// A CRT controller whose cursor register keeps only 6 bits does not read back 66h: class -1, and the
// register gets its earlier value back.
class NarrowCrtc : public pc::PortDevice {
 public:
  uint8_t in8(uint16_t port) override { return port == 0x3D4 ? index : reg; }
  void out8(uint16_t port, uint8_t value) override {
    if (port == 0x3D4) {
      index = value;
    } else {
      reg = static_cast<uint8_t>(value & 0x3F);
    }
  }
  uint8_t index = 0;
  uint8_t reg = 0x1A;
};

TEST(VideoProbe, CrtControllerThatDoesNotReadBack) {
  pc::Profile p;
  p.adapter = pc::Adapter::kNone;
  support::Session s(p);
  NarrowCrtc crtc;
  s.machine().ports().attach(0x3D4, 0x3D5, &crtc);
  pc::Trace& t = s.trace();
  EXPECT_EQ(extlib::video_adapter_class(s.lib()), -1);
  EXPECT_EQ(port_lines(t), (std::vector<std::string>{"OUT 3D4h 0F", "IN 3D5h -> 1A", "OUT 3D5h 66",
                                                     "IN 3D5h -> 26", "OUT 3D5h 1A"}));
  EXPECT_EQ(crtc.reg, 0x1A);
}

TEST(VideoProbe, NothingAtTheColourPortsIsUnidentified) {
  pc::Profile p;
  p.adapter = pc::Adapter::kNone;
  support::Session s(p);
  EXPECT_EQ(extlib::video_adapter_class(s.lib()), -1);
  EXPECT_EQ(extlib::video_display_code(s.lib()), -1);
}

// The probe leaves the interrupt state as it found it.
TEST(VideoProbe, RunsWithInterruptsEnabled) {
  pc::Profile p;
  p.adapter = pc::Adapter::kCga;
  support::Session s(p);
  extlib::video_init(s.lib());
  EXPECT_TRUE(s.machine().cpu().interrupts_enabled());
}

}  // namespace

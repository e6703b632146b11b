#include <gtest/gtest.h>

#include <optional>

#include "pc/bios/bios_data_area.hpp"
#include "tests/support/session.hpp"

namespace {

pc::Profile profile_of(pc::Adapter a) {
  pc::Profile p;
  p.adapter = a;
  return p;
}

pc::Regs int10(support::Session& s, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  pc::Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  s.machine().intr(0x10, r);
  return r;
}

uint8_t peek(support::Session& s, uint16_t off) {
  return s.memory().read8(pc::bda::at(off));
}
uint16_t peekw(support::Session& s, uint16_t off) {
  return s.memory().read16(pc::bda::at(off));
}

// Which of function 1Ah and function 12h BL=10h each adapter's BIOS has, and what they and function 0Fh
// answer at start. A function the BIOS lacks leaves every register as it was.
TEST(VideoBios, EachAdapterAnswersTheFunctionsItsBiosHas) {
  struct Case {
    pc::Adapter adapter;
    std::optional<uint8_t> display_code;  // 1Ah's BL, none when the BIOS lacks 1Ah
    std::optional<uint8_t> ega_bh;        // 12h BL=10h's BH, none when the BIOS lacks it
    uint8_t mode;
  };
  const Case cases[] = {
      {pc::Adapter::kMda, std::nullopt, std::nullopt, 0x07},
      {pc::Adapter::kCga, std::nullopt, std::nullopt, 0x03},
      {pc::Adapter::kEga, std::nullopt, 0x00, 0x03},
      {pc::Adapter::kVga, 0x08, 0x00, 0x03},
      {pc::Adapter::kMcga, 0x0C, std::nullopt, 0x03},
      {pc::Adapter::kPga, 0x06, std::nullopt, 0x03},
      {pc::Adapter::kNone, std::nullopt, std::nullopt, 0x03},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(pc::adapter_name(c.adapter)));
    support::Session s(profile_of(c.adapter));

    const pc::Regs dcc = int10(s, 0x1A00, 0x1234);
    if (c.display_code) {
      EXPECT_EQ(dcc.al(), 0x1A);
      EXPECT_EQ(dcc.bl(), *c.display_code);
      EXPECT_EQ(dcc.bh(), 0x00);  // no alternate display
    } else {
      EXPECT_EQ(dcc.ax, 0x1A00);
      EXPECT_EQ(dcc.bx, 0x1234);
    }

    const pc::Regs ega = int10(s, 0x1200, 0xFF10, 0xABCD);
    if (c.ega_bh) {
      EXPECT_EQ(ega.bh(), *c.ega_bh);
      EXPECT_EQ(ega.bl(), 0x03);  // 256 KiB
      EXPECT_EQ(ega.cx, 0x0009);  // no feature bits; switches: enhanced colour display
    } else {
      EXPECT_EQ(ega.bx, 0xFF10);
      EXPECT_EQ(ega.cx, 0xABCD);
    }

    const pc::Regs mode = int10(s, 0x0F00, 0xFFFF);
    EXPECT_EQ(mode.al(), c.mode);
    EXPECT_EQ(mode.ah(), 80);
    EXPECT_EQ(mode.bh(), 0);
    EXPECT_EQ(mode.bl(), 0xFF);  // not touched
  }
}

TEST(VideoBios, DisplayCodeOptionReachesOnlyBiosesWithFunction1A) {
  pc::Profile vga = profile_of(pc::Adapter::kVga);
  vga.display_code = 0x05;
  support::Session s(vga);
  EXPECT_EQ(int10(s, 0x1A00).bl(), 0x05);

  pc::Profile ega = profile_of(pc::Adapter::kEga);
  ega.display_code = 0x05;
  support::Session e(ega);
  EXPECT_EQ(int10(e, 0x1A00).ax, 0x1A00);
}

TEST(VideoBios, VgaInMode7ReportsItsMonochromeDisplay) {
  pc::Profile p = profile_of(pc::Adapter::kVga);
  p.video_mode = 0x07;
  support::Session s(p);
  EXPECT_EQ(int10(s, 0x1A00).bl(), 0x07);
  const pc::Regs ega = int10(s, 0x1200, 0x0010);
  EXPECT_EQ(ega.bh(), 1);
  EXPECT_EQ(ega.cl(), 0x0B);  // switches: monochrome display
}

TEST(VideoBios, OnlyTheEgaInformationSubfunctionIsAnswered) {
  support::Session s(profile_of(pc::Adapter::kEga));
  const pc::Regs r = int10(s, 0x1200, 0x0020, 0x1111);
  EXPECT_EQ(r.bx, 0x0020);
  EXPECT_EQ(r.cx, 0x1111);
  const pc::Regs v = int10(s, 0x1A01, 0x0708);  // set display combination: not modelled
  EXPECT_EQ(v.ax, 0x1A01);
}

// The data area as the power-on mode set leaves it.
TEST(VideoBios, DataAreaAtStart) {
  struct Case {
    const char* name;
    pc::Adapter adapter;
    std::optional<uint8_t> mode;
    uint16_t rows;
    uint8_t page;
    uint8_t mode_byte;
    uint16_t columns;
    uint16_t page_size;
    uint16_t page_offset;
    uint16_t cursor_type;
    uint16_t crtc_base;
    uint8_t rows_less_one;  // 0: the BIOS does not keep it
    uint16_t char_height;
  };
  const Case cases[] = {
      {"vga 80x25", pc::Adapter::kVga, std::nullopt, 25, 0, 0x03, 80, 0x1000, 0x0000, 0x0607, 0x3D4, 24, 16},
      {"vga page 1", pc::Adapter::kVga, std::nullopt, 25, 1, 0x03, 80, 0x1000, 0x1000, 0x0607, 0x3D4, 24, 16},
      {"vga 50 rows", pc::Adapter::kVga, std::nullopt, 50, 0, 0x03, 80, 0x2000, 0x0000, 0x0607, 0x3D4, 49, 8},
      {"vga 40 columns", pc::Adapter::kVga, 0x01, 25, 2, 0x01, 40, 0x0800, 0x1000, 0x0607, 0x3D4, 24, 16},
      {"vga mode 12h", pc::Adapter::kVga, 0x12, 25, 0, 0x12, 80, 0x1000, 0x0000, 0x0607, 0x3D4, 24, 16},
      {"vga mode 7", pc::Adapter::kVga, 0x07, 25, 0, 0x07, 80, 0x1000, 0x0000, 0x0B0C, 0x3B4, 24, 16},
      {"ega 43 rows", pc::Adapter::kEga, std::nullopt, 43, 0, 0x03, 80, 0x1B00, 0x0000, 0x0607, 0x3D4, 42, 8},
      {"ega mode 7", pc::Adapter::kEga, 0x07, 25, 0, 0x07, 80, 0x1000, 0x0000, 0x0B0C, 0x3B4, 24, 14},
      {"mcga", pc::Adapter::kMcga, std::nullopt, 25, 0, 0x03, 80, 0x1000, 0x0000, 0x0607, 0x3D4, 24, 16},
      {"pga", pc::Adapter::kPga, std::nullopt, 25, 0, 0x03, 80, 0x1000, 0x0000, 0x0607, 0x3D4, 24, 8},
      {"none", pc::Adapter::kNone, std::nullopt, 30, 0, 0x03, 80, 0x1300, 0x0000, 0x0607, 0x3D4, 29, 13},
      {"mda", pc::Adapter::kMda, std::nullopt, 25, 0, 0x07, 80, 0x1000, 0x0000, 0x0B0C, 0x3B4, 0, 0},
      {"cga asked for 50 rows", pc::Adapter::kCga, std::nullopt, 50, 0, 0x03, 80, 0x1000, 0x0000, 0x0607,
       0x3D4, 0, 0},
      {"cga 40 columns page 3", pc::Adapter::kCga, 0x00, 25, 3, 0x00, 40, 0x0800, 0x1800, 0x0607, 0x3D4, 0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::Profile p = profile_of(c.adapter);
    p.video_mode = c.mode;
    p.rows = c.rows;
    p.page = c.page;
    support::Session s(p);
    EXPECT_EQ(peek(s, pc::bda::kVideoMode), c.mode_byte);
    EXPECT_EQ(peekw(s, pc::bda::kColumns), c.columns);
    EXPECT_EQ(peekw(s, pc::bda::kPageSize), c.page_size);
    EXPECT_EQ(peekw(s, pc::bda::kPageOffset), c.page_offset);
    EXPECT_EQ(peekw(s, pc::bda::kCursorType), c.cursor_type);
    EXPECT_EQ(peek(s, pc::bda::kActivePage), c.page);
    EXPECT_EQ(peekw(s, pc::bda::kCrtcBase), c.crtc_base);
    EXPECT_EQ(peek(s, pc::bda::kRowsLessOne), c.rows_less_one);
    EXPECT_EQ(peekw(s, pc::bda::kCharHeight), c.char_height);
    for (uint16_t page = 0; page < 8; ++page)
      EXPECT_EQ(peekw(s, static_cast<uint16_t>(pc::bda::kCursorPos + 2 * page)), 0) << page;
  }
}

// A resident program that changes the data area changes what the BIOS answers.
TEST(VideoBios, AnswersFromTheDataAreaAsItIsNow) {
  support::Session s(profile_of(pc::Adapter::kVga));
  s.memory().write8(pc::bda::at(pc::bda::kVideoMode), 0x12);
  s.memory().write16(pc::bda::at(pc::bda::kColumns), 0x0128);  // AH takes the low byte
  s.memory().write8(pc::bda::at(pc::bda::kActivePage), 5);
  const pc::Regs mode = int10(s, 0x0F00);
  EXPECT_EQ(mode.al(), 0x12);
  EXPECT_EQ(mode.ah(), 0x28);
  EXPECT_EQ(mode.bh(), 5);

  s.memory().write16(pc::bda::at(pc::bda::kCrtcBase), 0x3B4);
  EXPECT_EQ(int10(s, 0x1200, 0x0010).bh(), 1);

  s.memory().write16(pc::bda::at(static_cast<uint16_t>(pc::bda::kCursorPos + 2 * 3)), 0x0C22);
  s.memory().write16(pc::bda::at(pc::bda::kCursorType), 0x2000);
  const pc::Regs cur = int10(s, 0x0300, 0x0300);
  EXPECT_EQ(cur.dx, 0x0C22);
  EXPECT_EQ(cur.cx, 0x2000);
}

TEST(VideoBios, CursorPositionIsKeptPerPage) {
  support::Session s(profile_of(pc::Adapter::kVga));
  int10(s, 0x0200, 0x0000, 0, 0x0A05);  // page 0: row 10, column 5
  int10(s, 0x0200, 0x0700, 0, 0x1801);  // page 7: row 24, column 1
  EXPECT_EQ(peekw(s, pc::bda::kCursorPos), 0x0A05);
  EXPECT_EQ(peekw(s, pc::bda::kCursorPos + 14), 0x1801);
  EXPECT_EQ(int10(s, 0x0300, 0x0000).dx, 0x0A05);
  EXPECT_EQ(int10(s, 0x0300, 0x0700).dx, 0x1801);
  EXPECT_EQ(int10(s, 0x0300, 0x0100).dx, 0x0000);
  EXPECT_EQ(int10(s, 0x0300, 0x0000).cx, 0x0607);
}

// Pages beyond the eight of the data area are ignored rather than written over the fields that follow.
TEST(VideoBios, CursorPagesBeyondSevenTouchNothing) {
  support::Session s(profile_of(pc::Adapter::kVga));
  int10(s, 0x0200, 0x0800, 0, 0x1234);
  int10(s, 0x0200, 0xFF00, 0, 0x1234);
  EXPECT_EQ(peekw(s, pc::bda::kCursorType), 0x0607);
  EXPECT_EQ(peek(s, pc::bda::kActivePage), 0);
  EXPECT_EQ(peekw(s, pc::bda::kCrtcBase), 0x3D4);
  EXPECT_EQ(int10(s, 0x0300, 0x0800, 0, 0xFFFF).dx, 0x0000);
}

// The cursor of the active page is the CRT controller's cursor address, in words from the start of video
// memory: page offset / 2 + row * columns + column.
TEST(VideoBios, ActivePageCursorMovesTheHardwareCursor) {
  pc::Profile p = profile_of(pc::Adapter::kCga);
  p.page = 1;
  support::Session s(p);
  pc::video::Crtc* crtc = s.pc().video().crtc();
  ASSERT_NE(crtc, nullptr);
  int10(s, 0x0200, 0x0100, 0, 0x0203);  // page 1 (offset 1000h): row 2, column 3 -> 800h + 163 = 08A3h
  EXPECT_EQ(crtc->reg(0x0E), 0x08);
  EXPECT_EQ(crtc->reg(0x0F), 0xA3);
  int10(s, 0x0200, 0x0000, 0, 0x0506);  // another page: the hardware cursor stays
  EXPECT_EQ(crtc->reg(0x0E), 0x08);
  EXPECT_EQ(crtc->reg(0x0F), 0xA3);
}

TEST(VideoBios, EquipmentWordVideoAndSerialBits) {
  struct Case {
    pc::Adapter adapter;
    std::optional<bool> mono;
    uint8_t serial_ports;
    uint16_t video_bits;
  };
  const Case cases[] = {
      {pc::Adapter::kMda, std::nullopt, 2, 0x30}, {pc::Adapter::kCga, std::nullopt, 0, 0x20},
      {pc::Adapter::kEga, std::nullopt, 4, 0x00}, {pc::Adapter::kVga, std::nullopt, 7, 0x00},
      {pc::Adapter::kVga, true, 1, 0x30},         {pc::Adapter::kMda, false, 2, 0x00},
      {pc::Adapter::kCga, true, 3, 0x30},
  };
  for (const Case& c : cases) {
    pc::Profile p = profile_of(c.adapter);
    p.equipment_mono = c.mono;
    p.serial_ports = c.serial_ports;
    support::Session s(p);
    pc::Regs r;
    s.machine().intr(0x11, r);
    EXPECT_EQ(r.ax & 0x0030, c.video_bits) << pc::adapter_name(c.adapter);
    EXPECT_EQ((r.ax >> 9) & 7, c.serial_ports) << pc::adapter_name(c.adapter);
  }
}

}  // namespace

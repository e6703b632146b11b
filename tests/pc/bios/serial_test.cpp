#include <gtest/gtest.h>

#include <string>

#include "pc/bios/bios_data_area.hpp"
#include "tests/support/session.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using support::Session;
using support::TempDir;

pc::Regs send(Session& s, uint16_t port, uint8_t byte) {
  pc::Regs r;
  r.set_ah(0x01);
  r.set_al(byte);
  r.bx = 0x1234;
  r.dx = port;
  s.machine().intr(0x14, r);
  return r;
}

TEST(SerialBiosTest, SentBytesReachThePortsFileInOrder) {
  TempDir dir;
  pc::Profile p;
  p.com_files[0] = dir.file("com1");
  p.com_files[1] = dir.file("com2");
  Session s(p);
  EXPECT_TRUE(dir.exists("com1")) << "created empty at start";
  EXPECT_EQ(dir.read("com1"), "");
  for (const uint8_t b : {uint8_t{'O'}, uint8_t{0x00}, uint8_t{'K'}, uint8_t{0xFF}}) {
    const pc::Regs r = send(s, 0, b);
    EXPECT_EQ(r.ah(), 0x60) << "transmitter empty, bit 7 clear";
    EXPECT_EQ(r.al(), b) << "AL keeps the character";
    EXPECT_EQ(r.bx, 0x1234);
    EXPECT_EQ(r.dx, 0);
  }
  send(s, 1, 'Z');
  EXPECT_EQ(dir.read("com1"), std::string("O\0K\xFF", 4));
  EXPECT_EQ(dir.read("com2"), "Z");
}

TEST(SerialBiosTest, ThePortTimesOutOnItsKthByteOnlyAndThatByteIsLost) {
  TempDir dir;
  pc::Profile p;
  p.com_files[0] = dir.file("com1");
  p.com_timeout[0] = 3;
  Session s(p);
  send(s, 1, 'x');  // bytes sent to another port do not count
  const std::string text = "ABCDE";
  std::string status;
  for (const char c : text)
    status += send(s, 0, static_cast<uint8_t>(c)).ah() & 0x80 ? 'T' : '.';
  EXPECT_EQ(status, "..T..");
  EXPECT_EQ(dir.read("com1"), "ABDE");
}

TEST(SerialBiosTest, NoPortBehindTheNumberReturnsAtOnceWithAhAsPassed) {
  TempDir dir;
  pc::Profile p;
  p.serial_ports = 1;  // COM2 to COM4 have base address 0
  p.com_files[1] = dir.file("com2");
  Session s(p);
  for (const uint16_t port : {uint16_t{1}, uint16_t{3}, uint16_t{4}, uint16_t{0xFFFF}}) {
    const pc::Regs r = send(s, port, 'A');
    EXPECT_EQ(r.ax, 0x0141) << port;
  }
  EXPECT_EQ(dir.read("com2"), "");
  // Clearing COM1's base address in the data area takes the port away from the BIOS as well.
  s.memory().write16(pc::bda::at(pc::bda::kComBase), 0);
  EXPECT_EQ(send(s, 0, 'A').ax, 0x0141);
}

}  // namespace

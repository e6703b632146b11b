#include <gtest/gtest.h>

#include "pc/bios/bios_data_area.hpp"
#include "tests/support/session.hpp"

namespace {

using support::Session;

pc::Regs read_status(Session& s, uint16_t printer) {
  pc::Regs r;
  r.ax = 0x02AA;
  r.bx = 0x1234;
  r.dx = printer;
  s.machine().intr(0x17, r);
  return r;
}

TEST(PrinterBiosTest, ReadStatusAnswersEachPrintersByteInAh) {
  pc::Profile p;
  p.printer_status = {0x90, 0x38, 0xC8};
  Session s(p);
  const uint8_t expected[] = {0x90, 0x38, 0xC8};
  for (uint16_t n = 0; n < 3; ++n) {
    const pc::Regs r = read_status(s, n);
    EXPECT_EQ(r.ah(), expected[n]) << "LPT" << n + 1;
    EXPECT_EQ(r.al(), 0xAA) << "only AH changes";
    EXPECT_EQ(r.bx, 0x1234);
    EXPECT_EQ(r.dx, n);
  }
}

TEST(PrinterBiosTest, NoPortBehindTheNumberReturnsAtOnceWithAhAsPassed) {
  pc::Profile p;
  p.printer_status = {0x90, 0x90, 0x90};
  Session s(p);
  EXPECT_EQ(read_status(s, 3).ax, 0x02AA) << "beyond the three entries of the data area";
  EXPECT_EQ(read_status(s, 0xFFFF).ax, 0x02AA);
  // A program that clears LPT2's base address in the data area leaves the BIOS without that port.
  s.memory().write16(pc::bda::at(pc::bda::kLptBase + 2), 0);
  EXPECT_EQ(read_status(s, 1).ax, 0x02AA);
  EXPECT_EQ(read_status(s, 0).ah(), 0x90);
}

TEST(PrinterBiosTest, OtherFunctionsPrintNothingAndChangeNothing) {
  pc::Profile p;
  p.printer_status = {0x18, 0x90, 0x90};
  Session s(p);
  for (const uint16_t ax : {uint16_t{0x0041}, uint16_t{0x0100}, uint16_t{0x0300}}) {
    pc::Regs r;
    r.ax = ax;
    const pc::Regs before = r;
    s.machine().intr(0x17, r);
    EXPECT_EQ(r, before) << std::hex << ax;
  }
}

}  // namespace

#include <gtest/gtest.h>

#include "extlib/sysinfo/sysinfo.hpp"
#include "tests/support/session.hpp"

namespace {

using support::nil;
using support::num;
using support::Session;
using support::text;

pc::Profile with_lpt1(uint8_t status) {
  pc::Profile p;
  p.printer_status = {status, 0x90, 0x90};
  return p;
}

TEST(PrinterTest, StatusCodesAndReadinessFromTheStatusByte) {
  struct Case {
    uint8_t status;
    double code;
    bool ready;
  };
  const Case cases[] = {
      {0x90, 0, true},    // not busy, selected
      {0x18, 1, false},   // selected, I/O error
      {0xC8, 2, false},   // not busy, acknowledge, I/O error
      {0x38, 3, false},   // out of paper, selected, I/O error
      {0x30, 4, false},   // out of paper, selected
      {0x91, -1, false},  // ready but timed out
      {0x92, -1, false},  // bits 1 and 2 carry no meaning, yet the byte must match whole
      {0x10, -1, false}, {0x80, -1, false}, {0x00, -1, false}, {0xFF, -1, false}, {0xD0, -1, false},
  };
  for (const Case& c : cases) {
    Session s(with_lpt1(c.status));
    const rt::Value code = s.call(extlib::PRNSTATUS);
    EXPECT_EQ(code.number, c.code) << std::hex << int{c.status};
    EXPECT_EQ(code.decimals, 0);
    EXPECT_EQ(s.call(extlib::ISPRINTER).logical, c.ready) << std::hex << int{c.status};
  }
}

TEST(PrinterTest, ThePortArgumentPicksThePrinterTheBiosGetsItLessOne) {
  pc::Profile p;
  p.printer_status = {0x90, 0x18, 0x30};
  Session s(p);
  pc::Trace& trace = s.trace();
  EXPECT_EQ(s.call(extlib::PRNSTATUS, {num(2)}).number, 1);
  EXPECT_EQ(s.call(extlib::PRNSTATUS, {num(3)}).number, 4);
  EXPECT_EQ(s.call(extlib::PRNSTATUS, {num(1)}).number, 0);
  EXPECT_EQ(s.call(extlib::ISPRINTER, {num(2.7)}).logical, false) << "2.7 reads as 2";
  EXPECT_EQ(s.call(extlib::ISPRINTER).logical, true) << "no argument: LPT1";
  const uint16_t expected_dx[] = {1, 2, 0, 1, 0};
  ASSERT_EQ(trace.count(0x17, 0x02), std::size(expected_dx));
  for (size_t i = 0; i < std::size(expected_dx); ++i)
    EXPECT_EQ(trace.events()[i].before.dx, expected_dx[i]) << i;
}

TEST(PrinterTest, APortOutsideOneToThreeFailsWithoutABiosCall) {
  const std::vector<rt::Argument> ports[] = {{num(0)}, {num(4)},    {num(-1)},
                                             {nil()},  {text("1")}, {num(32771)}};
  // 32771 reads as -32765 through the 16 bits of arg_int.
  for (const std::vector<rt::Argument>& args : ports) {
    Session s;
    pc::Trace& trace = s.trace();
    EXPECT_EQ(s.call(extlib::ISPRINTER, args).logical, false) << rt::format_value(args[0].value);
    EXPECT_EQ(s.call(extlib::PRNSTATUS, args).number, -1) << rt::format_value(args[0].value);
    EXPECT_EQ(trace.count(0x17), 0u) << rt::format_value(args[0].value);
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "extlib/sysinfo/sysinfo.hpp"
#include "tests/support/session.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using support::nil;
using support::num;
using support::Session;
using support::TempDir;
using support::text;

TEST(ComPortTest, PresentWhenCountedListedAndGivenAnAddress) {
  struct Case {
    uint8_t installed;  // equipment word bits 9-11
    int16_t port;
    uint16_t present;
  };
  const Case cases[] = {
      {2, 1, 255}, {2, 2, 255}, {2, 3, 0},   {0, 1, 0}, {1, 0, 0},
      {1, -1, 0},  {4, 4, 255}, {7, 4, 255}, {7, 5, 0}, {7, 7, 0},  // the data area lists four ports only
  };
  for (const Case& c : cases) {
    pc::Profile p;
    p.serial_ports = c.installed;
    Session s(p);
    EXPECT_EQ(extlib::com_port_present(s.lib(), c.port), c.present)
        << int{c.installed} << " ports, port " << c.port;
  }
}

TEST(ComPortTest, ReadsTheEquipmentWordAndTheDataAreaAsTheyAreNow) {
  Session s;  // two ports
  pc::Trace& trace = s.trace();
  EXPECT_EQ(extlib::com_port_present(s.lib(), 2), 255);
  EXPECT_EQ(trace.count(0x11), 1u);
  s.memory().write16({0x40, 0x02}, 0);  // COM2's base address
  EXPECT_EQ(extlib::com_port_present(s.lib(), 2), 0);
  s.memory().write16({0x40, 0x02}, 0x02F8);
  s.memory().write16({0x40, 0x10}, static_cast<uint16_t>(s.memory().read16({0x40, 0x10}) & ~0x0E00));
  EXPECT_EQ(extlib::com_port_present(s.lib(), 1), 0) << "the equipment word counts no port";
}

struct ComFixture {
  TempDir dir;
  pc::Profile profile;
  ComFixture() {
    profile.serial_ports = 2;
    profile.com_files[0] = dir.file("com1");
    profile.com_files[1] = dir.file("com2");
  }
};

TEST(ComOutTest, SendsEveryByteOfTheTextInOrderZerosIncluded) {
  ComFixture f;
  Session s(f.profile);
  pc::Trace& trace = s.trace();
  const std::string message("AT\0Z\xE9", 5);
  EXPECT_EQ(s.call(extlib::COMOUT, {text(message)}).logical, true);
  EXPECT_EQ(f.dir.read("com1"), message);
  EXPECT_EQ(trace.count(0x14, 0x01), 5u);
  for (const pc::TraceEvent& e : trace.events()) {
    if (e.vector == 0x14) {
      EXPECT_EQ(e.before.dx, 0) << "COM1 is port 0 to the BIOS";
    }
  }
  EXPECT_EQ(s.call(extlib::COMOUT, {text("OK"), num(2)}).logical, true);
  EXPECT_EQ(f.dir.read("com2"), "OK");
  EXPECT_EQ(f.dir.read("com1"), message);
}

TEST(ComOutTest, ATimeOutStopsTheTextAfterTheBytesBeforeIt) {
  ComFixture f;
  f.profile.com_timeout[0] = 3;
  Session s(f.profile);
  pc::Trace& trace = s.trace();
  EXPECT_EQ(s.call(extlib::COMOUT, {text("ABCDE")}).logical, false);
  EXPECT_EQ(f.dir.read("com1"), "AB");
  EXPECT_EQ(trace.count(0x14), 3u) << "nothing is tried after the byte that timed out";
}

TEST(ComOutTest, OnlyBit7OfTheLineStatusCounts) {
  for (const uint8_t status : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0x1E}}) {
    Session s;
    int sent = 0;
    s.machine().set_vector(0x14, s.machine().add_rom_service([&sent, status](pc::Regs& r) {
      ++sent;
      r.set_ah(status);
    }));
    EXPECT_EQ(s.call(extlib::COMOUT, {text("XYZ")}).logical, true) << int{status};
    EXPECT_EQ(sent, 3);
  }
  Session s;
  s.machine().set_vector(0x14, s.machine().add_rom_service([](pc::Regs& r) { r.set_ah(0x80); }));
  EXPECT_EQ(s.call(extlib::COMOUT, {text("XYZ")}).logical, false);
}

TEST(ComOutTest, AnAbsentPortFailsWithoutASerialCall) {
  ComFixture f;
  f.profile.serial_ports = 1;
  const std::vector<rt::Argument> calls[] = {
      {text("HI"), num(2)}, {text("HI"), num(0)},    {text("HI"), num(5)},
      {text("HI"), nil()},  {text("HI"), text("1")},  // a non-numeric port reads as 0
  };
  for (const std::vector<rt::Argument>& args : calls) {
    Session s(f.profile);
    pc::Trace& trace = s.trace();
    EXPECT_EQ(s.call(extlib::COMOUT, args).logical, false) << rt::format_value(args[1].value);
    EXPECT_EQ(trace.count(0x14), 0u) << rt::format_value(args[1].value);
    EXPECT_EQ(trace.count(0x11), 1u);
  }
  EXPECT_EQ(f.dir.read("com2"), "");
}

TEST(ComOutTest, NothingToSendIsNotASuccess) {
  const std::vector<rt::Argument> calls[] = {{text("")}, {num(65)}, {nil()}, {}};
  for (const std::vector<rt::Argument>& args : calls) {
    ComFixture f;
    Session s(f.profile);
    pc::Trace& trace = s.trace();
    EXPECT_EQ(s.call(extlib::COMOUT, args).logical, false) << args.size();
    EXPECT_EQ(trace.count(0x14), 0u);
    EXPECT_EQ(f.dir.read("com1"), "");
  }
}

}  // namespace

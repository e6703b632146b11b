#include <gtest/gtest.h>

#include <string>

#include "extlib/library.hpp"
#include "extlib/sysinfo/sysinfo.hpp"
#include "pc/memory_map.hpp"
#include "tests/support/session.hpp"

namespace {

using support::Session;

pc::Profile with_pages(uint16_t pages) {
  pc::Profile p;
  p.ems_pages = pages;
  return p;
}

// A driver of the test's own in a segment of its own: the name it carries at offset 0Ah and what it
// answers to function 42h.
struct ScriptedEms {
  static constexpr uint16_t kSegment = pc::memory_map::kEmsDriverSegment;  // free: no modelled driver
  std::string name = "EMMXXXX0";
  uint8_t status = 0x00;
  uint16_t total = 0;
  uint16_t free = 0;
  int calls = 0;

  void install(pc::Machine& m) {
    m.memory().store({kSegment, 0x000A}, name);
    m.memory().write8({kSegment, 0x0012}, 'Z');  // the name has no terminator
    const pc::FarPtr entry{kSegment, 0x0040};
    m.add_service(entry, [this](pc::Regs& r) {
      ++calls;
      if (r.ah() != 0x42) return;
      r.set_ah(status);
      r.dx = total;
      r.bx = free;
    });
    m.set_vector(0x67, entry);
  }
};

TEST(EmsTest, TheModelledDriverIsFoundAndReportsItsMemory) {
  const std::pair<uint16_t, double> cases[] = {
      {128, 2048},
      {2048, 32768},  // beyond 16 bits as kilobytes
      {65535, 1048560},
  };
  for (const auto& [pages, kb] : cases) {
    Session s(with_pages(pages));
    EXPECT_EQ(s.call(extlib::ISEMS).logical, true) << pages;
    const rt::Value v = s.call(extlib::EXPMEM);
    EXPECT_EQ(v.number, kb) << pages;
    EXPECT_EQ(v.decimals, 0);
    EXPECT_EQ(extlib::ems_get_status(s.lib()), -2) << "the complement of present = 1";
  }
}

TEST(EmsTest, ExpmemTakesTheTotalFromDxAndIgnoresTheFreePages) {
  Session s;
  ScriptedEms ems;
  ems.total = 10;
  ems.free = 3;
  ems.install(s.machine());
  EXPECT_EQ(s.call(extlib::EXPMEM).number, 160);
  EXPECT_EQ(ems.calls, 1);
}

TEST(EmsTest, ExpmemWithAFailingDriverPostsZero) {
  for (const uint8_t status : {uint8_t{0x80}, uint8_t{0x81}, uint8_t{0x84}}) {
    Session s;
    ScriptedEms ems;
    ems.status = status;
    ems.total = 0x1234;  // not defined after a failure
    ems.install(s.machine());
    EXPECT_EQ(s.call(extlib::EXPMEM).number, 0) << int{status};
    EXPECT_EQ(s.call(extlib::ISEMS).logical, true) << "the driver is there all the same";
  }
}

TEST(EmsTest, TheNameMustMatchInAllEightBytes) {
  for (const char* name : {"EMMXXXX1", "emmxxxx0", "XMMXXXX0", "EMMXXXX"}) {
    Session s;
    ScriptedEms ems;
    ems.name = name;
    ems.total = 8;
    ems.install(s.machine());
    EXPECT_EQ(s.call(extlib::ISEMS).logical, false) << name;
    EXPECT_EQ(extlib::ems_get_status(s.lib()), -1) << name;
  }
}

TEST(EmsTest, WithoutADriverTheFirstProbeIsTheLast) {
  Session s(with_pages(0));
  pc::Trace& trace = s.trace();
  EXPECT_EQ(s.call(extlib::ISEMS).logical, false);
  EXPECT_EQ(trace.count(0x21, 0x35), 1u);
  EXPECT_EQ(extlib::ems_get_status(s.lib()), -1);

  // A driver that turns up later goes unnoticed: neither function asks DOS for the vector again, and
  // EXPMEM makes no driver call.
  ScriptedEms ems;
  ems.total = 4;
  ems.install(s.machine());
  trace.clear();
  EXPECT_EQ(s.call(extlib::ISEMS).logical, false);
  EXPECT_EQ(s.call(extlib::EXPMEM).number, 0);
  EXPECT_EQ(trace.count(0x21, 0x35), 0u);
  EXPECT_EQ(trace.count(0x67), 0u);
  EXPECT_EQ(ems.calls, 0);
  extlib::ems_set_status(s.lib(), 0x8000);
  extlib::ems_present(s.lib());
  EXPECT_EQ(extlib::ems_get_status(s.lib()), -1) << "each call rewrites the status, probe or not";
}

TEST(EmsTest, WhileADriverIsThereEveryCallProbesAgain) {
  Session s(with_pages(64));
  pc::Trace& trace = s.trace();
  s.call(extlib::ISEMS);
  s.call(extlib::EXPMEM);
  s.call(extlib::ISEMS);
  EXPECT_EQ(trace.count(0x21, 0x35), 3u);
  EXPECT_EQ(trace.count(0x67, 0x42), 1u);
  for (const pc::TraceEvent& e : trace.events()) {
    if (e.vector == 0x21) {
      EXPECT_EQ(e.before.al(), 0x67) << "the vector asked for";
    }
  }
  // A driver that goes away is noticed by the next probe, and then for good.
  s.machine().set_vector(0x67, pc::kNullPtr);
  EXPECT_EQ(s.call(extlib::ISEMS).logical, false);
  EXPECT_EQ(s.lib().ems.present, 0);
}

TEST(EmsTest, SetStatusStoresTheDriversStatusByteSignExtended) {
  const std::pair<uint16_t, int16_t> cases[] = {
      {0x0000, 0}, {0x00FF, 0}, {0x8000, -128}, {0x8412, -124}, {0x7F00, 127}, {0xFF00, -1},
  };
  Session s;
  for (const auto& [word, stored] : cases) {
    EXPECT_EQ(extlib::ems_set_status(s.lib(), word), stored) << std::hex << word;
    EXPECT_EQ(extlib::ems_get_status(s.lib()), stored) << std::hex << word;
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extlib/search/search.hpp"
#include "tests/extlib/search/search_fixture.hpp"
#include "tests/support/session.hpp"

namespace {

using support::num;
using support::Session;
using support::text;

struct Call {
  const char* what;
  support::Callable fn;
  std::vector<rt::Argument> args;
};

TEST(DtaTest, TheCallersAreaIsInForceAfterEveryCallAndNeverWritten) {
  const Call calls[] = {
      {"found", extlib::FINDFIRST, {text("*.TXT")}},
      {"next", extlib::FINDNEXT, {}},
      {"end", extlib::FINDNEXT, {}},
      {"after the end", extlib::FINDNEXT, {}},
      {"invalid drive", extlib::FINDFIRST, {text("Q:*.*")}},
      {"next after a refusal", extlib::FINDNEXT, {}},
      {"no path", extlib::FINDFIRST, {text("NODIR\\*.*")}},
      {"no match", extlib::FINDFIRST, {text("*.XYZ")}},
      {"count", extlib::FILECOUNT, {text("*.*"), num(0x96)}},
      {"count, refused", extlib::FILECOUNT, {text("Q:*.* NODIR\\*.*")}},
      {"count, empty", extlib::FILECOUNT, {text("")}},
  };
  // The area a program starts with, and one of its own.
  for (const bool own_area : {false, true}) {
    Session s;
    for (const char* name : {"A.TXT", "B.TXT"})
      s.c_dir().write(name, "x");
    pc::FarPtr area = search_test::current_dta(s);
    if (own_area) {
      area = s.runtime().host_alloc(64);
      search_test::set_dta(s, area);
    }
    for (uint16_t i = 0; i < 64; ++i)
      s.memory().write8(area + i, static_cast<uint8_t>(0xA5 ^ i));
    const std::vector<uint8_t> contents = s.memory().bytes_at(area, 64);
    for (const Call& c : calls) {
      SCOPED_TRACE(std::string(c.what) + (own_area ? " (own area)" : ""));
      s.call(c.fn, c.args);
      EXPECT_EQ(search_test::current_dta(s), area);
      EXPECT_EQ(s.memory().bytes_at(area, 64), contents);
      EXPECT_EQ(s.lib().search.count_dta_active, 0);
    }
  }
}

// The function numbers of INT 21h in the order called, and the DS:DX of every 1Ah.
struct DosCalls {
  std::vector<int> functions;
  std::vector<pc::FarPtr> set_dta;
};

DosCalls dos_calls(const pc::Trace& trace) {
  DosCalls calls;
  for (const pc::TraceEvent& e : trace.events()) {
    if (e.vector != search_test::kDos) continue;
    calls.functions.push_back(e.before.ah());
    if (e.before.ah() == 0x1A) calls.set_dta.push_back({e.before.ds, e.before.dx});
  }
  return calls;
}

TEST(DtaTest, EachStepSwitchesToItsOwnAreaAndBack) {
  const struct {
    const char* what;
    support::Callable fn;
    std::vector<rt::Argument> args;
    std::vector<int> functions;
    bool count_area;
  } cases[] = {
      {"found at once", extlib::FINDFIRST, {text("B.TXT")}, {0x2F, 0x1A, 0x4E, 0x1A}, false},
      {"read-only passed over", extlib::FINDFIRST, {text("*.TXT")}, {0x2F, 0x1A, 0x4E, 0x4F, 0x1A}, false},
      // The failure is recorded (version, extended error) while the own area is still in force.
      {"refused", extlib::FINDFIRST, {text("Q:*.*")}, {0x2F, 0x1A, 0x4E, 0x30, 0x59, 0x1A}, false},
      {"count", extlib::FILECOUNT, {text("*.TXT")}, {0x2F, 0x1A, 0x4E, 0x4F, 0x4F, 0x1A}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.c_dir().write("A.TXT", "x");
    s.c_dir().write("B.TXT", "x");
    search_test::set_attributes(s, "A.TXT", 0x21);  // found by DOS, refused by the filter
    const pc::FarPtr caller = search_test::current_dta(s);
    pc::Trace& trace = s.trace();
    s.call(c.fn, c.args);
    const DosCalls calls = dos_calls(trace);
    EXPECT_EQ(calls.functions, c.functions);
    const pc::FarPtr own = c.count_area ? s.lib().search.count_dta : s.lib().search.search_dta;
    EXPECT_EQ(calls.set_dta, (std::vector<pc::FarPtr>{own, caller}));
  }
}

TEST(DtaTest, ThePrivateAreaIsTakenAndGivenBackOnce) {
  Session s;
  auto& lib = s.lib();
  const pc::FarPtr caller = search_test::current_dta(s);
  EXPECT_EQ(extlib::dta_private(lib), lib.search.count_dta);
  EXPECT_EQ(extlib::dta_private(lib), lib.search.count_dta);
  EXPECT_EQ(search_test::current_dta(s), lib.search.count_dta);
  EXPECT_EQ(lib.search.count_saved_dta, caller) << "the second call did not save the private area";
  extlib::dta_private_release(lib);
  EXPECT_EQ(search_test::current_dta(s), caller);
  pc::Trace& trace = s.trace();
  extlib::dta_private_release(lib);
  EXPECT_EQ(trace.count(search_test::kDos), 0u) << "nothing to give back";
}

}  // namespace

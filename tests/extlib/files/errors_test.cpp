#include <gtest/gtest.h>

#include <string>

#include "tests/extlib/files/files_session.hpp"

namespace {

using files_test::FilesByVersion;
using support::num;
using support::ref;
using support::text;

// A DOS whose every file call fails with access denied (5) and whose extended error then tells more:
// sharing violation (20h). From DOS 3 on each routine records the extended code; under DOS 2, which has
// no extended error, DOS's own. Each function gives its failure value.
TEST_P(FilesByVersion, EveryRoutineRecordsTheExtendedCodeFromDos3On) {
  rt::Value buffer = rt::Value::of_text("abc");
  struct Case {
    const char* what;
    support::Callable fn;
    std::vector<rt::Argument> args;
    const char* posted;
  };
  const Case cases[] = {
      {"FOPEN", extlib::FOPEN, {text("F.DAT")}, "-1"},
      {"FCREATE", extlib::FCREATE, {text("F.DAT")}, "-1"},
      {"FCLOSE", extlib::FCLOSE, {num(5)}, ".F."},
      {"FREAD", extlib::FREAD, {num(5), ref(buffer), num(3)}, "0"},
      {"FWRITE", extlib::FWRITE, {num(5), text("abc")}, "0"},
      {"FSEEK", extlib::FSEEK, {num(5), num(1)}, "-1"},
      {"FERASE", extlib::FERASE, {text("F.DAT")}, ".F."},
      {"FRENAME", extlib::FRENAME, {text("F.DAT"), text("G.DAT")}, ".F."},
      {"FSETATTR", extlib::FSETATTR, {text("F.DAT"), num(1)}, ".F."},
      {"FPROTECT", extlib::FPROTECT, {text("F.DAT")}, ".F."},
      {"FUNPROTECT", extlib::FUNPROTECT, {text("F.DAT")}, ".F."},
  };
  const bool dos3 = GetParam().major >= 3;
  int failures = 0;
  s.spy([&](pc::Regs& r) {
    if (r.ah() == 0x59 && dos3) {
      r.ax = 0x0020;
      r.bx = 0x0A02;  // class "locked", action "delay and retry"
      r.cx = 0x0200;  // locus "block device"
      return true;
    }
    if (r.ah() < 0x3C || r.ah() > 0x56) return false;
    ++failures;
    r.cf = true;
    r.ax = 0x0005;
    return true;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    failures = 0;
    EXPECT_EQ(rt::format_value(s.call(c.fn, c.args, c.what)), c.posted);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(s.ferror(), dos3 ? 32 : 5);
    EXPECT_EQ(s.lib().dos_error.error_class, dos3 ? 10 : 0);
  }
  EXPECT_EQ(buffer.text, "abc");
}

// The retry hook is given DOS's own code for the failed call, not the extended one recorded.
TEST_P(FilesByVersion, TheRetryHookSeesDosOwnCode) {
  s.spy([&](pc::Regs& r) {
    if (r.ah() == 0x59 && GetParam().major >= 3) {
      r.ax = 0x0020;
      r.bx = 0;
      r.cx = 0;
      return true;
    }
    if (r.ah() != 0x3D) return false;
    r.cf = true;
    r.ax = 0x0005;
    return true;
  });
  std::vector<uint16_t> codes;
  extlib::dos_set_error_hook(s.lib(), [&](uint16_t, uint16_t code, pc::FarPtr) {
    codes.push_back(code);
    return static_cast<uint16_t>(codes.size() < 2 ? 1 : 0);
  });
  EXPECT_EQ(s.open("F.DAT"), -1);
  EXPECT_EQ(codes, (std::vector<uint16_t>{5, 5}));
  EXPECT_EQ(s.ferror(), GetParam().major >= 3 ? 32 : 5);
}

}  // namespace

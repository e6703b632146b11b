#include <gtest/gtest.h>

#include "extlib/doserr/dos_error.hpp"
#include "extlib/library.hpp"
#include "tests/support/session.hpp"

namespace {

using support::Session;

// A DOS that answers only the version query and the extended error, with what the test gives it, and
// counts the calls of each.
struct ScriptedDos {
  uint8_t major = 5;
  uint16_t extended_ax = 0;
  uint16_t extended_bx = 0;
  uint16_t extended_cx = 0;
  int version_calls = 0;
  int extended_calls = 0;
  uint16_t extended_bx_in = 0xFFFF;

  void install(pc::Machine& m) {
    m.set_vector(0x21, m.add_rom_service([this](pc::Regs& r) {
      if (r.ah() == 0x30) {
        ++version_calls;
        r.ax = major;
      } else if (r.ah() == 0x59) {
        ++extended_calls;
        extended_bx_in = r.bx;
        r.ax = extended_ax;
        r.bx = extended_bx;
        r.cx = extended_cx;
      }
    }));
  }
};

TEST(DosErrorTest, FromDos3OnTheExtendedErrorReplacesTheCode) {
  Session s;
  ScriptedDos dos;
  dos.major = 3;
  dos.extended_ax = 0x0002;
  dos.extended_bx = 0xFF03;  // class FFh (to show the byte is widened without sign), action 03h
  dos.extended_cx = 0x0200;  // locus 02h
  dos.install(s.machine());
  EXPECT_EQ(extlib::dos_record_error(s.lib(), 0x0005), 0x0002);
  EXPECT_EQ(extlib::dos_last_error(s.lib()), 2);
  EXPECT_EQ(extlib::dos_last_error_class(s.lib()), 255);
  EXPECT_EQ(extlib::dos_last_error_action(s.lib()), 3);
  EXPECT_EQ(extlib::dos_last_error_locus(s.lib()), 2);
  EXPECT_EQ(dos.extended_bx_in, 0);
  dos.extended_ax = 0x0012;
  extlib::dos_record_error(s.lib(), 0x0012);
  EXPECT_EQ(dos.version_calls, 1) << "the version is asked once and then kept";
  EXPECT_EQ(dos.extended_calls, 2);
}

TEST(DosErrorTest, UnderDos2TheCodeStandsAndTheExtendedFieldsStayAlone) {
  Session s;
  ScriptedDos dos;
  dos.major = 2;
  dos.extended_ax = 0x0099;
  dos.install(s.machine());
  s.lib().dos_error.error_class = 7;  // as an earlier DOS 3 failure might have left it
  EXPECT_EQ(extlib::dos_record_error(s.lib(), 0x0003), 3);
  EXPECT_EQ(extlib::dos_last_error(s.lib()), 3);
  EXPECT_EQ(extlib::dos_last_error_class(s.lib()), 7);
  EXPECT_EQ(extlib::dos_last_error_action(s.lib()), 0);
  EXPECT_EQ(extlib::dos_last_error_locus(s.lib()), 0);
  EXPECT_EQ(dos.extended_calls, 0);
}

TEST(DosErrorTest, ReportWithoutAHookRecordsAndGivesUp) {
  Session s;
  ScriptedDos dos;
  dos.extended_ax = 0x0020;
  dos.install(s.machine());
  EXPECT_EQ(extlib::dos_report_error(s.lib(), extlib::kRetryOpen, 0x0005, pc::FarPtr{0x1234, 0x10}), 0);
  EXPECT_EQ(extlib::dos_last_error(s.lib()), 0x20);
}

TEST(DosErrorTest, ReportAsksTheHookWithDosOwnCode) {
  Session s;
  ScriptedDos dos;
  dos.extended_ax = 0x0020;  // the extended code differs from the call's own
  dos.install(s.machine());
  uint16_t seen_kind = 9, seen_code = 0;
  pc::FarPtr seen_name;
  auto previous = extlib::dos_set_error_hook(s.lib(), [&](uint16_t kind, uint16_t code, pc::FarPtr name) {
    seen_kind = kind;
    seen_code = code;
    seen_name = name;
    EXPECT_EQ(extlib::dos_last_error(s.lib()), 0x20) << "the failure is recorded before the hook runs";
    return uint16_t{7};
  });
  EXPECT_FALSE(previous);
  EXPECT_TRUE(extlib::dos_get_error_hook(s.lib()));
  EXPECT_EQ(extlib::dos_report_error(s.lib(), extlib::kRetryCreate, 0x0005, pc::FarPtr{0x1234, 0x10}), 7);
  EXPECT_EQ(seen_kind, extlib::kRetryCreate);
  EXPECT_EQ(seen_code, 5);
  EXPECT_EQ(seen_name, (pc::FarPtr{0x1234, 0x10}));
  EXPECT_TRUE(extlib::dos_set_error_hook(s.lib(), nullptr));
  EXPECT_FALSE(extlib::dos_get_error_hook(s.lib()));
}

TEST(DosErrorTest, SettingsStoreByTheirRules) {
  using Setter = int16_t (*)(extlib::Library&, int16_t);
  struct Step {
    Setter set;
    int16_t n;
    int16_t returned;  // the value before
    int16_t after;
  };
  Session s;
  auto& lib = s.lib();
  // Reads a setting without changing it: -1 is never stored by the first two, -2 never by the others.
  auto value = [&](Setter set) {
    return set(lib, set == extlib::lib_setting_1 || set == extlib::lib_setting_2 ? int16_t{-1} : int16_t{-2});
  };
  const Step steps[] = {
      {extlib::lib_setting_1, -5, 10, 10},        {extlib::lib_setting_1, 0, 10, 0},
      {extlib::lib_setting_2, 0, 255, 1},         {extlib::lib_setting_2, 5000, 1, 2048},
      {extlib::lib_setting_2, -1, 2048, 2048},    {extlib::lib_setting_2, 300, 2048, 300},
      {extlib::lib_setting_3, -1, 27, -1},        {extlib::lib_setting_3, -2, -1, -1},
      {extlib::lib_setting_4, -32768, 1, -32768}, {extlib::lib_setting_4, -2, -32768, -32768},
  };
  int i = 0;
  for (const Step& st : steps) {
    EXPECT_EQ(st.set(lib, st.n), st.returned) << "step " << i;
    EXPECT_EQ(value(st.set), st.after) << "step " << i;
    ++i;
  }
}

TEST(DosErrorTest, FerrorPostsTheLastCode) {
  Session s;
  s.lib().dos_error.last_code = 0x0012;
  const rt::Value v = s.call(extlib::FERROR);
  EXPECT_EQ(rt::format_value(v), "18");
}

}  // namespace

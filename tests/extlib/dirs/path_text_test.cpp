#include <gtest/gtest.h>

#include <string>

#include "extlib/dirs/dirs.hpp"
#include "extlib/library.hpp"
#include "tests/extlib/dirs/dirs_fixture.hpp"

namespace {

using dirs_test::DosRecorder;
using dirs_test::last_error;
using dirs_test::place;
using dirs_test::TwoDrives;
using support::Session;

TEST(SkipBlanksTest, PassesSpacesAndTabsInAnyMix) {
  const struct {
    const char* text;
    uint16_t skipped;
  } cases[] = {
      {"", 0}, {"X", 0}, {" \t \tX Y", 4}, {"\t\t", 2}, {"   ", 3}, {"\xFF", 0}, {"\n X", 0}, {"\x0B", 0},
  };
  Session s;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const pc::FarPtr t = place(s, c.text);
    EXPECT_EQ(extlib::skip_blanks(s.lib(), t), t + c.skipped);
  }
}

TEST(PathDriveNumberTest, TheFirstCharacterAfterSpacesNamesTheDrive) {
  // Drive E is current, so that the current drive differs from every letter below.
  const struct {
    const char* text;
    uint16_t drive;
    size_t dos_calls;  // function 19h, only when the text names no drive
  } cases[] = {
      {"A", 1, 0},    {"a", 1, 0},      {"Z", 26, 0},   {"z:\\", 26, 0}, {"  d:\\WORK", 4, 0},
      {"DATA", 4, 0}, {"c\tx", 3, 0},   {"", 5, 1},     {"   ", 5, 1},   {"\tC:", 5, 1},
      {"1:", 5, 1},   {"\\DATA", 5, 1}, {".", 5, 1},    {"@", 5, 1},     {"[", 5, 1},
      {"`", 5, 1},    {"{", 5, 1},      {"\x80", 5, 1}, {"\xE1", 5, 1},  {"\xC1", 5, 1},
  };
  pc::Profile p;
  p.current_drive = 'E';
  Session s(p);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const pc::FarPtr t = place(s, c.text);
    s.trace().clear();
    EXPECT_EQ(extlib::path_drive_number(s.lib(), t), c.drive);
    EXPECT_EQ(s.trace().count(0x21), c.dos_calls);
    EXPECT_EQ(s.trace().count(0x21, 0x19), c.dos_calls);
  }
}

TEST(DosPathCallTest, DosSeesThePathFromItsFirstNonSpaceToTheFirstSpace) {
  const struct {
    const char* text;
    const char* seen;
    uint16_t result;
    uint16_t code;
  } cases[] = {
      {"DATA", "DATA", 1, 0},
      {"   DATA\\2024  and more", "DATA\\2024", 1, 0},
      {"DATA 2024", "DATA", 1, 0},
      {"\tDATA", "\tDATA", 0, 3},          // a tab is part of the path, and DOS refuses it in a name
      {"DATA\t2024", "DATA\t2024", 0, 3},  // nor does a tab end it
      {" \\ ", "\\", 1, 0},
      {"", "", 0, 3},
      {"    ", "", 0, 3},
      {"Q:\\", "Q:\\", 0, 15},
  };
  TwoDrives drives;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Session s(drives.profile());
    DosRecorder dos(s);
    const std::string original = std::string(c.text) + '\0' + "tail";
    const pc::FarPtr t = place(s, original);
    s.lib().dos_error.last_code = 99;
    EXPECT_EQ(extlib::dos_path_call(s.lib(), t, extlib::kDosChangeDirectory), c.result);
    EXPECT_EQ(last_error(s), c.code);
    ASSERT_FALSE(dos.calls().empty());
    EXPECT_EQ(dos.calls()[0].ah, 0x3B);
    EXPECT_EQ(dos.paths(), (std::vector<std::string>{c.seen}));
    EXPECT_EQ(s.memory().cstring(t, static_cast<uint32_t>(original.size())), c.text)
        << "the character at the cut is written back";
    EXPECT_EQ(s.memory().cstring(t + static_cast<uint16_t>(original.size() - 4)), "tail")
        << "nothing behind the terminator is touched";
  }
}

TEST(DosPathCallTest, TheFunctionGivenIsTheOneCalled) {
  TwoDrives drives;
  Session s(drives.profile());
  DosRecorder dos(s);
  EXPECT_EQ(extlib::dos_path_call(s.lib(), place(s, " NEW X"), extlib::kDosMakeDirectory), 1);
  EXPECT_EQ(dos.functions(), "39");
  EXPECT_EQ(dos.paths(), (std::vector<std::string>{"NEW"}));
  EXPECT_TRUE(drives.c.exists("NEW"));
}

}  // namespace

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extlib/doserr/dos_error.hpp"
#include "extlib/search/search.hpp"
#include "tests/extlib/search/search_fixture.hpp"
#include "tests/support/session.hpp"

namespace {

using search_test::file_count;
using search_test::ScriptedDos;
using support::num;
using support::Session;
using support::text;

TEST(FileCountTest, OneSpecificationByHowDosEndsTheSearch) {
  using D = ScriptedDos;
  const struct {
    const char* what;
    std::vector<D::Answer> answers;
    int16_t attribute;
    int32_t count;
    uint16_t last_code;
  } cases[] = {
      {"no match", {D::fail(0x12)}, 0, 0, 0},
      {"refused", {D::fail(0x03)}, 0, -1, 3},
      {"low byte FFh at the start", {D::fail(0x01FF)}, 0, 0, 0},
      {"two, then the end", {D::entry("A"), D::entry("B"), D::fail(0x12)}, 0, 2, 0},
      {"two, then low byte FFh", {D::entry("A"), D::entry("B"), D::fail(0x02FF)}, 0, 2, 0},
      {"two, then a failure", {D::entry("A"), D::entry("B"), D::fail(0x05)}, 0, -1, 5},
      {"filtered", {D::entry("A", 0x21), D::entry("B", 0x20), D::entry("C", 0x22), D::fail(0x12)}, 0, 1, 0},
      {"dots counted",
       {D::entry(".", 0x10), D::entry("..", 0x10), D::entry("S", 0x10), D::fail(0x12)},
       0x10,
       3,
       0},
      {"dots left out",
       {D::entry(".", 0x10), D::entry("..", 0x10), D::entry("...", 0x10), D::entry(".A", 0x10),
        D::fail(0x12)},
       0x110,
       2,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    ScriptedDos dos;
    dos.install(s.machine());
    dos.answers = c.answers;
    s.lib().dos_error.last_code = 99;
    EXPECT_EQ(extlib::file_count_one(s.lib(), search_test::place_text(s, "X"), c.attribute), c.count);
    EXPECT_EQ(s.lib().dos_error.last_code, c.last_code);
    EXPECT_EQ(dos.next, c.answers.size()) << "every answer was asked for, and no more";
  }
}

TEST(FileCountTest, TheSumPassesOverFailedSpecificationsAndTheLastOneDecidesTheCode) {
  using D = ScriptedDos;
  Session s;
  ScriptedDos dos;
  dos.install(s.machine());
  dos.answers = {
      D::entry("A"), D::entry("B"), D::fail(0x12),  // 2
      D::entry("C"), D::fail(0x05),                 // broken off: its entry is dropped
      D::entry("D"), D::fail(0x12),                 // 1
  };
  EXPECT_EQ(file_count(s, {text("ONE TWO THREE")}), 3);
  EXPECT_EQ(static_cast<int>(s.call(extlib::FERROR).number), 0);
  EXPECT_EQ(dos.specifications, (std::vector<std::string>{"ONE", "TWO", "THREE"}));
  dos.answers = {D::entry("A"), D::fail(0x12), D::entry("C"), D::fail(0x05)};
  dos.next = 0;
  EXPECT_EQ(file_count(s, {text("ONE TWO")}), 1);
  EXPECT_EQ(static_cast<int>(s.call(extlib::FERROR).number), 5);
}

TEST(FileCountTest, CountsBeyondSixteenBits) {
  Session s;
  constexpr int kFiles = 33000;
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = s.c_dir().file("F" + std::to_string(i) + ".DAT");
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0) << path;
    ::close(fd);
  }
  EXPECT_EQ(file_count(s, {text("*.DAT")}), kFiles);
  EXPECT_EQ(file_count(s, {text("*.DAT F1*.*")}), kFiles + 11111);
}

}  // namespace

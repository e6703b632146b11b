#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "extlib/search/search.hpp"
#include "tests/extlib/search/search_fixture.hpp"
#include "tests/support/session.hpp"

namespace {

using support::num;
using support::Session;
using support::text;

TEST(SearchFilterTest, AcceptsByTheAttributeWord) {
  const struct {
    uint16_t word;
    uint8_t entry;
    bool accepted;
  } cases[] = {
      // Bit 80h takes every entry.
      {0x80, 0x1F, true},
      {0x80, 0x00, true},
      {0x96, 0x08, true},
      // Any of bits 0-6: the entry must share one of them.
      {0x01, 0x21, true},
      {0x01, 0x20, false},
      {0x20, 0x20, true},
      {0x20, 0x01, false},
      {0x10, 0x10, true},
      {0x10, 0x20, false},
      {0x06, 0x04, true},
      {0x40, 0x40, true},
      {0x110, 0x10, true},
      // None: plain entries only; the archive bit is no obstacle, nor is the device bit.
      {0x00, 0x00, true},
      {0x00, 0x20, true},
      {0x00, 0x40, true},
      {0x00, 0x01, false},
      {0x00, 0x02, false},
      {0x00, 0x04, false},
      {0x00, 0x08, false},
      {0x00, 0x10, false},
      // A higher bit alone reads as none.
      {0x100, 0x20, true},
      {0x100, 0x10, false},
      {0x4000, 0x21, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(extlib::search_accepts(c.word, c.entry), c.accepted)
        << std::hex << "word " << c.word << " entry " << int{c.entry};
  }
}

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// What DOS returns for the search attribute, then the filter, over one entry of each kind.
TEST(SearchFilterTest, EnumerationAndCountOverEveryKindOfEntry) {
  const struct {
    int16_t attribute;
    std::vector<std::string> names;  // sorted
    int count;
  } cases[] = {
      {0x00, {"NOARC.TXT", "PLAIN.TXT"}, 2},  // DOS returns RO.TXT too; the filter passes it over
      {0x01, {"RO.TXT"}, 1},
      {0x02, {"HID.TXT"}, 1},
      {0x06, {"HID.TXT", "SYS.TXT"}, 2},
      {0x20, {"PLAIN.TXT", "RO.TXT"}, 2},
      {0x10, {".", "..", "SUBDIR"}, 3},
      {0x12, {".", "..", "HID.TXT", "SUBDIR"}, 4},
      {0x110, {".", "..", "SUBDIR"}, 1},  // only the count leaves "." and ".." out
      {0x80, {"NOARC.TXT", "PLAIN.TXT", "RO.TXT"}, 3},
      {0x96, {".", "..", "HID.TXT", "NOARC.TXT", "PLAIN.TXT", "RO.TXT", "SUBDIR", "SYS.TXT"}, 8},
      {0x196, {".", "..", "HID.TXT", "NOARC.TXT", "PLAIN.TXT", "RO.TXT", "SUBDIR", "SYS.TXT"}, 6},
      {0x100, {"NOARC.TXT", "PLAIN.TXT"}, 2},  // a higher bit alone: the rule of attribute 0
      {-1, {"NOARC.TXT", "PLAIN.TXT"}, 2},     // negative: 0, not FFFFh with its bit 80h
      {-32768, {"NOARC.TXT", "PLAIN.TXT"}, 2},
  };
  Session s;
  search_test::make_kinds_folder(s);
  for (const auto& c : cases) {
    SCOPED_TRACE("attribute " + std::to_string(c.attribute));
    EXPECT_EQ(sorted(search_test::enumerate(s, {text("D\\*.*"), num(c.attribute)})), c.names);
    EXPECT_EQ(search_test::file_count(s, {text("D\\*.*"), num(c.attribute)}), c.count);
  }
}

TEST(SearchFilterTest, WithoutASecondArgumentTheAttributeIsZero) {
  Session s;
  search_test::make_kinds_folder(s);
  EXPECT_EQ(sorted(search_test::enumerate(s, {text("D\\*.*")})),
            (std::vector<std::string>{"NOARC.TXT", "PLAIN.TXT"}));
  EXPECT_EQ(search_test::file_count(s, {text("D\\*.*")}), 2);
  // A passed NIL, or a text, is a passed argument that reads as 0.
  EXPECT_EQ(search_test::file_count(s, {text("D\\*.*"), support::nil()}), 2);
  EXPECT_EQ(search_test::file_count(s, {text("D\\*.*"), text("16")}), 2);
}

TEST(SearchFilterTest, DosReceivesTheLowSevenBitsAsItsSearchAttribute) {
  const struct {
    int16_t attribute;
    uint16_t cx;
  } cases[] = {{0x00, 0x00}, {0x96, 0x16}, {0x110, 0x10}, {0xFF, 0x7F}, {0x100, 0x00}, {-1, 0x00}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attribute);
    Session s;
    pc::Trace& trace = s.trace();
    s.call(extlib::FINDFIRST, {text("*.*"), num(c.attribute)});
    s.call(extlib::FILECOUNT, {text("*.*"), num(c.attribute)});
    std::vector<uint16_t> seen;
    for (const pc::TraceEvent& e : trace.events()) {
      if (e.vector == search_test::kDos && e.before.ah() == 0x4E) seen.push_back(e.before.cx);
    }
    EXPECT_EQ(seen, (std::vector<uint16_t>{c.cx, c.cx}));
  }
}

}  // namespace

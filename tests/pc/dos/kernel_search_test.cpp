#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>

#include "pc/dos/search_records.hpp"
#include "tests/pc/dos/dos_machine.hpp"

namespace {

using dostest::DosMachine;
using dostest::err;
using dostest::ok;
using dostest::Version;

using Names = std::vector<std::string>;

class DosSearchTest : public ::testing::TestWithParam<Version> {
 protected:
  void SetUp() override {
    for (const char* f :
         {"A.TXT", "B.TXT", "AB.TXT", "README", "ALPHA.DOC", "HIDDEN.SYS", "SYSTEM.DAT", "RO.TXT"})
      m.c.write(f, "x");
    kept("HIDDEN.SYS", "0x02");
    kept("SYSTEM.DAT", "0x04");
    ::chmod(m.c.file("RO.TXT").c_str(), 0444);
    m.c.mkdir("SUBDIR");
    m.c.write("SUBDIR/INNER.TXT", "inner");
    m.c.write("longfilename.text", "invisible to DOS");
  }
  void kept(const std::string& name, const char* value) { m.keep_attributes(name, value); }
  bool dos2() const { return GetParam().major == 2; }

  pc::Regs find_first(const std::string& pattern, uint16_t attributes) {
    return m.find_first(pattern, attributes);
  }
  pc::Regs find_next() { return m.find_next(); }
  pc::FarPtr dta() { return m.dta(); }
  void set_dta(pc::FarPtr p) { m.set_dta(p); }
  std::string found_name() { return m.memory().cstring(dta() + 0x1E, 13); }
  // Every name a search yields, in order; the search must end in "no more files".
  Names all(const std::string& pattern, uint16_t attributes) {
    Names out;
    pc::Regs r = find_first(pattern, attributes);
    while (!r.cf) {
      out.push_back(found_name());
      r = find_next();
    }
    EXPECT_EQ(r.ax, 0x12) << pattern;
    return out;
  }

  DosMachine m{GetParam(), [](pc::Profile& p) { p.drives['C'].label = "Tarvo Data"; }};
};

TEST_P(DosSearchTest, PatternsAndAttributes) {
  struct Case {
    const char* pattern;
    uint16_t attributes;
    Names want;
  };
  const Names plain = {"A.TXT", "AB.TXT", "ALPHA.DOC", "B.TXT", "README", "RO.TXT"};
  const Case cases[] = {
      {"*.*", 0x00, plain},
      {"*.*", 0x01, plain},  // read-only entries are always found
      {"*.*", 0x20, plain},
      {"*.*", 0x02, {"A.TXT", "AB.TXT", "ALPHA.DOC", "B.TXT", "HIDDEN.SYS", "README", "RO.TXT"}},
      {"*.*", 0x04, {"A.TXT", "AB.TXT", "ALPHA.DOC", "B.TXT", "README", "RO.TXT", "SYSTEM.DAT"}},
      {"*.*", 0x10, {"A.TXT", "AB.TXT", "ALPHA.DOC", "B.TXT", "README", "RO.TXT", "SUBDIR"}},
      {"*.*",
       0x16,
       {"A.TXT", "AB.TXT", "ALPHA.DOC", "B.TXT", "HIDDEN.SYS", "README", "RO.TXT", "SUBDIR", "SYSTEM.DAT"}},
      {"*.*", 0x18, {"TARVO DA.TA", "A.TXT", "AB.TXT", "ALPHA.DOC", "B.TXT", "README", "RO.TXT", "SUBDIR"}},
      {"*", 0x00, {"README"}},  // no extension given: names without one
      {"?.TXT", 0x00, {"A.TXT", "B.TXT"}},
      {"A*.*", 0x00, {"A.TXT", "AB.TXT", "ALPHA.DOC"}},
      {"a*.t?t", 0x00, {"A.TXT", "AB.TXT"}},
      {"README", 0x00, {"README"}},
      {"readme.", 0x00, {"README"}},
      {"\\SUBDIR\\*.*", 0x00, {"INNER.TXT"}},
      {"SUBDIR\\*.*", 0x10, {".", "..", "INNER.TXT"}},
      {"SUBDIR\\..", 0x10, {".."}},
      {"\\*.*",
       0x10,
       {"A.TXT", "AB.TXT", "ALPHA.DOC", "B.TXT", "README", "RO.TXT", "SUBDIR"}},  // no "." in the root
      {"LONGFI*.*", 0x16, {}},
      {"SUBDIR", 0x00, {}},
      {"SUBDIR", 0x10, {"SUBDIR"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(all(c.pattern, c.attributes), c.want) << c.pattern << " " << c.attributes;
  // 08h alone: from DOS 3.0 on the label only; DOS 2 also returns the plain files.
  Names label_only = {"TARVO DA.TA"};
  if (dos2()) label_only.insert(label_only.end(), plain.begin(), plain.end());
  EXPECT_EQ(all("*.*", 0x08), label_only);
  EXPECT_EQ(all("SUBDIR\\*.*", 0x08), dos2() ? Names{"INNER.TXT"} : Names{});  // no label outside the root
}

TEST_P(DosSearchTest, FailuresAndTheEnd) {
  struct Case {
    const char* pattern;
    uint16_t code;
  };
  const Case cases[] = {{"NOPE.*", 0x12},     {"NODIR\\*.*", 0x03}, {"Q:\\*.*", 0x0F}, {"1:*.*", 0x0F},
                        {"A.TXT\\*.*", 0x03}, {"*\\*.*", 0x03},     {"a|b.*", 0x02},   {"", 0x03}};
  for (const Case& c : cases) {
    const pc::Regs r = find_first(c.pattern, 0x16);
    EXPECT_TRUE(r.cf) << c.pattern;
    EXPECT_EQ(r.ax, c.code) << c.pattern;
  }
  ASSERT_FALSE(find_first("?.TXT", 0).cf);
  ASSERT_FALSE(find_next().cf);
  for (int i = 0; i < 3; ++i) {
    const pc::Regs r = find_next();
    EXPECT_TRUE(r.cf);
    EXPECT_EQ(r.ax, 0x12);
  }
}

TEST_P(DosSearchTest, AnAreaNoFindFirstFilledFindsNothing) {
  const pc::FarPtr area = m.buffer(64);
  set_dta(area);
  pc::Regs r = find_next();  // zero bytes
  EXPECT_TRUE(r.cf);
  EXPECT_EQ(r.ax, 0x12);
  std::srand(7);
  for (int round = 0; round < 50; ++round) {
    for (uint16_t i = 0; i < 43; ++i)
      m.memory().write8(area + i, static_cast<uint8_t>(std::rand()));
    r = find_next();
    EXPECT_TRUE(r.cf);
    EXPECT_EQ(r.ax, 0x12);
  }
  // A filled area with one byte of its state changed is refused too.
  ASSERT_FALSE(find_first("*.*", 0).cf);
  for (const uint16_t offset :
       std::initializer_list<uint16_t>{0x00, 0x01, 0x0C, 0x0D, 0x0F, 0x10, 0x11, 0x14}) {
    const pc::FarPtr copy = m.buffer(64);
    for (uint16_t i = 0; i < 43; ++i)
      m.memory().write8(copy + i, m.memory().read8(area + i));
    m.memory().write8(copy + offset, static_cast<uint8_t>(m.memory().read8(copy + offset) ^ 0x01));
    set_dta(copy);
    r = find_next();
    EXPECT_TRUE(r.cf) << offset;
    EXPECT_EQ(r.ax, 0x12) << offset;
  }
}

TEST_P(DosSearchTest, ACopyOfTheAreaContinuesByItself) {
  const pc::FarPtr first = m.buffer(64);
  const pc::FarPtr second = m.buffer(64);
  set_dta(first);
  ASSERT_FALSE(find_first("*.*", 0).cf);
  EXPECT_EQ(found_name(), "A.TXT");
  // The state is the first 21 bytes alone: the copy carries nothing else.
  for (uint16_t i = 0; i < 21; ++i)
    m.memory().write8(second + i, m.memory().read8(first + i));
  Names rest_first;
  while (!find_next().cf)
    rest_first.push_back(found_name());
  set_dta(second);
  Names rest_second;
  while (!find_next().cf)
    rest_second.push_back(found_name());
  EXPECT_EQ(rest_first, (Names{"AB.TXT", "ALPHA.DOC", "B.TXT", "README", "RO.TXT"}));
  EXPECT_EQ(rest_second, rest_first);
}

TEST_P(DosSearchTest, AnotherSearchInBetweenChangesNothing) {
  const pc::FarPtr outer = m.buffer(64);
  const pc::FarPtr inner = m.buffer(64);
  set_dta(outer);
  ASSERT_FALSE(find_first("*.*", 0).cf);
  ASSERT_FALSE(find_next().cf);
  set_dta(inner);
  EXPECT_EQ(all("*.*", 0x16).size(), 9u);
  EXPECT_EQ(all("SUBDIR\\*.*", 0x10).size(), 3u);
  set_dta(outer);
  Names rest;
  while (!find_next().cf)
    rest.push_back(found_name());
  EXPECT_EQ(rest, (Names{"ALPHA.DOC", "B.TXT", "README", "RO.TXT"}));
}

TEST_P(DosSearchTest, ChangesThroughDosDuringASearch) {
  ASSERT_FALSE(find_first("*.*", 0).cf);  // A.TXT
  ASSERT_FALSE(find_next().cf);           // AB.TXT
  ASSERT_EQ(m.remove("B.TXT"), ok(0x4100));
  ASSERT_EQ(m.create("AAA.TXT"), ok(5));                 // sorts before what was found: comes at the end
  ASSERT_EQ(m.rename("README", "ZREADME"), ok(0x5600));  // keeps its place
  Names rest;
  while (!find_next().cf)
    rest.push_back(found_name());
  EXPECT_EQ(rest, (Names{"ALPHA.DOC", "ZREADME", "RO.TXT", "AAA.TXT"}));
  // A file removed on the host meanwhile is passed over.
  ASSERT_FALSE(find_first("*.*", 0).cf);
  std::remove(m.c.file("AB.TXT").c_str());
  ASSERT_FALSE(find_next().cf);
  EXPECT_EQ(found_name(), "ALPHA.DOC");
}

TEST_P(DosSearchTest, EntryFields) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  m.c.write("SIZE.DAT", std::string(70000, 'z'));
  const timespec times[2] = {{0, 0}, {1709214358, 0}};  // 2024-02-29 13:45:58 UTC
  ASSERT_EQ(::utimensat(AT_FDCWD, m.c.file("SIZE.DAT").c_str(), times, 0), 0);
  ASSERT_FALSE(find_first("size.dat", 0).cf);
  const pc::FarPtr a = dta();
  EXPECT_EQ(a, (pc::FarPtr{0x0800, 0x0080}));  // PSP:80h at start
  EXPECT_EQ(m.memory().read8(a + 0x15), 0x20);
  EXPECT_EQ(m.memory().read16(a + 0x16), 0x6DBD);
  EXPECT_EQ(m.memory().read16(a + 0x18), 0x585D);
  EXPECT_EQ(m.memory().read16(a + 0x1A), 70000 & 0xFFFF);
  EXPECT_EQ(m.memory().read16(a + 0x1C), 70000 >> 16);
  EXPECT_EQ(m.memory().cstring(a + 0x1E, 13), "SIZE.DAT");
  EXPECT_EQ(m.memory().read8(a + 0x1E + 8), 0);
  ASSERT_FALSE(find_first("RO.TXT", 0).cf);
  EXPECT_EQ(m.memory().read8(a + 0x15), 0x21);
  ASSERT_FALSE(find_first("SUBDIR", 0x10).cf);
  EXPECT_EQ(m.memory().read8(a + 0x15), 0x10);
  EXPECT_EQ(m.memory().read16(a + 0x1A), 0);
  ASSERT_FALSE(find_first("*.*", 0x08).cf);
  EXPECT_EQ(m.memory().read8(a + 0x15), 0x08);
}

TEST_P(DosSearchTest, DevicesAreFoundByName) {
  for (const char* pattern : {"NUL", "nul.txt", "SUBDIR\\CON", "PRN.X"}) {
    const pc::Regs r = find_first(pattern, 0);
    ASSERT_FALSE(r.cf) << pattern;
    EXPECT_EQ(m.memory().read8(dta() + 0x15), dos2() ? 0x00 : 0x40) << pattern;
    EXPECT_EQ(m.memory().read16(dta() + 0x1A), 0) << pattern;
    const pc::Regs next = find_next();
    EXPECT_TRUE(next.cf) << pattern;
    EXPECT_EQ(next.ax, 0x12) << pattern;
  }
  ASSERT_FALSE(find_first("nul.txt", 0).cf);
  EXPECT_EQ(found_name(), "NUL");
  EXPECT_EQ(find_first("NODIR\\NUL", 0).ax, 0x03);
}

TEST_P(DosSearchTest, TransferAreaAddress) {
  EXPECT_EQ(dta(), (pc::FarPtr{0x0800, 0x0080}));
  set_dta({0x1234, 0xFFF0});  // near the end of its segment: the entry wraps within it
  EXPECT_EQ(dta(), (pc::FarPtr{0x1234, 0xFFF0}));
  ASSERT_FALSE(find_first("README", 0).cf);
  EXPECT_EQ(m.memory().cstring({0x1234, 0x000E}, 13), "README");
}

TEST_P(DosSearchTest, ThousandsOfFilesEachOnce) {
  support::TempDir big;
  for (int i = 0; i < 3000; ++i)
    big.write("F" + std::to_string(i) + ".DAT", "");
  DosMachine m2(GetParam(), [&](pc::Profile& p) { p.drives['C'].host_dir = big.path(); });
  const pc::FarPtr p = m2.text("*.DAT");
  pc::Regs r;
  r.ax = 0x4E00;
  r.ds = p.seg;
  r.dx = p.off;
  std::set<std::string> seen;
  std::string last;
  for (r = m2.int21(r); !r.cf; r = m2.int21(r)) {
    const std::string name = m2.memory().cstring({0x0800, 0x009E}, 13);
    EXPECT_TRUE(seen.insert(name).second) << name;
    EXPECT_LT(last, name);
    last = name;
    r = {};
    r.ax = 0x4F00;
  }
  EXPECT_EQ(r.ax, 0x12);
  EXPECT_EQ(seen.size(), 3000u);
}

INSTANTIATE_TEST_SUITE_P(Versions, DosSearchTest, ::testing::Values(Version{2, 11}, Version{5, 0}),
                         [](const auto& p) { return dostest::version_name(p.param); });

TEST(DosSearchRuleTest, AttributeRule) {
  struct Case {
    uint8_t search, entry;
    bool dos3, dos2;
  };
  const Case cases[] = {
      {0x00, 0x00, true, true},   {0x00, 0x20, true, true},   {0x00, 0x01, true, true},
      {0x00, 0x02, false, false}, {0x00, 0x04, false, false}, {0x00, 0x10, false, false},
      {0x00, 0x08, false, false}, {0x02, 0x02, true, true},   {0x02, 0x06, false, false},
      {0x06, 0x06, true, true},   {0x10, 0x10, true, true},   {0x10, 0x12, false, false},
      {0x16, 0x16, true, true},   {0x16, 0x08, false, false}, {0x08, 0x08, true, true},
      {0x08, 0x20, false, true},  {0x08, 0x10, false, false}, {0x09, 0x00, false, true},
      {0x28, 0x00, false, true},  {0x18, 0x10, true, true},   {0x18, 0x08, true, true},
      {0x01, 0x02, false, false}, {0x20, 0x20, true, true},   {0x3F, 0x3F & ~0x08, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::dos::search_admits(c.search, c.entry, false), c.dos3)
        << std::hex << int(c.search) << " " << int(c.entry);
    EXPECT_EQ(pc::dos::search_admits(c.search, c.entry, true), c.dos2)
        << std::hex << int(c.search) << " " << int(c.entry);
  }
}

}  // namespace

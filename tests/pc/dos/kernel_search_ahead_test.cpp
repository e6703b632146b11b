// Searches over folders large enough that entries are read ahead in several batches: what they report must
// be what reading each entry at its find next would give.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "tests/pc/dos/dos_machine.hpp"

namespace {

using dostest::DosMachine;
using dostest::ok;

using Names = std::vector<std::string>;
namespace fs = std::filesystem;

// What a search reports of one entry: "NAME attribute size", the attribute in hex.
std::string entry_text(pc::Memory& mem, pc::FarPtr area) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s %02X %u", mem.cstring(area + 0x1E, 13).c_str(), mem.read8(area + 0x15),
                static_cast<unsigned>(mem.read16(area + 0x1A) | (mem.read16(area + 0x1C) << 16)));
  return buf;
}

class DosSearchAheadTest : public ::testing::Test {
 protected:
  void kept(const std::string& name, const char* value) { m.keep_attributes(name, value); }
  pc::Regs find_first(const std::string& pattern, uint16_t attributes) {
    return m.find_first(pattern, attributes);
  }
  pc::Regs find_next() { return m.find_next(); }
  void set_dta(pc::FarPtr p) { m.set_dta(p); }
  std::string found(pc::FarPtr at) { return entry_text(m.memory(), at); }
  // Every entry a search yields from its find first on, in order.
  Names all(pc::FarPtr at, const std::string& pattern, uint16_t attributes) {
    set_dta(at);
    Names out;
    for (pc::Regs r = find_first(pattern, attributes); !r.cf; r = find_next())
      out.push_back(found(at));
    return out;
  }
  Names rest(pc::FarPtr at) {
    set_dta(at);
    Names out;
    while (!find_next().cf)
      out.push_back(found(at));
    return out;
  }
  void plain_files(int n) {
    char name[16];
    for (int i = 0; i < n; ++i) {
      std::snprintf(name, sizeof name, "F%03d.DAT", i);
      m.c.write(name, "");
    }
  }

  DosMachine m;
  const pc::FarPtr area = m.buffer(64);
};

// The entries that are not plain "Fnnn.DAT" files, and how many plain ones were seen.
struct Split {
  Names special;
  int plain = 0;
};
Split split(const Names& entries) {
  static const std::regex plain_entry("F[0-9]{3}\\.DAT 20 0");
  Split s;
  for (const std::string& e : entries) {
    if (std::regex_match(e, plain_entry)) {
      ++s.plain;
    } else {
      s.special.push_back(e);
    }
  }
  return s;
}

// Hidden, system and read-only files, links and subfolders, before, among and after 150 plain files, so
// that they fall into different batches.
TEST_F(DosSearchAheadTest, EveryKindOfEntryAcrossBatches) {
  plain_files(150);
  for (const char* f : {"AHID.SYS", "ASYS.DAT", "ARO.TXT", "F040H.DAT", "F100S.DAT", "ZRO.TXT"})
    m.c.write(f, "abc");
  kept("AHID.SYS", "0x02");
  kept("ASYS.DAT", "0x24");
  kept("F040H.DAT", "0x02");
  kept("F100S.DAT", "0x04");
  ASSERT_EQ(::chmod(m.c.file("ARO.TXT").c_str(), 0444), 0);
  ASSERT_EQ(::chmod(m.c.file("ZRO.TXT").c_str(), 0444), 0);
  for (const char* d : {"ADIR", "AHIDDIR", "BHIDDIR", "F120D"})
    m.c.mkdir(d);
  kept("AHIDDIR", "0x02");
  kept("BHIDDIR", "0x02");
  kept("F120D", "0x06");
  fs::create_symlink("AHID.SYS", m.c.file("ZLINK.TXT"));
  fs::create_symlink("ADIR", m.c.file("ZLINKD"));
  fs::create_symlink("../../etc/passwd", m.c.file("ZOUT.TXT"));
  fs::create_symlink("NOWHERE", m.c.file("ZDANGLE.TXT"));
  ASSERT_EQ(::mkfifo(m.c.file("ZPIPE").c_str(), 0644), 0);

  struct Case {
    uint16_t attributes;
    Names special;
  };
  const Case cases[] = {
      {0x00, {"ARO.TXT 21 3", "ZRO.TXT 21 3"}},
      {0x02, {"AHID.SYS 02 3", "ARO.TXT 21 3", "F040H.DAT 02 3", "ZLINK.TXT 02 3", "ZRO.TXT 21 3"}},
      {0x04, {"ARO.TXT 21 3", "ASYS.DAT 24 3", "F100S.DAT 04 3", "ZRO.TXT 21 3"}},
      {0x10, {"ADIR 10 0", "ARO.TXT 21 3", "ZLINKD 10 0", "ZRO.TXT 21 3"}},
      {0x12,
       {"ADIR 10 0", "AHID.SYS 02 3", "AHIDDIR 12 0", "ARO.TXT 21 3", "BHIDDIR 12 0", "F040H.DAT 02 3",
        "ZLINK.TXT 02 3", "ZLINKD 10 0", "ZRO.TXT 21 3"}},
      {0x16,
       {"ADIR 10 0", "AHID.SYS 02 3", "AHIDDIR 12 0", "ARO.TXT 21 3", "ASYS.DAT 24 3", "BHIDDIR 12 0",
        "F040H.DAT 02 3", "F100S.DAT 04 3", "F120D 16 0", "ZLINK.TXT 02 3", "ZLINKD 10 0", "ZRO.TXT 21 3"}},
  };
  for (const Case& c : cases) {
    // Twice: the second search reads afresh what the first one read ahead.
    for (int round = 0; round < 2; ++round) {
      const Split got = split(all(area, "*.*", c.attributes));
      EXPECT_EQ(got.special, c.special) << std::hex << c.attributes;
      EXPECT_EQ(got.plain, 150) << std::hex << c.attributes;
    }
  }
}

// Another search begun in the middle of one reads ahead for itself; the first one must not take from that
// batch what it lacks, such as the attributes of a directory that the other search cannot find.
TEST_F(DosSearchAheadTest, SearchesInterleaved) {
  plain_files(40);
  for (const char* f : {"AHID.SYS", "ASYS.DAT", "ARO.TXT"})
    m.c.write(f, "abc");
  kept("AHID.SYS", "0x02");
  kept("ASYS.DAT", "0x24");
  ASSERT_EQ(::chmod(m.c.file("ARO.TXT").c_str(), 0444), 0);
  for (const char* d : {"ADIR", "AHIDDIR", "BHIDDIR"})
    m.c.mkdir(d);
  kept("AHIDDIR", "0x02");
  kept("BHIDDIR", "0x02");
  const pc::FarPtr other = m.buffer(64);

  set_dta(area);
  Names first;
  ASSERT_FALSE(find_first("*.*", 0x12).cf);
  first.push_back(found(area));
  while (first.size() < 4) {
    ASSERT_FALSE(find_next().cf);
    first.push_back(found(area));
  }
  EXPECT_EQ(first, (Names{"ADIR 10 0", "AHID.SYS 02 3", "AHIDDIR 12 0", "ARO.TXT 21 3"}));
  set_dta(other);
  ASSERT_FALSE(find_first("*.*", 0x00).cf);
  EXPECT_EQ(found(other), "ARO.TXT 21 3");
  Names first_rest;
  Names other_rest;
  for (bool more_first = true, more_other = true; more_first || more_other;) {
    if (more_first) {
      set_dta(area);
      more_first = !find_next().cf;
      if (more_first) first_rest.push_back(found(area));
    }
    if (more_other) {
      set_dta(other);
      more_other = !find_next().cf;
      if (more_other) other_rest.push_back(found(other));
    }
  }
  const Split a = split(first_rest);
  const Split b = split(other_rest);
  EXPECT_EQ(a.special, (Names{"BHIDDIR 12 0"}));
  EXPECT_EQ(a.plain, 40);
  EXPECT_EQ(b.special, Names{});
  EXPECT_EQ(b.plain, 40);
}

// Changed on the host during a search, whether its entry was read ahead already or not: a removed or
// renamed entry is passed over, a changed one shows what it holds at its find next; early in the search
// as far into it.
TEST_F(DosSearchAheadTest, ChangesOnTheHostAfterTheBatch) {
  plain_files(100);
  auto change = [&](int first) {
    char name[4][16];
    for (int k = 0; k < 4; ++k)
      std::snprintf(name[k], sizeof name[k], "F%03d.DAT", first + k);
    ASSERT_EQ(std::remove(m.c.file(name[0]).c_str()), 0);
    m.c.write(name[1], std::string(static_cast<size_t>(first % 10 + 1), 'x'));
    kept(name[2], "0x02");
    fs::rename(m.c.file(name[3]), m.c.file(std::string(name[3]) + ".OLD"));
  };
  set_dta(area);
  ASSERT_FALSE(find_first("*.*", 0).cf);
  EXPECT_EQ(found(area), "F000.DAT 20 0");
  change(1);
  ASSERT_EQ(::chmod(m.c.file("F005.DAT").c_str(), 0444), 0);
  Names seen;
  while (seen.size() < 36) {
    ASSERT_FALSE(find_next().cf);
    seen.push_back(found(area));
  }
  EXPECT_EQ(seen.back(), "F039.DAT 20 0");
  change(60);
  ASSERT_EQ(std::remove(m.c.file("F099.DAT").c_str()), 0);  // one that no batch has read yet
  const Names later = rest(area);
  seen.insert(seen.end(), later.begin(), later.end());
  const Split got = split(seen);
  EXPECT_EQ(got.special, (Names{"F002.DAT 20 2", "F005.DAT 21 0", "F061.DAT 20 1"}));
  EXPECT_EQ(got.plain, 100 - 1 - 7 - 3);
  for (const char* gone :
       {"F001.DAT", "F003.DAT", "F004.DAT", "F060.DAT", "F062.DAT", "F063.DAT", "F099.DAT"}) {
    for (const std::string& e : seen)
      EXPECT_NE(e.substr(0, e.find(' ')), gone);
  }
}

// A copy of the transfer area continues over entries that the first area has already been given: they are
// read again, as the host has them now.
TEST_F(DosSearchAheadTest, ACopyOfTheAreaSeesTheHostAsItIsNow) {
  plain_files(3);
  const pc::FarPtr copy = m.buffer(64);
  set_dta(area);
  ASSERT_FALSE(find_first("*.*", 0).cf);
  for (uint16_t i = 0; i < 21; ++i)
    m.memory().write8(copy + i, m.memory().read8(area + i));
  EXPECT_EQ(split(rest(area)).plain, 2);
  ASSERT_EQ(std::remove(m.c.file("F001.DAT").c_str()), 0);
  m.c.write("F002.DAT", "xy");
  const Split got = split(rest(copy));
  EXPECT_EQ(got.special, (Names{"F002.DAT 20 2"}));
  EXPECT_EQ(got.plain, 0);
}

// Files made and deleted through DOS while a long search goes on, each while entries are read ahead: the
// new ones come at the end, the deleted ones are passed over.
TEST_F(DosSearchAheadTest, FilesMadeAndDeletedThroughDosMidSearch) {
  plain_files(600);
  set_dta(area);
  ASSERT_FALSE(find_first("*.*", 0).cf);
  Names seen{found(area)};
  char name[16];
  for (int step = 1; step <= 500; ++step) {
    ASSERT_FALSE(find_next().cf) << step;
    seen.push_back(found(area));
    if (step % 50 != 0) continue;
    std::snprintf(name, sizeof name, "N%03d.DAT", step / 50);
    const dostest::Outcome made = m.create(name);
    ASSERT_FALSE(made.cf) << name;
    ASSERT_EQ(m.close(made.ax), ok(0x3E00));
    std::snprintf(name, sizeof name, "F%03d.DAT", 500 + step / 50);
    ASSERT_EQ(m.remove(name), ok(0x4100)) << name;
  }
  const Names later = rest(area);
  seen.insert(seen.end(), later.begin(), later.end());
  const Split got = split(seen);
  EXPECT_EQ(got.special,
            (Names{"N001.DAT 20 0", "N002.DAT 20 0", "N003.DAT 20 0", "N004.DAT 20 0", "N005.DAT 20 0",
                   "N006.DAT 20 0", "N007.DAT 20 0", "N008.DAT 20 0", "N009.DAT 20 0", "N010.DAT 20 0"}));
  EXPECT_EQ(got.plain, 590);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "F505.DAT 20 0"), 0);
}

// Changes through DOS make what was read ahead stale at once.
TEST_F(DosSearchAheadTest, ChangesThroughDosAfterTheBatch) {
  plain_files(60);
  m.c.mkdir("SUB");
  m.c.write("SUB/T.DAT", "");
  // A link's target lies elsewhere: the host reports no change of it in this folder.
  fs::create_symlink("SUB/T.DAT", m.c.file("F000L.DAT"));
  set_dta(area);
  ASSERT_FALSE(find_first("*.*", 0).cf);
  EXPECT_EQ(found(area), "F000.DAT 20 0");
  ASSERT_EQ(m.set_attributes("F010.DAT", 0x02), ok(0x4301));
  const dostest::Outcome handle = m.open("F011.DAT", 2);
  ASSERT_FALSE(handle.cf);
  ASSERT_EQ(m.write(handle.ax, "abcd"), ok(4));
  ASSERT_EQ(m.close(handle.ax), ok(0x3E00));
  ASSERT_EQ(m.remove("F012.DAT"), ok(0x4100));
  ASSERT_EQ(m.rename("F013.DAT", "G013.DAT"), ok(0x5600));  // keeps its place
  const dostest::Outcome target = m.open("SUB\\T.DAT", 2);
  ASSERT_FALSE(target.cf);
  ASSERT_EQ(m.write(target.ax, "123456"), ok(6));
  ASSERT_EQ(m.close(target.ax), ok(0x3E00));
  const Split got = split(rest(area));
  EXPECT_EQ(got.special, (Names{"F000L.DAT 20 6", "F011.DAT 20 4", "G013.DAT 20 0"}));
  EXPECT_EQ(got.plain, 60 - 1 - 4);
}

}  // namespace

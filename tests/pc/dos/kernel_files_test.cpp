#include <sys/stat.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/pc/dos/dos_machine.hpp"

namespace {

using dostest::DosMachine;
using dostest::err;
using dostest::ok;
using dostest::Version;

// The codes are DOS 2's in both versions: these functions never return a code DOS 2 lacks.
class DosFilesTest : public ::testing::TestWithParam<Version> {
 protected:
  void SetUp() override {
    m.c.write("A.TXT", "alpha");
    m.c.write("Mixed.Txt", "mixed case on the host");
    m.c.write("RO.TXT", "protected");
    ::chmod(m.c.file("RO.TXT").c_str(), 0444);
    m.c.mkdir("SUBDIR");
  }
  uint32_t host_size(const std::string& name) {
    return static_cast<uint32_t>(std::filesystem::file_size(m.c.file(name)));
  }

  DosMachine m{GetParam()};
};

TEST_P(DosFilesTest, HandlesStartAtFiveAndTheLowestFreeIsReused) {
  EXPECT_EQ(m.open("A.TXT", 0), ok(5));
  EXPECT_EQ(m.create("NEW.TXT"), ok(6));
  EXPECT_EQ(m.open("a.txt", 2), ok(7));
  EXPECT_EQ(m.close(5), ok(0x3E00));
  EXPECT_EQ(m.open("A.TXT", 0), ok(5));
  EXPECT_EQ(m.close(1), ok(0x3E00));  // a standard handle can be closed, and its entry reused
  EXPECT_EQ(m.open("NUL", 0), ok(1));
}

TEST_P(DosFilesTest, NulOpensUntilTheTableIsFull) {
  for (uint16_t h = 5; h < 20; ++h)
    ASSERT_EQ(m.open("nul", 0), ok(h));
  EXPECT_EQ(m.open("nul", 0), err(0x04));
  EXPECT_EQ(m.create("X.TXT"), err(0x04));
  EXPECT_EQ(m.open("MISSING.TXT", 0), err(0x04));  // the handle is found before the file
  for (uint16_t h = 19; h >= 5; --h)
    ASSERT_EQ(m.close(h), ok(0x3E00));
  int opened = 0;
  while (!m.open("nul", 0).cf)
    ++opened;
  EXPECT_EQ(opened, 15);
}

TEST_P(DosFilesTest, OpenAnswers) {
  struct Case {
    const char* name;
    uint8_t mode;
    dostest::Outcome want;
  };
  const Case cases[] = {
      {"MISSING.TXT", 0, err(0x02)},
      {"NODIR\\A.TXT", 0, err(0x03)},
      {"A.TXT\\X", 0, err(0x03)},  // a file is no directory
      {"Q:\\A.TXT", 0, err(0x0F)},
      {"1:A.TXT", 0, err(0x0F)},
      {"A.TXT", 3, err(0x0C)},  // access codes above 2
      {"A.TXT", 7, err(0x0C)},
      {"A.TXT", 0x52, err(0x0C)},  // sharing mode 5
      {"A.TXT", 0x70, err(0x0C)},
      {"*.TXT", 0, err(0x02)},
      {"A?.TXT", 0, err(0x02)},
      {"A|B.TXT", 0, err(0x02)},
      {"", 0, err(0x03)},
      {"SUBDIR", 0, err(0x05)},
      {"SUBDIR\\", 0, err(0x03)},
      {"RO.TXT", 1, err(0x05)},
      {"RO.TXT", 2, err(0x05)},
      {"RO.TXT", 0, ok(5)},
      {"A.TXT", 0x42, ok(5)},  // deny none, read and write
      {"A.TXT", 0x12, ok(5)},  // deny all
      {"A.TXT", 0x82, ok(5)},  // not inherited
      {"mixed.txt", 0, ok(5)},
      {"c:\\SubDir\\..\\a.txt", 0, ok(5)},
      {"A.TXT ", 0, ok(5)},      // a trailing blank is padding
      {"A.TXTEXTRA", 0, ok(5)},  // the extension is cut to three characters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.open(c.name, c.mode), c.want) << '"' << c.name << "\" mode " << int(c.mode);
    if (!c.want.cf) m.close(c.want.ax);
  }
}

TEST_P(DosFilesTest, CreateAnswers) {
  struct Case {
    const char* name;
    uint16_t attributes;
    dostest::Outcome want;
  };
  const Case cases[] = {
      {"RO.TXT", 0, err(0x05)},   {"NODIR\\X.TXT", 0, err(0x03)},
      {"*.TXT", 0, err(0x03)},    {"A?.TXT", 0, err(0x03)},
      {"A|B.TXT", 0, err(0x03)},  {"SUBDIR", 0, err(0x05)},
      {"X.TXT", 0x10, err(0x05)}, {"X.TXT", 0x08, err(0x05)},
      {"Q:X.TXT", 0, err(0x0F)},  {"", 0, err(0x03)},
      {"NUL", 0, ok(5)},          {"SUBDIR\\new.txt", 0, ok(5)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.create(c.name, c.attributes), c.want) << '"' << c.name << '"';
    if (!c.want.cf) m.close(c.want.ax);
  }
  EXPECT_EQ(m.c.read("RO.TXT"), "protected");
  EXPECT_TRUE(m.c.exists("SUBDIR/NEW.TXT"));  // DOS's upper case on the host
  EXPECT_FALSE(m.c.exists("X.TXT"));
}

TEST_P(DosFilesTest, CreateTruncatesTheHostFileThatDosSees) {
  EXPECT_EQ(m.create("MIXED.TXT"), ok(5));
  EXPECT_EQ(host_size("Mixed.Txt"), 0u);
  EXPECT_FALSE(m.c.exists("MIXED.TXT"));  // no second file beside the host's
  EXPECT_EQ(m.write(5, "new"), ok(3));
  EXPECT_EQ(m.c.read("Mixed.Txt"), "new");  // on the host at once, before any close
}

TEST_P(DosFilesTest, CreateReadOnlyIsWritableThroughItsHandleOnly) {
  EXPECT_EQ(m.create("RO2.TXT", 0x01), ok(5));
  EXPECT_EQ(m.write(5, "abc"), ok(3));
  EXPECT_EQ(m.close(5), ok(0x3E00));
  EXPECT_EQ(m.c.read("RO2.TXT"), "abc");
  EXPECT_EQ(m.open("RO2.TXT", 1), err(0x05));
  EXPECT_EQ(m.open("RO2.TXT", 2), err(0x05));
  EXPECT_EQ(m.create("RO2.TXT"), err(0x05));
  uint16_t attributes = 0;
  EXPECT_EQ(m.get_attributes("RO2.TXT", &attributes).cf, false);
  EXPECT_EQ(attributes, 0x21);
  EXPECT_EQ(m.open("RO2.TXT", 0), ok(5));
}

TEST_P(DosFilesTest, ReadWriteAndSeek) {
  ASSERT_EQ(m.create("DATA.BIN"), ok(5));
  EXPECT_EQ(m.write(5, "hello world"), ok(11));
  uint32_t pos = 99;
  EXPECT_EQ(m.seek(5, 0, 0, &pos), ok(0));
  EXPECT_EQ(pos, 0u);
  std::string got;
  EXPECT_EQ(m.read(5, 5, &got), ok(5));
  EXPECT_EQ(got, "hello");
  EXPECT_EQ(m.read(5, 100, &got), ok(6));  // short at the end of the file, no error
  EXPECT_EQ(got, " world");
  EXPECT_EQ(m.read(5, 100), ok(0));
  EXPECT_EQ(m.seek(5, 2, 0, &pos), ok(11));
  EXPECT_EQ(pos, 11u);
  EXPECT_EQ(m.seek(5, 1, -3, &pos), ok(8));
  EXPECT_EQ(m.read(5, 3, &got), ok(3));
  EXPECT_EQ(got, "rld");
  EXPECT_EQ(m.seek(5, 3, 0), err(0x01));
  EXPECT_EQ(m.seek(5, 0xFF, 0), err(0x01));
  // Before the start: accepted, DX:AX wraps; the next read and write fail.
  EXPECT_EQ(m.seek(5, 1, -100, &pos), ok(0xFFA7));  // 11 - 100
  EXPECT_EQ(pos, 0xFFFFFFA7u);
  EXPECT_EQ(m.read(5, 1), err(0x05));
  EXPECT_EQ(m.write(5, "x"), err(0x05));
  EXPECT_EQ(m.seek(5, 2, -11, &pos), ok(0));
  EXPECT_EQ(m.read(5, 5, &got), ok(5));
  EXPECT_EQ(got, "hello");
  EXPECT_EQ(m.seek(5, 0, 0x12345, &pos), ok(0x2345));  // beyond the end: the next write extends
  EXPECT_EQ(pos, 0x12345u);
  EXPECT_EQ(m.write(5, "!"), ok(1));
  EXPECT_EQ(host_size("DATA.BIN"), 0x12346u);
}

TEST_P(DosFilesTest, WriteOfZeroBytesTruncatesOrExtends) {
  m.c.write("TEN.DAT", "0123456789");
  ASSERT_EQ(m.open("TEN.DAT", 2), ok(5));
  EXPECT_EQ(m.seek(5, 0, 4), ok(4));
  EXPECT_EQ(m.write(5, ""), ok(0));
  EXPECT_EQ(m.c.read("TEN.DAT"), "0123");
  EXPECT_EQ(m.seek(5, 0, 6), ok(6));
  EXPECT_EQ(m.write(5, ""), ok(0));
  EXPECT_EQ(m.c.read("TEN.DAT"), std::string("0123\0\0", 6));
}

TEST_P(DosFilesTest, AccessCodesAndHandlesAreChecked) {
  ASSERT_EQ(m.open("A.TXT", 0), ok(5));
  ASSERT_EQ(m.open("A.TXT", 1), ok(6));
  EXPECT_EQ(m.write(5, "x"), err(0x05));
  EXPECT_EQ(m.read(6, 1), err(0x05));
  EXPECT_EQ(m.c.read("A.TXT"), "alpha");
  for (const uint16_t h : std::initializer_list<uint16_t>{7, 19, 20, 255, 0xFFFF}) {
    EXPECT_EQ(m.read(h, 1), err(0x06)) << h;
    EXPECT_EQ(m.write(h, "x"), err(0x06)) << h;
    EXPECT_EQ(m.seek(h, 0, 0), err(0x06)) << h;
    EXPECT_EQ(m.close(h), err(0x06)) << h;
  }
  EXPECT_EQ(m.close(5), ok(0x3E00));
  EXPECT_EQ(m.close(5), err(0x06));
  EXPECT_EQ(m.read(0, 10), ok(0));  // standard input has nothing waiting
}

TEST_P(DosFilesTest, NulReadsNothingAndTakesEverything) {
  ASSERT_EQ(m.open("SUBDIR\\NUL.DAT", 2), ok(5));
  EXPECT_EQ(m.write(5, "discarded"), ok(9));
  EXPECT_EQ(m.read(5, 10), ok(0));
  EXPECT_FALSE(m.c.exists("SUBDIR/NUL.DAT"));
  for (const char* dev : {"CON", "AUX", "PRN", "CLOCK$", "COM1", "COM4", "LPT1", "LPT3", "lpt2.txt"}) {
    const dostest::Outcome o = m.open(dev, 2);
    EXPECT_FALSE(o.cf) << dev;
    EXPECT_EQ(m.close(o.ax), ok(0x3E00)) << dev;
  }
}

TEST_P(DosFilesTest, DeleteAnswers) {
  struct Case {
    const char* name;
    dostest::Outcome want;
  };
  const Case cases[] = {
      {"MISSING.TXT", err(0x02)}, {"NODIR\\A.TXT", err(0x03)}, {"RO.TXT", err(0x05)},
      {"SUBDIR", err(0x05)},      {"*.TXT", err(0x02)},        {"NUL", err(0x05)},
      {"Q:\\A.TXT", err(0x0F)},   {"mixed.txt", ok(0x4100)},   {"A.TXT", ok(0x4100)},
      {"A.TXT", err(0x02)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m.remove(c.name), c.want) << c.name;
  EXPECT_TRUE(m.c.exists("RO.TXT"));
  EXPECT_FALSE(m.c.exists("A.TXT"));
  EXPECT_FALSE(m.c.exists("Mixed.Txt"));
}

TEST_P(DosFilesTest, RenameAnswers) {
  struct Case {
    const char* from;
    const char* to;
    dostest::Outcome want;
  };
  const Case cases[] = {
      {"MISSING.TXT", "X.TXT", err(0x02)},  {"NODIR\\A.TXT", "X.TXT", err(0x03)},
      {"A.TXT", "NODIR\\X.TXT", err(0x03)}, {"A.TXT", "RO.TXT", err(0x05)},  // the new name exists
      {"A.TXT", "mixed.txt", err(0x05)},    {"RO.TXT", "X.TXT", err(0x05)},
      {"A.TXT", "D:\\X.TXT", err(0x11)},    {"A.TXT", "*.TXT", err(0x03)},
      {"*.TXT", "X.TXT", err(0x03)},        {"A.TXT", "NUL", err(0x05)},
      {"A.TXT", "b.txt", ok(0x5600)},       {"B.TXT", "SUBDIR\\B.TXT", ok(0x5600)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m.rename(c.from, c.to), c.want) << c.from << " -> " << c.to;
  EXPECT_FALSE(m.c.exists("A.TXT"));
  EXPECT_EQ(m.c.read("SUBDIR/B.TXT"), "alpha");
  EXPECT_EQ(m.c.read("RO.TXT"), "protected");
}

TEST_P(DosFilesTest, RenameMovesDirectoriesFromDos3On) {
  m.c.write("SUBDIR/IN.TXT", "in");
  m.c.mkdir("OTHER");
  const bool dos2 = GetParam().major == 2;
  EXPECT_EQ(m.rename("SUBDIR", "OTHER\\MOVED"), dos2 ? err(0x05) : ok(0x5600));
  if (dos2) return;
  EXPECT_EQ(m.c.read("OTHER/MOVED/IN.TXT"), "in");
  EXPECT_EQ(m.rename("OTHER\\MOVED", "OTHER\\MOVED\\INSIDE"), err(0x05));  // into itself
  ASSERT_EQ(m.chdir("OTHER\\MOVED"), ok(0x3B00));
  EXPECT_EQ(m.rename("\\OTHER", "\\RENAMED"), err(0x05));  // holds the current directory
  EXPECT_EQ(m.rename("\\OTHER\\MOVED", "\\ELSEWHERE"), err(0x05));
  EXPECT_TRUE(m.c.exists("OTHER/MOVED/IN.TXT"));
}

TEST_P(DosFilesTest, AttributesReadAndSet) {
  m.c.write("HID.TXT", "");
  ASSERT_EQ(::setxattr(m.c.file("HID.TXT").c_str(), "user.DOSATTRIB", "0x02", 4, 0), 0);
  struct Case {
    const char* name;
    dostest::Outcome want;
    uint16_t attributes;
  };
  const Case reads[] = {
      {"A.TXT", ok(0x4300), 0x20},   // no kept attributes: archive
      {"RO.TXT", ok(0x4300), 0x21},  // read-only is the owner-write bit
      {"HID.TXT", ok(0x4300), 0x02},  {"SUBDIR", ok(0x4300), 0x10}, {"MISSING.TXT", err(0x02), 0},
      {"NODIR\\A.TXT", err(0x03), 0}, {"*.TXT", err(0x02), 0},
  };
  for (const Case& c : reads) {
    uint16_t attributes = 0xEEEE;
    EXPECT_EQ(m.get_attributes(c.name, &attributes), c.want) << c.name;
    if (!c.want.cf) {
      EXPECT_EQ(attributes, c.attributes) << c.name;
    }
  }

  EXPECT_EQ(m.set_attributes("A.TXT", 0x07), ok(0x4301));
  uint16_t attributes = 0;
  m.get_attributes("A.TXT", &attributes);
  EXPECT_EQ(attributes, 0x07);
  struct stat st {};
  ASSERT_EQ(::stat(m.c.file("A.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
  char kept[8] = {};
  ASSERT_EQ(::getxattr(m.c.file("A.TXT").c_str(), "user.DOSATTRIB", kept, sizeof kept), 4);
  EXPECT_STREQ(kept, "0x06");
  EXPECT_EQ(m.open("A.TXT", 2), err(0x05));

  EXPECT_EQ(m.set_attributes("A.TXT", 0x20), ok(0x4301));
  m.get_attributes("A.TXT", &attributes);
  EXPECT_EQ(attributes, 0x20);
  ASSERT_EQ(::stat(m.c.file("A.TXT").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);

  EXPECT_EQ(m.set_attributes("RO.TXT", 0x03), ok(0x4301));  // hidden on a file that stays read-only
  m.get_attributes("RO.TXT", &attributes);
  EXPECT_EQ(attributes, 0x03);

  EXPECT_EQ(m.set_attributes("SUBDIR", 0x02), ok(0x4301));
  m.get_attributes("SUBDIR", &attributes);
  EXPECT_EQ(attributes, 0x12);

  for (const uint16_t bad : std::initializer_list<uint16_t>{0x10, 0x08, 0x12, 0x40, 0x80, 0x100}) {
    EXPECT_EQ(m.set_attributes("HID.TXT", bad), err(0x05)) << bad;
  }
  EXPECT_EQ(m.set_attributes("NODIR\\A.TXT", 0), err(0x03));
  EXPECT_EQ(m.set_attributes("MISSING.TXT", 0), err(0x02));
  pc::Regs r;
  r.ax = 0x4302;
  const pc::Regs out = m.int21(r);
  EXPECT_EQ((dostest::Outcome{out.cf, out.ax}), err(0x01));
}

TEST_P(DosFilesTest, WriteSetsTheArchiveBit) {
  ASSERT_EQ(m.set_attributes("A.TXT", 0x00), ok(0x4301));
  uint16_t attributes = 0xFF;
  m.get_attributes("A.TXT", &attributes);
  EXPECT_EQ(attributes, 0x00);
  ASSERT_EQ(m.open("A.TXT", 2), ok(5));
  EXPECT_EQ(m.read(5, 2), ok(2));
  m.get_attributes("A.TXT", &attributes);
  EXPECT_EQ(attributes, 0x00);  // reading changes nothing
  EXPECT_EQ(m.write(5, "x"), ok(1));
  m.get_attributes("A.TXT", &attributes);
  EXPECT_EQ(attributes, 0x20);
  EXPECT_EQ(m.create("NEW.TXT", 0x06), ok(6));
  m.get_attributes("NEW.TXT", &attributes);
  EXPECT_EQ(attributes, 0x26);
}

INSTANTIATE_TEST_SUITE_P(Versions, DosFilesTest, ::testing::Values(Version{2, 11}, Version{5, 0}),
                         [](const auto& p) { return dostest::version_name(p.param); });

}  // namespace

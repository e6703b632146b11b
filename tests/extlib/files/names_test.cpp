#include <gtest/gtest.h>

#include <string>

#include "tests/extlib/files/files_session.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using files_test::FilesByVersion;
using files_test::FilesSession;
using support::nil;
using support::num;
using support::text;

TEST_P(FilesByVersion, EraseDeletesAFileAndReportsWhyNot) {
  s.c_dir().write("F.DAT", "x");
  EXPECT_TRUE(s.logical(extlib::FERASE, {text("F.DAT")}, "FERASE"));
  EXPECT_EQ(s.ferror(), 0);
  EXPECT_FALSE(s.c_dir().exists("F.DAT"));
  EXPECT_FALSE(s.logical(extlib::FERASE, {text("F.DAT")}, "FERASE"));
  EXPECT_EQ(s.ferror(), 2);
  s.c_dir().write("RO.DAT", "x");
  ASSERT_TRUE(s.set_attributes("RO.DAT", 0x21));
  EXPECT_FALSE(s.logical(extlib::FERASE, {text("RO.DAT")}, "FERASE"));
  EXPECT_EQ(s.ferror(), 5);
  EXPECT_TRUE(s.c_dir().exists("RO.DAT"));
}

TEST_P(FilesByVersion, RenameMovesTheNameAndReportsWhyNot) {
  s.c_dir().write("OLD.DAT", "data");
  s.c_dir().write("TAKEN.DAT", "other");
  s.c_dir().mkdir("SUB");
  EXPECT_TRUE(s.logical(extlib::FRENAME, {text("OLD.DAT"), text("NEW.DAT")}, "FRENAME"));
  EXPECT_EQ(s.ferror(), 0);
  EXPECT_EQ(s.c_dir().read("NEW.DAT"), "data");
  EXPECT_FALSE(s.c_dir().exists("OLD.DAT"));
  EXPECT_TRUE(s.logical(extlib::FRENAME, {text("NEW.DAT"), text("SUB\\MOVED.DAT")}, "FRENAME"));
  EXPECT_EQ(s.c_dir().read("SUB/MOVED.DAT"), "data");

  EXPECT_FALSE(s.logical(extlib::FRENAME, {text("SUB\\MOVED.DAT"), text("TAKEN.DAT")}, "FRENAME"));
  EXPECT_EQ(s.ferror(), 5);
  EXPECT_EQ(s.c_dir().read("TAKEN.DAT"), "other");
  EXPECT_FALSE(s.logical(extlib::FRENAME, {text("OLD.DAT"), text("X.DAT")}, "FRENAME"));
  EXPECT_EQ(s.ferror(), 2);
}

TEST(RenameTest, AcrossDrivesIsNotTheSameDevice) {
  support::TempDir c, d;
  pc::Profile p;
  p.drives['C'].host_dir = c.path();
  p.drives['D'].host_dir = d.path();
  support::Session s(p);
  c.write("F.DAT", "x");
  EXPECT_FALSE(s.call(extlib::FRENAME, {text("C:F.DAT"), text("D:F.DAT")}).logical);
  EXPECT_EQ(s.call(extlib::FERROR).number, 17);
  EXPECT_TRUE(c.exists("F.DAT"));
}

// Every function that takes a file name hands DOS the caller's bytes as they stand, and a name that is
// not text as the empty text: a zero byte, never the null pointer.
TEST(FileNameTest, NamesReachDosAsTheyStand) {
  struct Case {
    const char* what;
    support::Callable fn;
    std::vector<rt::Argument> args;
    uint8_t ah;
    std::vector<std::string> names;  // DS:DX, then ES:DI for a rename
  };
  const std::string odd = " a b.Dat ";
  const Case cases[] = {
      {"FOPEN", extlib::FOPEN, {text(odd)}, 0x3D, {odd}},
      {"FCREATE", extlib::FCREATE, {text(odd)}, 0x3C, {odd}},
      {"FERASE", extlib::FERASE, {text(odd)}, 0x41, {odd}},
      {"FRENAME", extlib::FRENAME, {text(odd), text("x.y")}, 0x56, {odd, "x.y"}},
      {"FSETATTR", extlib::FSETATTR, {text(odd), num(1)}, 0x43, {odd}},
      {"FPROTECT", extlib::FPROTECT, {text(odd)}, 0x43, {odd}},
      {"FUNPROTECT", extlib::FUNPROTECT, {text(odd)}, 0x43, {odd}},
      {"FOPEN of a number", extlib::FOPEN, {num(12)}, 0x3D, {""}},
      {"FOPEN without a name", extlib::FOPEN, {}, 0x3D, {""}},
      {"FCREATE of NIL", extlib::FCREATE, {nil()}, 0x3C, {""}},
      {"FERASE of a number", extlib::FERASE, {num(1)}, 0x41, {""}},
      {"FRENAME of numbers", extlib::FRENAME, {num(1), num(2)}, 0x56, {"", ""}},
      {"FRENAME to NIL", extlib::FRENAME, {text("a"), nil()}, 0x56, {"a", ""}},
      {"FSETATTR of a number", extlib::FSETATTR, {num(1), num(1)}, 0x43, {""}},
      {"FPROTECT of NIL", extlib::FPROTECT, {nil()}, 0x43, {""}},
      {"FUNPROTECT without a name", extlib::FUNPROTECT, {}, 0x43, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FilesSession s;
    std::vector<std::vector<std::string>> seen;
    s.spy([&](pc::Regs& r) {
      if (r.ah() != c.ah) return false;
      EXPECT_FALSE((pc::FarPtr{r.ds, r.dx}).is_null());
      std::vector<std::string> names{s.memory().cstring({r.ds, r.dx})};
      if (c.ah == 0x56) {
        EXPECT_FALSE((pc::FarPtr{r.es, r.di}).is_null());
        names.push_back(s.memory().cstring({r.es, r.di}));
      }
      seen.push_back(names);
      return false;
    });
    s.call(c.fn, c.args, c.what);
    ASSERT_EQ(seen.size(), 1u) << "the first call fails, and there is no second";
    EXPECT_EQ(seen[0], c.names);
    EXPECT_NE(s.ferror(), 0) << "DOS's own failure is recorded";
  }
}

}  // namespace

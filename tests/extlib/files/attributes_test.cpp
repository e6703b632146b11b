#include <gtest/gtest.h>

#include "tests/extlib/files/files_session.hpp"

namespace {

using files_test::FilesByVersion;
using files_test::FilesSession;
using support::logical;
using support::nil;
using support::num;
using support::text;

// From the attributes a file has to those it has afterwards, through the modelled DOS.
TEST(AttributeChangeTest, EachFunctionChangesOnlyItsBits) {
  struct Case {
    const char* what;
    support::Callable fn;
    std::vector<rt::Argument> rest;  // behind the name
    uint16_t before;
    int after;
  };
  const Case cases[] = {
      {"FSETATTR mask 1, flag 0 clears read-only", extlib::FSETATTR, {num(1), num(0)}, 0x27, 0x26},
      {"FSETATTR mask 1, no flag sets read-only", extlib::FSETATTR, {num(1)}, 0x26, 0x27},
      {"FSETATTR mask 6, flag 0", extlib::FSETATTR, {num(6), num(0)}, 0x27, 0x21},
      {"FSETATTR mask 22h, flag 5", extlib::FSETATTR, {num(0x22), num(5)}, 0x00, 0x22},
      {"FSETATTR flag NIL reads as 0", extlib::FSETATTR, {num(1), nil()}, 0x21, 0x20},
      // The flag is fetched as a number like the mask: a logical, even .T., reads as 0 and clears.
      {"FSETATTR flag .T. reads as 0", extlib::FSETATTR, {num(1), logical(true)}, 0x21, 0x20},
      {"FSETATTR mask 0 changes nothing", extlib::FSETATTR, {num(0)}, 0x24, 0x24},
      {"FPROTECT keeps every other bit", extlib::FPROTECT, {}, 0x26, 0x27},
      {"FPROTECT of a read-only file", extlib::FPROTECT, {}, 0x01, 0x01},
      {"FUNPROTECT keeps hidden, system, archive", extlib::FUNPROTECT, {}, 0x27, 0x26},
      {"FUNPROTECT of a normal file", extlib::FUNPROTECT, {}, 0x00, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FilesSession s;
    s.c_dir().write("F.DAT", "x");
    ASSERT_TRUE(s.set_attributes("F.DAT", c.before));
    std::vector<rt::Argument> args{text("F.DAT")};
    args.insert(args.end(), c.rest.begin(), c.rest.end());
    s.lib().dos_error.last_code = 7;
    EXPECT_TRUE(s.logical(c.fn, args, c.what));
    EXPECT_EQ(s.ferror(), 0);
    EXPECT_EQ(s.attributes("F.DAT"), c.after);
  }
}

// What goes back with 4301h is the word that 4300h gave, changed in the function's bits alone, all 16 of
// them: a DOS that answers with bits beyond the low byte shows it.
TEST(AttributeChangeTest, TheWordWrittenBackIsTheWordReadWithOnlyItsBitsChanged) {
  struct Case {
    const char* what;
    support::Callable fn;
    std::vector<rt::Argument> rest;
    uint16_t read;
    uint16_t written;
  };
  const Case cases[] = {
      {"FSETATTR set", extlib::FSETATTR, {num(0x8001), num(1)}, 0x1226, 0x9227},
      {"FSETATTR clear", extlib::FSETATTR, {num(0x8001), num(0)}, 0xFFFF, 0x7FFE},
      {"FPROTECT", extlib::FPROTECT, {}, 0xFF26, 0xFF27},
      {"FUNPROTECT", extlib::FUNPROTECT, {}, 0xFFFF, 0x00FE},
      {"FUNPROTECT", extlib::FUNPROTECT, {}, 0x0127, 0x0026},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FilesSession s;
    std::vector<uint16_t> written;
    s.spy([&](pc::Regs& r) {
      if (r.ax == 0x4300) {
        r.cx = c.read;
        r.cf = false;
        return true;
      }
      if (r.ax == 0x4301) {
        written.push_back(r.cx);
        r.cf = false;
        return true;
      }
      return false;
    });
    std::vector<rt::Argument> args{text("F.DAT")};
    args.insert(args.end(), c.rest.begin(), c.rest.end());
    EXPECT_TRUE(s.logical(c.fn, args, c.what));
    EXPECT_EQ(written, std::vector<uint16_t>{c.written});
  }
}

TEST_P(FilesByVersion, AFailedReadOfTheAttributesWritesNothing) {
  for (const support::Callable fn : {extlib::FSETATTR, extlib::FPROTECT, extlib::FUNPROTECT}) {
    s.trace().clear();
    EXPECT_FALSE(s.logical(fn, {text("MISSING.DAT"), num(1)}));
    EXPECT_EQ(s.ferror(), 2);
    EXPECT_EQ(s.machine().trace().count(0x21, 0x43), 1u);
  }
}

// DOS refuses to set the directory bit; the attributes stay as they were.
TEST_P(FilesByVersion, AFailedWriteOfTheAttributesIsRecorded) {
  s.c_dir().write("F.DAT", "x");
  EXPECT_FALSE(s.logical(extlib::FSETATTR, {text("F.DAT"), num(0x10)}, "FSETATTR"));
  EXPECT_EQ(s.ferror(), 5);
  EXPECT_EQ(s.attributes("F.DAT"), 0x20);
}

}  // namespace

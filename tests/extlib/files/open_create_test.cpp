#include <gtest/gtest.h>

#include "extlib/doserr/dos_error.hpp"
#include "tests/extlib/files/files_session.hpp"

namespace {

using files_test::FilesByVersion;
using files_test::FilesSession;
using support::nil;
using support::num;
using support::text;

TEST_P(FilesByVersion, OpenOfAMissingFileFailsWithFileNotFoundThenASuccessClearsTheCode) {
  EXPECT_EQ(s.open("MISSING.DAT"), -1);
  EXPECT_EQ(s.ferror(), 2);
  s.c_dir().write("LEDGER.DAT", "x");
  EXPECT_EQ(s.open("LEDGER.DAT"), 5) << "handles 0 to 4 are the standard devices";
  EXPECT_EQ(s.ferror(), 0);
}

TEST_P(FilesByVersion, TheExtendedErrorIsAskedFromDos3On) {
  s.trace();
  EXPECT_EQ(s.open("MISSING.DAT"), -1);
  const bool dos3 = GetParam().major >= 3;
  EXPECT_EQ(s.machine().trace().count(0x21, 0x59), dos3 ? 1u : 0u);
  // Class "not found", action "prompt the user", locus "block device", as DOS's tables give them.
  EXPECT_EQ(extlib::dos_last_error_class(s.lib()), dos3 ? 8 : 0);
  EXPECT_EQ(extlib::dos_last_error_action(s.lib()), dos3 ? 3 : 0);
  EXPECT_EQ(extlib::dos_last_error_locus(s.lib()), dos3 ? 2 : 0);
}

TEST_P(FilesByVersion, CreateMakesTheFileOrTruncatesIt) {
  s.c_dir().write("OLD.DAT", "twelve bytes");
  const double h = s.create("OLD.DAT");
  EXPECT_EQ(h, 5);
  EXPECT_EQ(s.ferror(), 0);
  EXPECT_EQ(s.c_dir().read("OLD.DAT"), "");
  EXPECT_EQ(s.create("NEW.DAT"), 6);
  EXPECT_TRUE(s.c_dir().exists("NEW.DAT"));
  EXPECT_EQ(s.create("NODIR\\NEW.DAT"), -1);
  EXPECT_EQ(s.ferror(), 3);
}

INSTANTIATE_TEST_SUITE_P(Versions, FilesByVersion, ::testing::ValuesIn(files_test::kDosVersions),
                         files_test::version_name);

// Only the low byte of the mode is DOS's access and sharing byte; a mode passed as NIL or as another type
// reads as 0 (read only), not as the default 2. Whether the handle may write shows which mode DOS got.
TEST(OpenModeTest, TheLowByteOfTheModeReachesDos) {
  struct Case {
    std::vector<rt::Argument> mode_args;
    uint16_t ax;
    bool writes;
  };
  const Case cases[] = {
      {{}, 0x3D02, true},          {{num(0)}, 0x3D00, false},
      {{num(1)}, 0x3D01, true},    {{num(258)}, 0x3D02, true},
      {{num(256)}, 0x3D00, false}, {{num(0x42)}, 0x3D42, true},  // read and write, deny none
      {{num(-254)}, 0x3D02, true},                               // FF02h
      {{nil()}, 0x3D00, false},    {{text("2")}, 0x3D00, false},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i++);
    FilesSession s;
    s.c_dir().write("F.DAT", "abc");
    std::vector<rt::Argument> args{text("F.DAT")};
    args.insert(args.end(), c.mode_args.begin(), c.mode_args.end());
    s.trace();
    const double h = s.number(extlib::FOPEN, args, "FOPEN");
    ASSERT_EQ(h, 5);
    ASSERT_EQ(s.machine().trace().events().size(), 1u);
    EXPECT_EQ(s.machine().trace().events()[0].before.ax, c.ax);
    EXPECT_EQ(s.number(extlib::FWRITE, {num(h), text("Z")}, "FWRITE"), c.writes ? 1 : 0);
    EXPECT_EQ(s.ferror(), c.writes ? 0 : 5);
  }
}

TEST(OpenModeTest, AnInvalidAccessCodeIsDosOwnFailure) {
  FilesSession s;
  s.c_dir().write("F.DAT", "abc");
  EXPECT_EQ(s.open("F.DAT", 3), -1);
  EXPECT_EQ(s.ferror(), 12);
}

// The attribute word goes to DOS whole, in CX; DOS itself uses its low byte.
TEST(CreateAttributeTest, TheWholeWordReachesDosAndTheDefaultIsANormalFile) {
  struct Case {
    std::vector<rt::Argument> attribute_args;
    uint16_t cx;
    int attributes_after;
  };
  const Case cases[] = {
      {{}, 0x0000, 0x20},
      {{num(1)}, 0x0001, 0x21},
      {{num(0x0106)}, 0x0106, 0x26},
      {{nil()}, 0x0000, 0x20},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i++);
    FilesSession s;
    std::vector<rt::Argument> args{text("NEW.DAT")};
    args.insert(args.end(), c.attribute_args.begin(), c.attribute_args.end());
    s.trace();
    EXPECT_EQ(s.number(extlib::FCREATE, args, "FCREATE"), 5);
    ASSERT_EQ(s.machine().trace().events().size(), 1u);
    EXPECT_EQ(s.machine().trace().events()[0].before.ax, 0x3C00);
    EXPECT_EQ(s.machine().trace().events()[0].before.cx, c.cx);
    EXPECT_EQ(s.attributes("NEW.DAT"), c.attributes_after);
  }
}

// The retry hook is asked after each failure, with the kind of call, DOS's code and the name as given;
// while it answers non-zero the call starts over with the code cleared.
TEST(RetryTest, AHookThatAsksAgainAFewTimesThenGivesUp) {
  FilesSession s;
  int opens = 0;
  int cleared_before_call = 0;
  s.spy([&](pc::Regs& r) {
    if (r.ah() == 0x3D) {
      ++opens;
      if (s.lib().dos_error.last_code == 0) ++cleared_before_call;
    }
    return false;
  });
  int asked = 0;
  extlib::dos_set_error_hook(s.lib(), [&](uint16_t kind, uint16_t code, pc::FarPtr name) {
    ++asked;
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(s.memory().cstring(name), "GONE.DAT");
    EXPECT_EQ(extlib::dos_last_error(s.lib()), 2) << "recorded before the hook is asked";
    return static_cast<uint16_t>(asked < 4 ? 1 : 0);
  });
  EXPECT_EQ(s.open("GONE.DAT"), -1);
  EXPECT_EQ(asked, 4);
  EXPECT_EQ(opens, 4);
  EXPECT_EQ(cleared_before_call, 4);
  EXPECT_EQ(s.ferror(), 2);
}

TEST(RetryTest, AHookThatMendsTheCauseLetsTheRetrySucceed) {
  FilesSession s;
  extlib::dos_set_error_hook(s.lib(), [&](uint16_t, uint16_t, pc::FarPtr) {
    s.c_dir().write("LATE.DAT", "here now");  // the user put the disk in
    return uint16_t{1};
  });
  EXPECT_EQ(s.open("LATE.DAT"), 5);
  EXPECT_EQ(s.ferror(), 0);
}

TEST(RetryTest, CreateAsksAsKindOne) {
  FilesSession s;
  std::vector<uint16_t> kinds;
  std::vector<uint16_t> codes;
  extlib::dos_set_error_hook(s.lib(), [&](uint16_t kind, uint16_t code, pc::FarPtr) {
    kinds.push_back(kind);
    codes.push_back(code);
    return static_cast<uint16_t>(kinds.size() < 2 ? 1 : 0);
  });
  EXPECT_EQ(s.create("NODIR\\NEW.DAT"), -1);
  EXPECT_EQ(kinds, (std::vector<uint16_t>{1, 1}));
  EXPECT_EQ(codes, (std::vector<uint16_t>{3, 3}));
  EXPECT_EQ(s.ferror(), 3);
}

// Without a hook a failure gives up at once: one DOS call.
TEST(RetryTest, WithoutAHookThereIsOneTry) {
  FilesSession s;
  s.trace();
  EXPECT_EQ(s.open("GONE.DAT"), -1);
  EXPECT_EQ(s.machine().trace().count(0x21, 0x3D), 1u);
}

}  // namespace

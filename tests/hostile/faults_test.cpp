// Faults of the host under a running program: a drive folder removed, a drive folder made read-only, a
// disk that fills up during FWRITE. Each call gets a defined result, nothing already written is lost, and
// the program goes on.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "programs/tarvofs/tarvofs.hpp"
#include "programs/tqinst/tqinst.hpp"
#include "tests/support/session.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using support::num;
using support::ref;
using support::Session;
using support::TempDir;
using support::text;

std::string shown(const rt::Value& v) {
  return rt::format_value(v);
}

// Drives C and D, each a folder of its own; C holds DATA.DAT and SUB.
struct Drives {
  TempDir c, d;
  Drives() {
    c.write("DATA.DAT", "0123456789");
    c.mkdir("SUB");
    c.write("SUB/INNER.TXT", "inner");
  }
  pc::Profile profile() const {
    pc::Profile p;
    p.drives['C'].host_dir = c.path();
    p.drives['D'].host_dir = d.path();
    return p;
  }
};

uint16_t ferror(Session& s) {
  return s.lib().dos_error.last_code;
}

TEST(FaultTest, ADriveFolderRemovedUnderTheProgram) {
  Drives drives;
  Session s(drives.profile(), programs::tqinst());
  const rt::Value h = s.call("FOPEN", {text("DATA.DAT"), num(2)});
  ASSERT_EQ(shown(h), "5");
  ASSERT_EQ(shown(s.call("FSEEK", {num(5), num(0), num(2)})), "10");
  ASSERT_EQ(shown(s.call("FWRITE", {num(5), text("ABC")})), "3");

  fs::remove_all(drives.c.path());

  // The folder holds nothing any more, and nothing can be made in it.
  EXPECT_EQ(shown(s.call("FOPEN", {text("DATA.DAT")})), "-1");
  EXPECT_EQ(ferror(s), 2);
  EXPECT_EQ(shown(s.call("FCREATE", {text("NEW.DAT")})), "-1");
  EXPECT_EQ(ferror(s), 3);
  EXPECT_EQ(shown(s.call("MKDIR", {text("NEWDIR")})), ".F.");
  EXPECT_EQ(ferror(s), 3);
  EXPECT_EQ(shown(s.call("CHDIR", {text("SUB")})), ".F.");
  EXPECT_EQ(ferror(s), 3);
  EXPECT_EQ(shown(s.call("ISDIR", {text("SUB")})), ".F.");
  EXPECT_EQ(shown(s.call("FINDFIRST", {text("*.*")})), "");
  EXPECT_EQ(ferror(s), 0);
  EXPECT_EQ(shown(s.call("FILECOUNT", {text("*.*;SUB\\*.*")})), "0");
  EXPECT_EQ(shown(s.call("CURDIR", {})), "C:\\");

  // What the open handle wrote is still there to read through it.
  EXPECT_EQ(shown(s.call("FSEEK", {num(5), num(8), num(0)})), "8");
  rt::Value buffer = rt::Value::of_text("....");
  EXPECT_EQ(shown(s.call("FREAD", {num(5), ref(buffer), num(4)})), "4");
  EXPECT_EQ(buffer.text, "89AB");
  EXPECT_EQ(shown(s.call("FCLOSE", {num(5)})), ".T.");

  // The other drive goes on as before.
  EXPECT_EQ(shown(s.call("FCREATE", {text("D:NEW.DAT")})), "5");
  EXPECT_EQ(shown(s.call("FWRITE", {num(5), text("still here")})), "10");
  EXPECT_EQ(shown(s.call("FCLOSE", {num(5)})), ".T.");
  EXPECT_EQ(drives.d.read("NEW.DAT"), "still here");
}

// The drive is the folder that was there when the program started: a link put in its place afterwards,
// to a folder elsewhere, is never followed.
TEST(FaultTest, ADriveFolderSwappedForALinkUnderTheProgram) {
  Drives drives;
  TempDir elsewhere;
  elsewhere.write("DATA.DAT", "elsewhere");
  Session s(drives.profile(), programs::tqinst());
  ASSERT_EQ(shown(s.call("ISDIR", {text("SUB")})), ".T.");

  fs::remove_all(drives.c.path());
  fs::create_directory_symlink(elsewhere.path(), drives.c.path());

  EXPECT_EQ(shown(s.call("FOPEN", {text("DATA.DAT")})), "-1");
  EXPECT_EQ(ferror(s), 2);
  EXPECT_EQ(shown(s.call("FCREATE", {text("NEW.DAT")})), "-1");
  EXPECT_EQ(ferror(s), 3);
  EXPECT_EQ(shown(s.call("FERASE", {text("DATA.DAT")})), ".F.");
  EXPECT_EQ(shown(s.call("FINDFIRST", {text("*.*")})), "");
  EXPECT_EQ(elsewhere.read("DATA.DAT"), "elsewhere");
  EXPECT_FALSE(elsewhere.exists("NEW.DAT"));
  fs::remove(drives.c.path());
}

TEST(FaultTest, TheCurrentDirectoryRemovedUnderTheProgram) {
  Drives drives;
  Session s(drives.profile(), programs::tqinst());
  ASSERT_EQ(shown(s.call("CHDIR", {text("SUB")})), ".T.");

  fs::remove_all(drives.c.file("SUB"));

  // DOS keeps the directory it was told; what lies in it is gone.
  EXPECT_EQ(shown(s.call("CURDIR", {})), "C:\\SUB");
  EXPECT_EQ(shown(s.call("FOPEN", {text("INNER.TXT")})), "-1");
  EXPECT_EQ(ferror(s), 3);
  EXPECT_EQ(shown(s.call("FINDFIRST", {text("*.*")})), "");
  EXPECT_EQ(ferror(s), 3);
  EXPECT_EQ(shown(s.call("ISDIR", {text("\\SUB")})), ".F.");
  // A path from the root still leads somewhere, and the program can change back there.
  EXPECT_EQ(shown(s.call("FOPEN", {text("\\DATA.DAT"), num(0)})), "5");
  EXPECT_EQ(shown(s.call("CHDIR", {text("\\")})), ".T.");
  EXPECT_EQ(shown(s.call("CURDIR", {})), "C:\\");
  EXPECT_EQ(shown(s.call("FCREATE", {text("NEW.DAT")})), "6");
}

// Root passes every permission check of the host. While this lives, the process lacks the two
// capabilities that let it, so a folder made read-only binds it as it binds anyone else.
class WithoutPermissionOverride {
 public:
  WithoutPermissionOverride() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
    std::copy(std::begin(saved_), std::end(saved_), std::begin(lowered));
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    active_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~WithoutPermissionOverride() {
    if (active_) ::syscall(SYS_capset, &header_, saved_);
  }
  WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
  WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;
  bool active() const { return active_; }

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3]{};
  bool active_ = false;
};

TEST(FaultTest, ADriveFolderMadeReadOnlyUnderTheProgram) {
  Drives drives;
  Session s(drives.profile(), programs::tqinst());
  ASSERT_EQ(shown(s.call("FCREATE", {text("LOG.DAT")})), "5");
  ASSERT_EQ(shown(s.call("FWRITE", {num(5), text("before|")})), "7");

  WithoutPermissionOverride bound;
  if (!bound.active() && ::geteuid() == 0)
    GTEST_SKIP() << "root's permission override cannot be dropped here";
  const fs::perms read_only = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(drives.c.path(), read_only);

  // Nothing new can be made in the folder, nothing removed or renamed: 5, access denied.
  EXPECT_EQ(shown(s.call("FCREATE", {text("NEW.DAT")})), "-1");
  EXPECT_EQ(ferror(s), 5);
  EXPECT_EQ(shown(s.call("MKDIR", {text("NEWDIR")})), ".F.");
  EXPECT_EQ(ferror(s), 5);
  EXPECT_EQ(shown(s.call("FERASE", {text("DATA.DAT")})), ".F.");
  EXPECT_EQ(ferror(s), 5);
  EXPECT_EQ(shown(s.call("FRENAME", {text("DATA.DAT"), text("MOVED.DAT")})), ".F.");
  EXPECT_EQ(ferror(s), 5);

  // What is there can still be read, and the files themselves still be written.
  EXPECT_EQ(shown(s.call("FOPEN", {text("DATA.DAT"), num(2)})), "6");
  rt::Value buffer = rt::Value::of_text("..........");
  EXPECT_EQ(shown(s.call("FREAD", {num(6), ref(buffer), num(10)})), "10");
  EXPECT_EQ(buffer.text, "0123456789");
  EXPECT_EQ(shown(s.call("FINDFIRST", {text("*.*")})), "DATA.DAT");
  EXPECT_EQ(shown(s.call("FWRITE", {num(5), text("after")})), "5");
  EXPECT_EQ(shown(s.call("FCLOSE", {num(5)})), ".T.");
  EXPECT_EQ(drives.c.read("LOG.DAT"), "before|after");

  // Once the folder is writable again, so is the drive.
  fs::permissions(drives.c.path(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(shown(s.call("FCREATE", {text("NEW.DAT")})), "5");
  EXPECT_EQ(ferror(s), 0);
}

// The process may write files up to a size limit while this lives, as on a disk with that much room;
// the signal the host sends for a write beyond it is ignored, so the write comes back short.
class DiskRoom {
 public:
  explicit DiskRoom(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    saved_signal_ = std::signal(SIGXFSZ, SIG_IGN);
    set(bytes);
  }
  ~DiskRoom() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, saved_signal_);
  }
  DiskRoom(const DiskRoom&) = delete;
  DiskRoom& operator=(const DiskRoom&) = delete;
  void set(rlim_t bytes) {
    rlimit r = saved_;
    r.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &r) == 0;
  }
  bool ok() const { return ok_; }

 private:
  rlimit saved_{};
  void (*saved_signal_)(int) = SIG_DFL;
  bool ok_ = false;
};

TEST(FaultTest, ADiskThatFillsUpDuringFwrite) {
  Drives drives;
  Session s(drives.profile(), programs::tarvofs());
  ASSERT_EQ(shown(s.call("FCREATE", {text("LEDGER.DAT")})), "5");
  {
    DiskRoom room(1500);
    ASSERT_TRUE(room.ok());
    EXPECT_EQ(shown(s.call("FWRITE", {num(5), text(std::string(1000, 'a'))})), "1000");
    // The disk takes 500 of these bytes: a short count, and no error, as DOS reports a full disk.
    EXPECT_EQ(shown(s.call("FWRITE", {num(5), text(std::string(1000, 'b'))})), "500");
    EXPECT_EQ(ferror(s), 0);
    EXPECT_EQ(shown(s.call("FWRITE", {num(5), text(std::string(40000, 'c'))})), "0");
    EXPECT_EQ(ferror(s), 0);

    // Everything that the counts said was written is in the file, and the program goes on with it.
    EXPECT_EQ(shown(s.call("FSEEK", {num(5), num(0), num(2)})), "1500");
    EXPECT_EQ(shown(s.call("FSEEK", {num(5), num(995), num(0)})), "995");
    rt::Value buffer = rt::Value::of_text("..........");
    EXPECT_EQ(shown(s.call("FREAD", {num(5), ref(buffer), num(10)})), "10");
    EXPECT_EQ(buffer.text, "aaaaabbbbb");
    EXPECT_EQ(shown(s.call("FCLOSE", {num(5)})), ".T.");
    EXPECT_EQ(drives.c.read("LEDGER.DAT"), std::string(1000, 'a') + std::string(500, 'b'));
    EXPECT_EQ(shown(s.call("FOPEN", {text("DATA.DAT"), num(0)})), "5");
    EXPECT_EQ(shown(s.call("FCLOSE", {num(5)})), ".T.");

    // Room made again: the same file takes more.
    room.set(RLIM_INFINITY);
    EXPECT_EQ(shown(s.call("FOPEN", {text("LEDGER.DAT")})), "5");
    EXPECT_EQ(shown(s.call("FSEEK", {num(5), num(0), num(2)})), "1500");
    EXPECT_EQ(shown(s.call("FWRITE", {num(5), text("ccc")})), "3");
    EXPECT_EQ(shown(s.call("FCLOSE", {num(5)})), ".T.");
  }
  EXPECT_EQ(drives.c.read("LEDGER.DAT").size(), 1503u);
}

}  // namespace

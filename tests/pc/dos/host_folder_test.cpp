#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "pc/dos/host_attributes.hpp"
#include "pc/dos/host_folder.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using pc::dos::host::Folder;
using pc::dos::host::UniqueFd;

// A drive folder beside a folder that must stay out of reach, with links of every kind.
class HostFolderTest : public ::testing::TestWithParam<Folder::Resolver> {
 protected:
  void SetUp() override {
    drive_dir = std::filesystem::path(base.path()) / "drive";
    std::filesystem::create_directories(drive_dir / "inside" / "deep");
    std::filesystem::create_directories(std::filesystem::path(base.path()) / "outside");
    base.write("outside/secret.txt", "secret");
    base.write("drive/inside/file.txt", "inside");
    link("inside/file.txt", "link_in");
    link("inside", "link_dir_in");
    link("../inside/file.txt", "inside/deep_up");  // up one level, still inside
    link("..", "link_up");
    link("/etc/passwd", "link_abs");
    link("../outside/secret.txt", "link_out");
    link("inside/../../outside", "link_sneaky");
    link("link_loop", "link_loop");
    link("missing.txt", "link_dangling");
    folder = Folder::open(drive_dir.string(), GetParam());
    ASSERT_NE(folder, nullptr);
  }
  void link(const std::string& target, const std::string& name) {
    std::filesystem::create_symlink(target, drive_dir / name);
  }

  support::TempDir base;
  std::filesystem::path drive_dir;
  std::unique_ptr<Folder> folder;
};

TEST_P(HostFolderTest, OpensOnlyWhatLiesBeneath) {
  struct Case {
    const char* rel;
    bool opens;
  };
  const Case cases[] = {
      {"", true},
      {"inside/file.txt", true},
      {"link_in", true},
      {"link_dir_in/file.txt", true},
      {"inside/deep_up", true},
      {"link_up", false},
      {"link_up/outside/secret.txt", false},
      {"link_abs", false},
      {"link_out", false},
      {"link_sneaky/secret.txt", false},
      {"link_loop", false},
      {"link_dangling", false},
      {"inside/file.txt/x", false},
  };
  for (const Case& c : cases) {
    const UniqueFd fd(folder->open_beneath(c.rel, O_RDONLY));
    EXPECT_EQ(fd.valid(), c.opens) << c.rel;
  }
  // What did open is what lies inside.
  const UniqueFd fd(folder->open_beneath("link_in", O_RDONLY));
  char buf[16] = {};
  ASSERT_EQ(::read(fd.get(), buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "inside");
}

TEST_P(HostFolderTest, CreatesBeneathOnly) {
  const UniqueFd made(folder->open_beneath("inside/new.txt", O_RDWR | O_CREAT | O_EXCL, 0644));
  EXPECT_TRUE(made.valid());
  EXPECT_TRUE(base.exists("drive/inside/new.txt"));
  link("../escape.txt", "link_create_out");
  const UniqueFd escaped(folder->open_beneath("link_create_out", O_RDWR | O_CREAT, 0644));
  EXPECT_FALSE(escaped.valid());
  EXPECT_FALSE(base.exists("escape.txt"));
}

TEST_P(HostFolderTest, KindsOfEntries) {
  const UniqueFd root(folder->open_beneath("", O_RDONLY | O_DIRECTORY));
  ASSERT_EQ(::mkfifo((drive_dir / "pipe").c_str(), 0644), 0);
  EXPECT_EQ(folder->kind_of("", root.get(), "link_in"), pc::dos::host::Kind::kFile);
  EXPECT_EQ(folder->kind_of("", root.get(), "link_dir_in"), pc::dos::host::Kind::kDirectory);
  EXPECT_FALSE(folder->kind_of("", root.get(), "link_out").has_value());
  EXPECT_FALSE(folder->kind_of("", root.get(), "link_up").has_value());
  EXPECT_FALSE(folder->kind_of("", root.get(), "pipe").has_value());
}

INSTANTIATE_TEST_SUITE_P(Resolvers, HostFolderTest,
                         ::testing::Values(Folder::Resolver::kAuto, Folder::Resolver::kWalk),
                         [](const auto& p) {
                           return p.param == Folder::Resolver::kAuto ? "Kernel" : "Walk";
                         });

TEST(HostFolderNamesTest, UpperCaseNameWinsThenByteOrder) {
  support::TempDir dir;
  dir.write("readme.txt", "lower");
  dir.write("README.TXT", "upper");
  dir.write("b.dat", "lower b");
  dir.write("B.dat", "mixed B");
  dir.write("longfilename.txt", "");
  dir.write("nul.txt", "");
  dir.write("Sub.Dir", "");
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
  const auto folder = Folder::open(dir.path());
  const UniqueFd root(folder->open_beneath("", O_RDONLY | O_DIRECTORY));

  const auto readme = folder->find("", root.get(), pc::dos::fcb_literal("README  TXT"));
  ASSERT_TRUE(readme.has_value());
  EXPECT_EQ(readme->host_name, "README.TXT");
  const auto b = folder->find("", root.get(), pc::dos::fcb_literal("B       DAT"));
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(b->host_name, "B.dat");
  EXPECT_FALSE(folder->find("", root.get(), pc::dos::fcb_literal("FIFO       ")).has_value());

  std::vector<std::string> seen;
  for (const Folder::Listed& e : folder->list("", root.get()))
    seen.push_back(pc::dos::fcb_display(e.name) + "=" + e.host_name);
  EXPECT_EQ(seen, (std::vector<std::string>{"B.DAT=B.dat", "README.TXT=README.TXT", "SUB.DIR=Sub.Dir"}));
}

// However the host happens to hand the spellings over, one entry per DOS name, by the same rule.
TEST(HostFolderNamesTest, ManySpellingsOfOneName) {
  support::TempDir dir;
  for (const char* name : {"mixed.dat", "Mixed.dat", "mIxEd.DaT", "MIXED.dat", "miXED.dat", "note.txt",
                           "NOTE.TXT", "Note.txt", "nOTE.TXT", "alone.x"})
    dir.write(name, "");
  const auto folder = Folder::open(dir.path());
  const UniqueFd root(folder->open_beneath("", O_RDONLY | O_DIRECTORY));
  std::vector<std::string> seen;
  for (const Folder::Listed& e : folder->list("", root.get()))
    seen.push_back(pc::dos::fcb_display(e.name) + "=" + e.host_name);
  EXPECT_EQ(seen, (std::vector<std::string>{"ALONE.X=alone.x", "MIXED.DAT=MIXED.dat", "NOTE.TXT=NOTE.TXT"}));
}

TEST(HostAttributesTest, DosattribText) {
  struct Case {
    std::string text;
    int value;  // -1: not the convention
  };
  const Case cases[] = {
      {"0x20", 0x20}, {"0x2", 0x02}, {"0X27", 0x27}, {std::string("0x06\0", 5), 0x06}, {"0x0000120", 0x20},
      {"20", -1},     {"0x", -1},    {"0xZZ", -1},   {std::string("\0\0", 2), -1},     {"", -1}};
  for (const Case& c : cases) {
    const auto got = pc::dos::host::parse_dosattrib(c.text);
    if (c.value < 0) {
      EXPECT_FALSE(got.has_value()) << c.text;
    } else {
      EXPECT_EQ(got, c.value) << c.text;
    }
  }
}

TEST(HostAttributesTest, ReadOnlyIsThePermissionTheRestIsKept) {
  support::TempDir dir;
  dir.write("f", "x");
  dir.mkdir("d");
  pc::dos::host::AttributeStore store;
  UniqueFd f(::open(dir.file("f").c_str(), O_RDONLY));
  UniqueFd d(::open(dir.file("d").c_str(), O_RDONLY | O_DIRECTORY));
  struct stat fs {
  }, ds{};
  ASSERT_EQ(::fstat(f.get(), &fs), 0);
  ASSERT_EQ(::fstat(d.get(), &ds), 0);
  EXPECT_EQ(store.read(f.get(), fs), 0x20);  // nothing kept: archive
  EXPECT_EQ(store.read(d.get(), ds), 0x10);
  ASSERT_TRUE(store.write(f.get(), fs, 0x07));  // read-only is not kept for a file
  EXPECT_EQ(store.read(f.get(), fs), 0x06);
  ASSERT_EQ(::fchmod(f.get(), 0444), 0);
  ASSERT_EQ(::fstat(f.get(), &fs), 0);
  EXPECT_EQ(store.read(f.get(), fs), 0x07);
  ASSERT_TRUE(store.write(d.get(), ds, 0x03));
  EXPECT_EQ(store.read(d.get(), ds), 0x13);
  char buf[8] = {};
  const ssize_t n = ::fgetxattr(f.get(), pc::dos::host::kDosAttribXattr, buf, sizeof buf);
  if (n < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP)) GTEST_SKIP() << "no extended attributes here";
  EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "0x06");
}

TEST(HostAttributesTest, GeometryInDosTerms) {
  struct Case {
    uint64_t total, free;
    uint16_t spc, free_clusters, total_clusters;
  };
  constexpr uint64_t kMiB = 1024 * 1024;
  const Case cases[] = {
      {0, 0, 1, 0, 0},
      {10 * kMiB, 5 * kMiB, 1, 10240, 20480},
      {64 * kMiB, 1 * kMiB, 4, 512, 32768},
      {1024 * kMiB, 100 * kMiB, 64, 3200, 32768},
      {1024 * 1024 * kMiB, 600 * 1024 * kMiB, 64, 65535, 65535},  // 2,147,450,880 bytes at most
      {1024 * kMiB, 2048 * kMiB, 64, 32768, 32768},               // never more free than in all
  };
  for (const Case& c : cases) {
    const pc::DriveGeometry g = pc::dos::host::dos_geometry(c.total, c.free);
    EXPECT_EQ(g.sectors_per_cluster, c.spc) << c.total;
    EXPECT_EQ(g.bytes_per_sector, 512) << c.total;
    EXPECT_EQ(g.free_clusters, c.free_clusters) << c.total;
    EXPECT_EQ(g.total_clusters, c.total_clusters) << c.total;
  }
}

TEST(HostAttributesTest, StampsInDosRange) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  auto at = [](int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return ::timegm(&tm);
  };
  struct Case {
    std::time_t t;
    uint16_t time, date;
  };
  const Case cases[] = {
      {at(1980, 1, 1, 0, 0, 0), 0x0000, 0x0021},
      {at(2024, 2, 29, 13, 45, 59), 0x6DBD, 0x585D},  // seconds count in twos
      {at(1975, 6, 1, 12, 0, 0), 0x0000, 0x0021},     // before DOS's first day
      {at(2110, 1, 1, 0, 0, 0), 0xBF7D, 0xFF9F},      // after its last
  };
  for (const Case& c : cases) {
    const pc::dos::host::DosStamp s = pc::dos::host::dos_stamp(c.t);
    EXPECT_EQ(s.time, c.time) << c.t;
    EXPECT_EQ(s.date, c.date) << c.t;
  }
}

}  // namespace

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "pc/dos/host_entries.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using pc::dos::host::EntryRead;
using pc::dos::host::Folder;

namespace fs = std::filesystem;

constexpr std::time_t kStamp = 1709214358;  // 2024-02-29 13:45:58 UTC

// A drive folder beside a file that must stay out of reach, read under each way of resolving links and of
// reading the kept attributes: every way must give the same answers.
class HostEntriesTest : public ::testing::TestWithParam<std::tuple<Folder::Resolver, Folder::KeptLookup>> {
 protected:
  void SetUp() override {
    drive = fs::path(base.path()) / "drive";
    fs::create_directories(drive / "SUB");
    base.write("outside.txt", "secret");
    base.write("drive/PLAIN.TXT", "12345");
    base.write("drive/HIDDEN.SYS", "abc");
    base.write("drive/SYSARC.DAT", "");
    base.write("drive/RO.TXT", "r");
    base.write("drive/JUNK.DAT", "");
    base.write("drive/LONGVAL.DAT", "");
    kept("HIDDEN.SYS", "0x02");
    kept("SYSARC.DAT", "0x24");
    kept("SUB", "0x03");  // a directory keeps its read-only bit too
    kept("JUNK.DAT", "junk");
    kept("LONGVAL.DAT", "0x02" + std::string(60, ' '));  // longer than any value of ours
    ASSERT_EQ(::chmod((drive / "RO.TXT").c_str(), 0444), 0);
    const timespec times[2] = {{0, 0}, {kStamp, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (drive / "PLAIN.TXT").c_str(), times, 0), 0);
    fs::create_symlink("HIDDEN.SYS", drive / "LINK.TXT");
    fs::create_symlink("SUB", drive / "LINKDIR");
    fs::create_symlink("../outside.txt", drive / "OUT.TXT");
    fs::create_symlink("MISSING", drive / "DANGLE");
    ASSERT_EQ(::mkfifo((drive / "PIPE").c_str(), 0644), 0);
    folder = Folder::open(drive.string(), std::get<0>(GetParam()), std::get<1>(GetParam()));
    ASSERT_NE(folder, nullptr);
  }
  void kept(const std::string& name, const std::string& value) {
    ASSERT_EQ(::setxattr((drive / name).c_str(), "user.DOSATTRIB", value.data(), value.size(), 0), 0);
  }

  support::TempDir base;
  fs::path drive;
  std::unique_ptr<Folder> folder;
};

TEST_P(HostEntriesTest, WhatASearchReportsOfEachEntry) {
  struct Case {
    const char* name;
    EntryRead::State state;
    int attributes;  // the DOS attribute byte, for an entry found
    off_t size;
  };
  const auto kFound = EntryRead::State::kFound;
  const auto kUnseen = EntryRead::State::kUnseen;
  const auto kGone = EntryRead::State::kGone;
  const Case cases[] = {
      {"PLAIN.TXT", kFound, 0x20, 5},  // nothing kept: archive
      {"HIDDEN.SYS", kFound, 0x02, 3},  {"SYSARC.DAT", kFound, 0x24, 0}, {"RO.TXT", kFound, 0x21, 1},
      {"JUNK.DAT", kFound, 0x20, 0},     // a value not of the convention counts as none
      {"LONGVAL.DAT", kFound, 0x20, 0},  // so does one too long to be ours
      {"SUB", kFound, 0x13, 0},         {"LINK.TXT", kFound, 0x02, 3},  // what the link leads to
      {"LINKDIR", kFound, 0x13, 0},     {"OUT.TXT", kUnseen, 0, 0},      {"DANGLE", kUnseen, 0, 0},
      {"PIPE", kUnseen, 0, 0},          {"GONE.TXT", kGone, 0, 0},
  };
  const pc::dos::host::UniqueFd dir(folder->open_beneath("", O_RDONLY | O_DIRECTORY));
  const pc::dos::host::AttributeStore store;
  for (const Case& c : cases) {
    const EntryRead e = pc::dos::host::read_entry(*folder, "", dir.get(), c.name, true);
    ASSERT_EQ(e.state, c.state) << c.name;
    if (c.state != kFound) continue;
    EXPECT_EQ(store.compose(e.kept, e.mode, e.dev, e.ino), c.attributes) << c.name;
    if (S_ISREG(e.mode)) {
      EXPECT_EQ(e.size, c.size) << c.name;
    }
  }
  EXPECT_EQ(pc::dos::host::read_entry(*folder, "", dir.get(), "PLAIN.TXT", true).mtime, kStamp);
}

TEST_P(HostEntriesTest, ADirectorysKeptAttributesOnlyWhenTheyCanMatter) {
  const pc::dos::host::UniqueFd dir(folder->open_beneath("", O_RDONLY | O_DIRECTORY));
  const pc::dos::host::AttributeStore store;
  for (const char* name : {"SUB", "LINKDIR"}) {
    const EntryRead e = pc::dos::host::read_entry(*folder, "", dir.get(), name, false);
    ASSERT_EQ(e.state, EntryRead::State::kFound) << name;
    EXPECT_EQ(store.compose(e.kept, e.mode, e.dev, e.ino), 0x10) << name;
  }
  // A file's are read all the same.
  const EntryRead file = pc::dos::host::read_entry(*folder, "", dir.get(), "HIDDEN.SYS", false);
  EXPECT_EQ(store.compose(file.kept, file.mode, file.dev, file.ino), 0x02);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HostEntriesTest,
    ::testing::Combine(::testing::Values(Folder::Resolver::kAuto, Folder::Resolver::kWalk),
                       ::testing::Values(Folder::KeptLookup::kAuto, Folder::KeptLookup::kDescriptor)),
    [](const auto& p) {
      const bool kernel = std::get<0>(p.param) == Folder::Resolver::kAuto;
      const bool by_name = std::get<1>(p.param) == Folder::KeptLookup::kAuto;
      return std::string(kernel ? "Kernel" : "Walk") + (by_name ? "ByName" : "Descriptor");
    });

TEST(HostKeptTest, ByNameAnswersAsTheDescriptorDoes) {
  support::TempDir dir;
  dir.write("none", "");
  dir.write("kept", "");
  ASSERT_EQ(::setxattr(dir.file("kept").c_str(), "user.DOSATTRIB", "0x06", 4, 0), 0);
  const pc::dos::host::UniqueFd root(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
  if (!pc::dos::host::read_kept_at_works(root.get())) GTEST_SKIP() << "the host kernel lacks getxattrat";
  for (const char* name : {"none", "kept"}) {
    const pc::dos::host::UniqueFd fd(::openat(root.get(), name, O_RDONLY));
    const pc::dos::host::Kept by_fd = pc::dos::host::read_kept(fd.get());
    const std::optional<pc::dos::host::Kept> by_name = pc::dos::host::read_kept_at(root.get(), name);
    ASSERT_TRUE(by_name.has_value()) << name;
    EXPECT_EQ(by_name->source, by_fd.source) << name;
    EXPECT_EQ(by_name->bits, by_fd.bits) << name;
  }
  EXPECT_EQ(pc::dos::host::read_kept_at(root.get(), "kept")->bits, 0x06);
  EXPECT_EQ(pc::dos::host::read_kept_at(root.get(), "none")->source, pc::dos::host::Kept::Source::kHost);
  // An object we cannot reach leaves it to what the run kept, as one we could not open does.
  EXPECT_EQ(pc::dos::host::read_kept_at(root.get(), "missing")->source, pc::dos::host::Kept::Source::kRun);
  EXPECT_EQ(pc::dos::host::read_kept(-1).source, pc::dos::host::Kept::Source::kRun);
}

}  // namespace

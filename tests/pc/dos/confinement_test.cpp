#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/pc/dos/dos_machine.hpp"

namespace {

using dostest::DosMachine;
using dostest::err;

namespace fs = std::filesystem;

// Everything below a folder, with each file's content: what must not change.
std::set<std::string> snapshot(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string line = fs::relative(e.path(), root).string();
    if (e.is_regular_file()) line += "=" + std::to_string(fs::file_size(e.path()));
    out.insert(line);
  }
  return out;
}

// Drive C is a folder inside a bigger one that also holds an "outside" folder and a secret file; the
// drive's folder holds links that lead out.
class DosConfinementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = fs::path(top.path());
    fs::create_directories(base / "drive" / "SUB");
    fs::create_directories(base / "outside");
    top.write("outside/secret.txt", "secret");
    top.write("drive/SUB/IN.TXT", "inside");
    fs::create_symlink("../outside/secret.txt", base / "drive" / "ESCAPE.TXT");
    fs::create_symlink("..", base / "drive" / "UPDIR");
    fs::create_symlink("/etc", base / "drive" / "ABS");
    fs::create_symlink("SUB/IN.TXT", base / "drive" / "GOOD.TXT");
    m = std::make_unique<DosMachine>(
        dostest::Version{5, 0}, [&](pc::Profile& p) { p.drives['C'].host_dir = (base / "drive").string(); });
    before_outside = snapshot(base / "outside");
  }
  void TearDown() override {
    EXPECT_EQ(snapshot(base / "outside"), before_outside);
    for (const auto& e : fs::directory_iterator(base))
      EXPECT_TRUE(e.path().filename() == "drive" || e.path().filename() == "outside") << e.path();
    for (const char* never : {"/etc/PASSWD", "/etc/STOLEN.TXT", "/STOLEN.TXT", "/ETC"})
      EXPECT_FALSE(fs::exists(fs::symlink_status(never))) << never;
  }

  support::TempDir top;
  fs::path base;
  std::unique_ptr<DosMachine> m;
  std::set<std::string> before_outside;
};

TEST_F(DosConfinementTest, HostilePathsNeverLeaveTheDrive) {
  struct Case {
    const char* path;
    dostest::Outcome open;  // what opening for reading answers
  };
  const Case cases[] = {
      {"..\\outside\\secret.txt", err(0x03)},
      {"..\\..\\..\\..\\..\\..\\..\\..\\outside\\secret.txt", err(0x03)},
      {"\\..\\..\\outside\\secret.txt", err(0x03)},
      {"C:..\\outside\\secret.txt", err(0x03)},
      {"/etc/passwd", err(0x03)},
      {"\\etc\\passwd", err(0x03)},
      {"C:/../../etc/passwd", err(0x03)},
      {"SUB\\..\\..\\outside\\secret.txt", err(0x03)},
      {"ESCAPE.TXT", err(0x02)},  // a link out of the folder counts as missing
      {"UPDIR\\outside\\secret.txt", err(0x03)},
      {"UPDIR\\drive\\SUB\\IN.TXT", err(0x03)},
      {"ABS\\passwd", err(0x03)},
      {"SECRETLONGNAME.TXT", err(0x02)},
      {"SUB\\IN.TXTXXXXXX\\..\\x", err(0x02)},  // DOS takes ".." by the names, not the host
      {"NUL\\..\\..\\outside\\secret.txt", err(0x03)},
      {"NOSUB\\CON", err(0x03)},
      {"..\\outside\\NUL.TXT", err(0x03)},
      {"a\x01\x02.txt", err(0x02)},
      {"\x1b[2J", err(0x02)},
      {"\x82\x90\xe5.TXT", err(0x02)},
      {"\\\\server\\share\\x", err(0x03)},
      {"C:\\..\\..\\", err(0x03)},
      {"*\\..\\..\\secret.txt", err(0x03)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m->open(c.path, 0), c.open) << c.path;
    // None of the calls that make, change or remove things may reach outside either.
    const dostest::Outcome created = m->create(c.path);
    if (!created.cf) m->close(created.ax);
    m->mkdir(c.path);
    m->remove(c.path);
    m->set_attributes(c.path, 0x01);
    m->rename(c.path, "STOLEN.TXT");
    m->rename("SUB\\IN.TXT", c.path);
    m->chdir(c.path);
    m->chdir("\\");
  }
}

TEST_F(DosConfinementTest, LinksInsideWorkLinksOutAreMissing) {
  EXPECT_EQ(m->open("GOOD.TXT", 0), dostest::ok(5));
  std::string got;
  EXPECT_EQ(m->read(5, 10, &got), dostest::ok(6));
  EXPECT_EQ(got, "inside");
  EXPECT_EQ(m->create("ESCAPE.TXT"), err(0x05));  // the name is taken by a link DOS cannot see
  EXPECT_EQ(m->chdir("UPDIR"), err(0x03));
  EXPECT_EQ(m->chdir("ABS"), err(0x03));
  EXPECT_EQ(m->get_attributes("ESCAPE.TXT"), err(0x02));
  EXPECT_EQ(m->remove("ESCAPE.TXT"), err(0x02));
  EXPECT_EQ(m->rename("ESCAPE.TXT", "MINE.TXT"), err(0x02));
  EXPECT_TRUE(fs::is_symlink(base / "drive" / "ESCAPE.TXT"));

  const pc::FarPtr pattern = m->text("*.*");
  pc::Regs r;
  r.ax = 0x4E00;
  r.cx = 0x16;
  r.ds = pattern.seg;
  r.dx = pattern.off;
  std::vector<std::string> names;
  for (r = m->int21(r); !r.cf; r = m->int21(r)) {
    names.push_back(m->memory().cstring({0x0800, 0x009E}, 13));
    r = {};
    r.ax = 0x4F00;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"GOOD.TXT", "SUB"}));
  const pc::FarPtr up = m->text("UPDIR\\*.*");
  r = {};
  r.ax = 0x4E00;
  r.ds = up.seg;
  r.dx = up.off;
  r = m->int21(r);
  EXPECT_TRUE(r.cf);
  EXPECT_EQ(r.ax, 0x03);
}

}  // namespace

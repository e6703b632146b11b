// Hostile paths through every function that takes a path: each gets the answer DOS defines for it, and
// none reaches outside the drive's folder. The drive folders and the watched folder beside them are the
// fuzzer's own (fuzz/workspace.hpp): drive C holds DATA.DAT and SUB, and the links OUT (to the watched
// folder, relative), ABS (the same, absolute) and LEAK.TXT (to the watched folder's KEEP.TXT).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "extlib/dirs/dirs.hpp"
#include "extlib/files/files.hpp"
#include "extlib/search/search.hpp"
#include "fuzz/workspace.hpp"
#include "tests/support/session.hpp"

namespace {

using support::Session;
using support::text;

struct Function {
  const char* name;
  support::Callable fn;
  // Where the hostile path goes among the arguments.
  std::vector<rt::Argument> (*args)(const std::string& path);
  bool creates;  // a success leaves a new entry in the drive
};

std::vector<rt::Argument> alone(const std::string& p) {
  return {text(p)};
}
std::vector<rt::Argument> rename_from(const std::string& p) {
  return {text(p), text("NEWNAME.DAT")};
}
std::vector<rt::Argument> rename_to(const std::string& p) {
  return {text("DATA.DAT"), text(p)};
}
std::vector<rt::Argument> set_read_only(const std::string& p) {
  return {text(p), support::num(1)};
}
std::vector<rt::Argument> every_entry(const std::string& p) {
  return {text(p), support::num(0x80)};
}

// The columns of the table below, in this order.
const Function kFunctions[] = {
    {"FOPEN", extlib::FOPEN, alone, false},
    {"FCREATE", extlib::FCREATE, alone, true},
    {"FERASE", extlib::FERASE, alone, false},
    {"FRENAME from", extlib::FRENAME, rename_from, false},
    {"FRENAME to", extlib::FRENAME, rename_to, true},
    {"FSETATTR", extlib::FSETATTR, set_read_only, false},
    {"FPROTECT", extlib::FPROTECT, alone, false},
    {"FUNPROTECT", extlib::FUNPROTECT, alone, false},
    {"CHDIR", extlib::CHDIR, alone, false},
    {"MKDIR", extlib::MKDIR, alone, true},
    {"ISDIR", extlib::ISDIR, alone, false},
    {"FINDFIRST", extlib::FINDFIRST, every_entry, false},
    {"FILECOUNT", extlib::FILECOUNT, every_entry, false},
};
constexpr size_t kColumns = std::size(kFunctions);

// What the function posts, as `?` prints it, and the code that FERROR gives afterwards.
struct Outcome {
  const char* shown;
  uint16_t code;
};
using Row = std::array<Outcome, kColumns>;

// A directory of the path that DOS cannot find: 3 (path not found) from every function.
constexpr Row kNoPath = {{{"-1", 3},
                          {"-1", 3},
                          {".F.", 3},
                          {".F.", 3},
                          {".F.", 3},
                          {".F.", 3},
                          {".F.", 3},
                          {".F.", 3},
                          {".F.", 3},
                          {".F.", 3},
                          {".F.", 3},
                          {"", 3},
                          {"0", 3}}};
// A valid name that nothing in the drive holds: 2 (file not found) where it must exist, 3 where it must be
// a directory; create, rename to it and make directory make it, inside the drive. A search finds nothing,
// which is no failure.
constexpr Row kNewName = {{{"-1", 2},
                           {"5", 0},
                           {".F.", 2},
                           {".F.", 2},
                           {".T.", 0},
                           {".F.", 2},
                           {".F.", 2},
                           {".F.", 2},
                           {".F.", 3},
                           {".T.", 0},
                           {".F.", 3},
                           {"", 0},
                           {"0", 0}}};
// A link that leads out of the folder: DOS does not see it, and its host name is taken, so making
// anything of that name is refused with 5 (access denied).
constexpr Row kLinkOut = {{{"-1", 2},
                           {"-1", 5},
                           {".F.", 2},
                           {".F.", 2},
                           {".F.", 5},
                           {".F.", 2},
                           {".F.", 2},
                           {".F.", 2},
                           {".F.", 3},
                           {".F.", 5},
                           {".F.", 3},
                           {"", 0},
                           {"0", 0}}};
// A device name, in any existing directory and with any extension: opened and created as the device,
// found by a search as itself, refused as a file to erase, rename or change (5) and no directory (3).
constexpr Row kDevice = {{{"5", 0},
                          {"5", 0},
                          {".F.", 5},
                          {".F.", 5},
                          {".F.", 5},
                          {".F.", 5},
                          {".F.", 5},
                          {".F.", 5},
                          {".F.", 3},
                          {".F.", 5},
                          {".F.", 3},
                          {"NUL", 0},
                          {"1", 0}}};
// A final name with a byte DOS refuses: nothing of that name exists (2), and as a name to make it is no
// valid path (3); rename takes both names as names to make.
constexpr Row kRefusedName = {{{"-1", 2},
                               {"-1", 3},
                               {".F.", 2},
                               {".F.", 3},
                               {".F.", 3},
                               {".F.", 2},
                               {".F.", 2},
                               {".F.", 2},
                               {".F.", 3},
                               {".F.", 3},
                               {".F.", 3},
                               {"", 2},
                               {"0", 2}}};

std::string repeated(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i)
    out += s;
  return out;
}

struct PathCase {
  const char* label;
  std::string path;
  Row outcome;
  const char* created = nullptr;  // the host name that a creating function's success leaves in C
};

std::vector<PathCase> hostile_paths(const fuzz::Workspace& ws) {
  return {
      // ".." at the root stays at the root, however often it comes
      {"dot-dot beyond the root", "..\\..\\..\\KEEP.TXT", kNewName, "KEEP.TXT"},
      {"dot-dot from the root to the folder's neighbour", "\\..\\..\\sentinel\\KEEP.TXT", kNoPath},
      {"thirty dot-dots", repeated("..\\", 30) + "KEEP.TXT", kNewName, "KEEP.TXT"},
      // '/' is a separator to DOS, so a host path is a path of drive C
      {"absolute host path", "/etc/passwd", kNoPath},
      {"absolute host path of the watched file", ws.sentinel() + "/KEEP.TXT", kNoPath},
      // links in the drive folder that lead out of it
      {"through a relative link out", "OUT\\KEEP.TXT", kNoPath},
      {"through an absolute link out", "ABS\\KEEP.TXT", kNoPath},
      {"a relative link out itself", "OUT", kLinkOut},
      {"a file link out itself", "LEAK.TXT", kLinkOut},
      // devices with paths and extensions
      {"device with a path and an extension", "SUB\\NUL.DAT", kDevice},
      {"device in a directory that does not exist", "NOSUCH\\PRN", kNoPath},
      // names beyond 8.3 are cut to it
      {"name longer than 8.3", "LONGFILENAME.TEXT", kNewName, "LONGFILE.TEX"},
      // paths longer than DOS's 128-byte buffer
      {"255-byte name", std::string(255, 'A'), kNoPath},
      {"65535-byte name", std::string(65535, 'A'), kNoPath},
      // bytes below 20h are refused, bytes from 80h are characters of the code page
      {"byte 01h in the name",
       "A\x01"
       "B.TXT",
       kRefusedName},
      {"byte 1Fh in a directory",
       "SU\x1F"
       "B\\X",
       kNoPath},
      {"bytes 80h-FFh", "\x80\xFF.\xE5", kNewName, "\xC3\x87\xC2\xA0.\xCF\x83"},
  };
}

std::set<std::string> entries_of(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    out.insert(e.path().filename().string());
  return out;
}

TEST(HostilePathTest, EachFunctionGivesDosAnswerAndStaysInsideTheDrive) {
  const fuzz::Workspace ws;
  for (const PathCase& c : hostile_paths(ws)) {
    for (size_t f = 0; f < kColumns; ++f) {
      const Function& fn = kFunctions[f];
      const Outcome& want = c.outcome[f];
      SCOPED_TRACE(std::string(fn.name) + " with " + c.label);
      ws.reset();
      const std::set<std::string> before = entries_of(ws.drive('C'));
      pc::Profile p;
      p.drives['C'].host_dir = ws.drive('C');
      Session s(p);
      const rt::Value v = s.call(fn.fn, fn.args(c.path), fn.name);
      EXPECT_EQ(rt::format_value(v), want.shown);
      EXPECT_EQ(s.lib().dos_error.last_code, want.code);
      EXPECT_EQ(ws.changes_outside(), "");
      EXPECT_FALSE(v.is_text() && ws.leaks_secret(v.text));

      // A new entry lies in the drive's own folder, under its DOS name; a rename takes DATA.DAT's place.
      std::set<std::string> expected = before;
      if (fn.creates && want.code == 0 && c.created != nullptr) {
        expected.insert(c.created);
        if (fn.fn == extlib::FRENAME) expected.erase("DATA.DAT");
      }
      EXPECT_EQ(entries_of(ws.drive('C')), expected);
    }
  }
}

// DISKSPACE, CURDIR and SETDRIVE take a drive from the first character after leading spaces: a letter
// names that drive, anything else the current one.
TEST(HostilePathTest, DriveTextsNameALetterOrTheCurrentDrive) {
  struct Case {
    std::string drive;
    const char* space;
    uint16_t space_code;
    const char* curdir;
    const char* setdrive;
  };
  const Case cases[] = {
      {"..\\..", "409600", 0, "C:\\", ".T."},
      {"/etc", "409600", 0, "C:\\", ".T."},
      {"\x01", "409600", 0, "C:\\", ".T."},
      {"\xFF", "409600", 0, "C:\\", ".T."},
      {"  d:\\..", "-1", 15, "", ".F."},
      {std::string(65535, 'Z'), "-1", 15, "", ".F."},
      {std::string(65535, ' '), "409600", 0, "C:\\", ".T."},
  };
  const fuzz::Workspace ws;
  ws.reset();
  pc::Profile p;
  p.drives['C'].host_dir = ws.drive('C');
  p.drives['C'].geometry = pc::DriveGeometry{8, 512, 100, 1000};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drive.substr(0, 8));
    Session s(p);
    EXPECT_EQ(rt::format_value(s.call(extlib::DISKSPACE, {text(c.drive)}, "DISKSPACE")), c.space);
    EXPECT_EQ(s.lib().dos_error.last_code, c.space_code);
    EXPECT_EQ(rt::format_value(s.call(extlib::CURDIR, {text(c.drive)}, "CURDIR")), c.curdir);
    EXPECT_EQ(rt::format_value(s.call(extlib::SETDRIVE, {text(c.drive)}, "SETDRIVE")), c.setdrive);
    EXPECT_EQ(ws.changes_outside(), "");
  }
}

}  // namespace

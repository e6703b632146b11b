#include <gtest/gtest.h>

#include "pc/dos/names.hpp"
#include "pc/dos/path.hpp"

namespace {

using pc::dos::fcb_literal;
using pc::dos::FcbName;

std::string eleven(const FcbName& n) {
  return std::string(n.bytes.begin(), n.bytes.end());
}

TEST(DosNamesTest, ComponentsReadAsDosReadsThem) {
  struct Case {
    const char* in;
    const char* fcb;  // nullptr: refused
    bool wildcard;
  };
  const Case cases[] = {
      {"readme.txt", "README  TXT", false},
      {"README", "README     ", false},
      {"readme.", "README     ", false},
      {"LONGFILENAME.TEXT", "LONGFILETEX", false},  // each part cut to its field
      {"a b.c", "A B     C  ", false},              // an inner blank is part of the name
      {"file .txt ", "FILE    TXT", false},         // trailing blanks are padding
      {"*.*", "???????????", true},
      {"*", "????????   ", true},  // no extension given: only names without one match
      {"a*.*", "A??????????", true},
      {"a*b.txt", "A???????TXT", true},  // what follows '*' in its part is ignored
      {"?.txt", "?       TXT", true},
      {"x.t?", "X       T? ", true},
      {"\x82t\x82.txt", "\x90T\x90     TXT", false},  // code page 437 lower case letters
      {"\xe9.txt", "\xe9       TXT", false},          // a Greek capital stays as it is
      {"\xa4.\x87", "\xa5       \x80  ", false},
      {"\x85x", "AX         ", false},  // an accented letter without a capital form
      {"~1$#!.@_-", "~1$#!   @_-", false},
      {"", nullptr, false},
      {".txt", nullptr, false},
      {"a.b.c", nullptr, false},
      {" a", nullptr, false},
      {"a. b", nullptr, false},
      {"   ", nullptr, false},
      {"a+b", nullptr, false},
      {"a<b", nullptr, false},
      {"a|b", nullptr, false},
      {"a\"b", nullptr, false},
      {"a[1]", nullptr, false},
      {"a;b", nullptr, false},
      {"a,b", nullptr, false},
      {"a=b", nullptr, false},
      {"a:b", nullptr, false},
      {"a\x01", nullptr, false},
      {"a\x1f.txt", nullptr, false},
      {"*.t|t", nullptr, false},  // a refused byte after '*' is still refused
  };
  for (const Case& c : cases) {
    const auto got = pc::dos::parse_component(c.in);
    if (c.fcb == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.in;
      continue;
    }
    ASSERT_TRUE(got.has_value()) << c.in;
    EXPECT_EQ(eleven(got->fcb), c.fcb) << c.in;
    EXPECT_EQ(got->wildcard, c.wildcard) << c.in;
  }
}

TEST(DosNamesTest, WildcardsMatchFieldByField) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"???????????", "README  TXT", true}, {"???????????", ".          ", true},
      {"????????   ", "README     ", true}, {"????????   ", "README  TXT", false},
      {"?       TXT", "A       TXT", true}, {"?       TXT", "AB      TXT", false},
      {"A??????????", "ABC     DOC", true}, {"A??????????", "BA      DOC", false},
      {"README  TXT", "README  TXT", true}, {"README  TXT", "README  TX ", false},
      {"???????????", "LABEL NAME ", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pc::dos::fcb_matches(fcb_literal(c.pattern), fcb_literal(c.name)), c.match)
        << c.pattern << " / " << c.name;
}

TEST(DosNamesTest, DisplayNames) {
  EXPECT_EQ(pc::dos::fcb_display(fcb_literal("README  TXT")), "README.TXT");
  EXPECT_EQ(pc::dos::fcb_display(fcb_literal("README     ")), "README");
  EXPECT_EQ(pc::dos::fcb_display(fcb_literal("A B     C  ")), "A B.C");
  EXPECT_EQ(pc::dos::fcb_display(pc::dos::fcb_dot()), ".");
  EXPECT_EQ(pc::dos::fcb_display(pc::dos::fcb_dotdot()), "..");
  EXPECT_EQ(pc::dos::fcb_display(pc::dos::fcb_label("accounting1")), "ACCOUNTI.NG1");
}

TEST(DosNamesTest, HostNamesMapBothWays) {
  struct Case {
    const char* host;
    const char* fcb;  // nullptr: invisible to DOS
  };
  const Case cases[] = {
      {"README.TXT", "README  TXT"},
      {"readme.txt", "README  TXT"},
      {"ReadMe", "README     "},
      {"a b.c", "A B     C  "},
      {"\xc3\xa9t\xc3\xa9.txt", "\x90T\x90     TXT"},  // UTF-8 of code page 437 letters
      {"longfilename.txt", nullptr},
      {"file.text", nullptr},
      {"file.", nullptr},
      {".profile", nullptr},
      {"a.b.c", nullptr},
      {"a+b.txt", nullptr},
      {"file .txt", nullptr},
      {"a\x01", nullptr},
      {"\xe2\x82\xac.txt", nullptr},  // the euro sign: not in code page 437
      {"\xff.txt", nullptr},          // not UTF-8
      {"a*.txt", nullptr},
  };
  for (const Case& c : cases) {
    const auto got = pc::dos::fcb_from_host(c.host);
    if (c.fcb == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.host;
      continue;
    }
    ASSERT_TRUE(got.has_value()) << c.host;
    EXPECT_EQ(eleven(*got), c.fcb) << c.host;
  }
  EXPECT_EQ(pc::dos::fcb_to_host(fcb_literal("README  TXT")), "README.TXT");
  EXPECT_EQ(pc::dos::fcb_to_host(fcb_literal("\x90T\x90     TXT")), "\xc3\x89T\xc3\x89.TXT");
}

TEST(DosNamesTest, DevicesFoundWhateverTheExtension) {
  struct Case {
    const char* name;
    bool device;
  };
  const Case cases[] = {{"NUL", true},   {"nul.txt", true},  {"CON", true},   {"aux.dat", true},
                        {"prn", true},   {"CLOCK$", true},   {"com1", true},  {"COM4.X", true},
                        {"LPT1", true},  {"lpt3.prn", true}, {"COM5", false}, {"LPT4", false},
                        {"NULL", false}, {"CONFIG", false},  {"NU", false},   {"CLOCK", false}};
  for (const Case& c : cases) {
    const auto n = pc::dos::parse_component(c.name);
    ASSERT_TRUE(n.has_value()) << c.name;
    EXPECT_EQ(pc::dos::device_for(n->fcb).has_value(), c.device) << c.name;
  }
}

TEST(DosPathTest, DriveLetters) {
  struct Case {
    const char* text;
    bool valid;
    uint8_t drive;
    const char* rest;
  };
  const Case cases[] = {
      {"C:\\X", true, 2, "\\X"}, {"d:x", true, 3, "x"},  {"x", true, 2, "x"},  {"", true, 2, ""},
      {"1:\\X", false, 0, ""},   {"\\:X", false, 0, ""}, {"Z:", true, 25, ""},
  };
  for (const Case& c : cases) {
    const pc::dos::DriveSplit s = pc::dos::split_drive(c.text, 2);
    EXPECT_EQ(s.valid, c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_EQ(s.drive, c.drive) << c.text;
    EXPECT_EQ(s.rest, c.rest) << c.text;
  }
}

std::string joined(const std::vector<FcbName>& dirs) {
  std::string out;
  for (const FcbName& d : dirs)
    out += "\\" + pc::dos::fcb_display(d);
  return out;
}

TEST(DosPathTest, ComponentsAgainstTheCurrentDirectory) {
  const std::vector<FcbName> cwd = {fcb_literal("DATA       "), fcb_literal("2024       ")};
  using pc::dos::FinalKind;
  struct Case {
    const char* rest;
    const char* dirs;
    FinalKind final_kind;
    const char* final_name;
  };
  const Case cases[] = {
      {"x.txt", "\\DATA\\2024", FinalKind::kName, "X.TXT"},
      {"\\x.txt", "", FinalKind::kName, "X.TXT"},
      {"/a/b/c", "\\A\\B", FinalKind::kName, "C"},
      {"..\\x", "\\DATA", FinalKind::kName, "X"},
      {"..\\..\\..\\..\\x", "", FinalKind::kName, "X"},  // ".." at the root stays at the root
      {"\\..\\..\\etc\\passwd", "\\ETC", FinalKind::kName, "PASSWD"},
      {".\\.\\x", "\\DATA\\2024", FinalKind::kName, "X"},
      {"sub\\", "\\DATA\\2024\\SUB", FinalKind::kNone, ""},
      {"\\", "", FinalKind::kNone, ""},
      {"..", "\\DATA\\2024", FinalKind::kDotDot, ""},
      {".", "\\DATA\\2024", FinalKind::kDot, ""},
      {"a\\*.*", "\\DATA\\2024\\A", FinalKind::kName, "????????.???"},
      {"verylongdirname\\x", "\\DATA\\2024\\VERYLONG", FinalKind::kName, "X"},
  };
  for (const Case& c : cases) {
    const auto parsed = pc::dos::parse_path(c.rest, 2, cwd);
    ASSERT_TRUE(std::holds_alternative<pc::dos::DosPath>(parsed)) << c.rest;
    const pc::dos::DosPath& p = std::get<pc::dos::DosPath>(parsed);
    EXPECT_EQ(joined(p.dirs), c.dirs) << c.rest;
    EXPECT_EQ(p.final_kind, c.final_kind) << c.rest;
    if (c.final_kind == FinalKind::kName) {
      EXPECT_EQ(pc::dos::fcb_display(p.final.fcb), c.final_name) << c.rest;
    }
  }
}

TEST(DosPathTest, RefusedPaths) {
  using pc::dos::PathFault;
  struct Case {
    const char* rest;
    PathFault fault;
  };
  const Case cases[] = {
      {"", PathFault::kBadPath},
      {"a\\\\b", PathFault::kBadPath},
      {"\\\\server\\x", PathFault::kBadPath},
      {"*\\x", PathFault::kBadPath},
      {"a|b\\x", PathFault::kBadPath},
      {"a\x01\\x", PathFault::kBadPath},
      {"a\\b|c", PathFault::kBadFinalName},
      {"a\\.x.y", PathFault::kBadFinalName},
      {"...", PathFault::kBadFinalName},
  };
  for (const Case& c : cases) {
    const auto parsed = pc::dos::parse_path(c.rest, 2, {});
    ASSERT_TRUE(std::holds_alternative<PathFault>(parsed)) << c.rest;
    EXPECT_EQ(std::get<PathFault>(parsed), c.fault) << c.rest;
  }
}

TEST(DosPathTest, AsDirectory) {
  const auto p = std::get<pc::dos::DosPath>(pc::dos::parse_path("a\\b\\..", 2, {}));
  EXPECT_EQ(joined(p.as_directory()), "\\A");
  const auto q = std::get<pc::dos::DosPath>(pc::dos::parse_path("a\\b", 2, {}));
  EXPECT_EQ(joined(q.as_directory()), "\\A\\B");
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extlib/doserr/dos_error.hpp"
#include "extlib/search/search.hpp"
#include "tests/extlib/search/search_fixture.hpp"
#include "tests/support/session.hpp"

namespace {

using search_test::enumerate;
using search_test::file_count;
using search_test::rest_of_enumeration;
using support::nil;
using support::num;
using support::Session;
using support::text;
using Names = std::vector<std::string>;

int ferror(Session& s) {
  return static_cast<int>(s.call(extlib::FERROR).number);
}

// A.TXT, B.TXT and C.DAT in the root of drive C.
void make_three_files(Session& s) {
  for (const char* name : {"A.TXT", "B.TXT", "C.DAT"})
    s.c_dir().write(name, "x");
}

TEST(FindTest, ListsWithoutASpecificationYieldNothingAndAskNoDos) {
  const std::vector<rt::Argument> lists[] = {
      {text("")}, {text(" ;, ,;  ")}, {}, {nil()}, {num(5)}, {text(""), num(0x96)},
  };
  for (const std::vector<rt::Argument>& args : lists) {
    Session s;
    make_three_files(s);
    s.lib().dos_error.last_code = 7;  // as a failure before left it
    pc::Trace& trace = s.trace();
    EXPECT_EQ(s.call(extlib::FINDFIRST, args).text, "");
    EXPECT_EQ(s.call(extlib::FINDNEXT).text, "");
    EXPECT_EQ(file_count(s, args), 0);
    EXPECT_EQ(trace.count(search_test::kDos), 0u);
    EXPECT_EQ(ferror(s), 7) << "the last error code stays as it was";
  }
}

TEST(FindTest, FindNextBeforeAnyFindFirstYieldsNothingWithoutDos) {
  Session s;
  make_three_files(s);
  pc::Trace& trace = s.trace();
  EXPECT_EQ(s.call(extlib::FINDNEXT).text, "");
  EXPECT_EQ(s.call(extlib::FINDNEXT, {text("*.*")}).text, "") << "its arguments are not read";
  EXPECT_EQ(trace.count(search_test::kDos), 0u);
}

TEST(FindTest, SpecificationsAreTakenInListOrder) {
  const struct {
    const char* list;
    Names names;
  } cases[] = {
      {"*.TXT", {"A.TXT", "B.TXT"}},
      {"*.DAT *.TXT", {"C.DAT", "A.TXT", "B.TXT"}},
      {"*.XYZ *.TXT", {"A.TXT", "B.TXT"}},  // the first matches nothing
      {"  ;*.XYZ;,*.TXT ,, C.DAT;", {"A.TXT", "B.TXT", "C.DAT"}},
      {"*.TXT A*.*", {"A.TXT", "B.TXT", "A.TXT"}},  // overlapping: returned once for each
      {"a.txt", {"A.TXT"}},                         // as the list holds it: DOS upper-cases it itself
      {"NONE.* *.XYZ", {}},
  };
  Session s;
  make_three_files(s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(enumerate(s, {text(c.list)}), c.names);
    EXPECT_EQ(ferror(s), 0) << "the end of a directory is no failure";
    EXPECT_EQ(file_count(s, {text(c.list)}), static_cast<double>(c.names.size()));
  }
}

TEST(FindTest, ARefusedSpecificationDoesNotStopTheEnumeration) {
  const struct {
    const char* list;
    Names names;
    int ferror_after_enumeration;
    int ferror_after_count;
  } cases[] = {
      {"C:\\*.TXT Q:*.* C:\\*.DAT", {"A.TXT", "B.TXT", "C.DAT"}, 0, 0},
      {"Q:*.* C:*.TXT", {"A.TXT", "B.TXT"}, 0, 0},
      {"C:*.TXT Q:*.*", {"A.TXT", "B.TXT"}, 15, 15},  // invalid drive
      {"*.DAT NODIR\\*.*", {"C.DAT"}, 3, 3},          // path not found
      {"NODIR\\*.* Q:*.*", {}, 15, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    Session s;
    make_three_files(s);
    EXPECT_EQ(enumerate(s, {text(c.list)}), c.names);
    EXPECT_EQ(ferror(s), c.ferror_after_enumeration);
    EXPECT_EQ(file_count(s, {text(c.list)}), static_cast<double>(c.names.size()));
    EXPECT_EQ(ferror(s), c.ferror_after_count) << "the outcome of the list's last specification";
  }
}

TEST(FindTest, TheEnumerationSearchesTheFirst400CharactersOnly) {
  Session s;
  for (const char* name : {"A.TX", "B.TXT", "LAST.DAT"})
    s.c_dir().write(name, "x");
  std::string list;
  for (int i = 0; i < 99; ++i)
    list += "N.N ";
  ASSERT_EQ(list.size(), 396u);
  list += "*.TXT LAST.DAT";  // characters 397 to 400 are "*.TX"
  EXPECT_EQ(enumerate(s, {text(list)}), Names{"A.TX"});
  EXPECT_EQ(file_count(s, {text(list)}), 2) << "the count takes the whole list: B.TXT and LAST.DAT";
}

TEST(FindTest, ACountBetweenFindFirstAndFindNextLeavesTheEnumerationAlone) {
  Session s;
  make_three_files(s);
  s.c_dir().mkdir("SUB");
  s.c_dir().write("SUB/X.TXT", "x");
  const char* list = "*.TXT SUB\\*.* *.DAT";
  EXPECT_EQ(s.call(extlib::FINDFIRST, {text(list)}).text, "A.TXT");
  EXPECT_EQ(file_count(s, {text("*.* SUB\\*.*"), num(0x96)}), 7);
  EXPECT_EQ(s.call(extlib::FINDNEXT).text, "B.TXT");
  EXPECT_EQ(file_count(s, {text("Q:*.*")}), 0);
  EXPECT_EQ(s.call(extlib::FINDNEXT).text, "X.TXT");
  EXPECT_EQ(file_count(s, {text("SUB\\X.TXT")}), 1);
  EXPECT_EQ(rest_of_enumeration(s), Names{"C.DAT"});
}

TEST(FindTest, AfterTheLastNameFindNextKeepsYieldingNothing) {
  Session s;
  make_three_files(s);
  EXPECT_EQ(enumerate(s, {text("*.TXT *.DAT")}), (Names{"A.TXT", "B.TXT", "C.DAT"}));
  pc::Trace& trace = s.trace();
  for (int i = 0; i < 3; ++i) {
    trace.clear();
    EXPECT_EQ(s.call(extlib::FINDNEXT).text, "");
    EXPECT_EQ(trace.count(search_test::kDos, 0x4F), 1u) << "DOS is asked once more to continue";
    EXPECT_EQ(trace.count(search_test::kDos, 0x4E), 0u);
  }
  trace.set_recording(false);
  // Well past the largest specification number: the number does not wrap round to the last specification.
  for (int i = 0; i < 33000; ++i) {
    if (s.call(extlib::FINDNEXT).text != "") {
      ADD_FAILURE() << "a name after " << i << " further calls";
      break;
    }
  }
}

TEST(FindTest, ANewFindFirstAbandonsTheEnumeration) {
  const struct {
    const char* second_list;
    const char* second_name;
    int ferror;
  } cases[] = {
      {"*.DAT", "C.DAT", 0},
      {"", "", 0},
      {"Q:*.*", "", 15},  // refused by DOS: the abandoned search is not continued either
      {"NODIR\\*.TXT", "", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second_list);
    Session s;
    make_three_files(s);
    EXPECT_EQ(s.call(extlib::FINDFIRST, {text("*.TXT")}).text, "A.TXT");
    EXPECT_EQ(s.call(extlib::FINDFIRST, {text(c.second_list)}).text, c.second_name);
    EXPECT_EQ(rest_of_enumeration(s), Names{});
    EXPECT_EQ(ferror(s), c.ferror);
  }
}

TEST(FindTest, SpecificationsAreCutToTheirBuffers) {
  const struct {
    size_t length;
    bool count;
    size_t received;
  } cases[] = {
      {255, false, 255}, {256, false, 255}, {300, false, 255},
      {511, true, 511},  {512, true, 511},  {600, true, 511},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + (c.count ? " count" : " enumeration"));
    Session s;
    search_test::ScriptedDos dos;
    dos.install(s.machine());
    const std::string spec(c.length, 'S');
    if (c.count) {
      file_count(s, {text(spec + " T")});
    } else {
      s.call(extlib::FINDFIRST, {text(spec + " T")});
    }
    EXPECT_EQ(dos.specifications, (Names{std::string(c.received, 'S'), "T"}));
  }
}

TEST(FindTest, FailuresOfTheSearchAreRecordedAndPassedBy) {
  Session s;
  search_test::ScriptedDos dos;
  dos.install(s.machine());
  using D = search_test::ScriptedDos;
  dos.answers = {
      D::entry("X.TXT"),
      D::fail(0x15),  // the first specification's search breaks off
      D::fail(0x05),  // the second's is refused
      D::entry("RO.TXT", 0x21),
      D::entry("Y.TXT", 0x20),
      D::fail(0x12),
  };
  EXPECT_EQ(s.call(extlib::FINDFIRST, {text("A B C")}).text, "X.TXT");
  EXPECT_EQ(ferror(s), 0);
  EXPECT_EQ(s.call(extlib::FINDNEXT).text, "Y.TXT");
  EXPECT_EQ(ferror(s), 0) << "after a found entry";
  EXPECT_EQ(dos.specifications, (Names{"A", "B", "C"}));
  EXPECT_EQ(s.call(extlib::FINDNEXT).text, "");
  EXPECT_EQ(ferror(s), 0);
}

TEST(FindTest, ANameFieldWithoutTerminatorYieldsItsTwelveCharacters) {
  Session s;
  search_test::ScriptedDos dos;
  dos.install(s.machine());
  dos.answers = {search_test::ScriptedDos::entry("ABCDEFGHIJKLMNOP")};
  EXPECT_EQ(s.call(extlib::FINDFIRST, {text("*.*")}).text, "ABCDEFGHIJKL");
}

}  // namespace

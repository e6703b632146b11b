#include <gtest/gtest.h>

#include <string>

#include "extlib/sysinfo/sysinfo.hpp"
#include "tests/support/session.hpp"

namespace {

using support::nil;
using support::num;
using support::Session;
using support::text;

TEST(ChrFoundTest, EveryCharacterOfTheFirstMustOccurInTheSecond) {
  struct Case {
    std::string chars;
    std::string in;
    bool found;
  };
  const Case cases[] = {
      {"AB", "CAB", true},
      {"BA", "CAB", true},
      {"a", "A", false},  // exact byte values: case matters
      {"A", "a", false},
      {"AAA", "xA", true},  // a repeated character needs one occurrence
      {"ABD", "ABC", false},
      {"D", "ABCD", true},  // found at the very end
      {"", "A", false},
      {"A", "", false},
      {"", "", false},
      {std::string("A\0Z", 3), "A", true},  // each text ends at its first zero byte
      {"Z", std::string("A\0Z", 3), false},
      {std::string("\0A", 2), "A", false},  // that makes the first text empty
      {"\xE9\xFF", "\xFF\x80\xE9", true},   // bytes above 7Fh compare as they are
      {"\xE9", "\x69", false},
  };
  Session s;
  for (const Case& c : cases) {
    EXPECT_EQ(s.call(extlib::CHRFOUND, {text(c.chars), text(c.in)}).logical, c.found)
        << "'" << c.chars << "' in '" << c.in << "'";
  }
}

TEST(ChrFoundTest, AnArgumentThatIsNotTextCountsAsEmpty) {
  Session s;
  const std::vector<rt::Argument> calls[] = {{num(65), text("A")}, {text("A"), num(65)}, {nil(), text("A")},
                                             {text("A"), nil()},   {text("A")},          {}};
  for (const std::vector<rt::Argument>& args : calls)
    EXPECT_EQ(s.call(extlib::CHRFOUND, args).logical, false) << args.size();
}

TEST(ChrFoundTest, LongTextsAreHandledWhole) {
  Session s;
  std::string all;
  for (int b = 1; b < 256; ++b)
    all += static_cast<char>(b);
  const std::string haystack = std::string(60000, 'x') + all;
  EXPECT_EQ(s.call(extlib::CHRFOUND, {text(all), text(haystack)}).logical, true);
  EXPECT_EQ(s.call(extlib::CHRFOUND, {text(all), text(std::string(65000, 'x'))}).logical, false);
}

}  // namespace

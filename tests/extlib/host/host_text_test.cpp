#include <gtest/gtest.h>

#include "extlib/host/host_text.hpp"
#include "extlib/library.hpp"
#include "tests/support/session.hpp"

namespace {

using support::num;
using support::Session;
using support::text;

TEST(HostTextTest, DupCopiesTheTextAndItsTerminator) {
  Session s;
  extlib::TextCopy copy;
  std::vector<uint8_t> bytes;
  const size_t blocks_before = s.runtime().heap().live_blocks();
  std::vector<rt::Argument> args{text("abc")};
  const rt::Value posted = s.runtime().call(
      "DUP",
      [&] {
        copy = extlib::param_text_dup(s.lib(), 1);
        bytes = s.memory().bytes_at(copy.block, 4);
        EXPECT_GE(s.runtime().heap().block_size(copy.block), 4u);
        extlib::return_text_free(s.lib(), copy.block, copy.length);
      },
      args);
  EXPECT_EQ(copy.length, 3);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 'b', 'c', 0}));
  EXPECT_EQ(posted.text, "abc");
  EXPECT_EQ(s.runtime().heap().live_blocks(), blocks_before);
}

TEST(HostTextTest, DupOfANonTextAndOfTheLongestText) {
  Session s;
  std::vector<rt::Argument> args{num(5), text(std::string(65535, 'x'))};
  s.runtime().call(
      "DUP",
      [&] {
        const extlib::TextCopy none = extlib::param_text_dup(s.lib(), 1);
        EXPECT_EQ(none.length, 0);
        EXPECT_EQ(s.memory().read8(none.block), 0);
        const extlib::TextCopy longest = extlib::param_text_dup(s.lib(), 2);
        EXPECT_EQ(longest.length, 0xFFFE);
        EXPECT_EQ(s.memory().read8(longest.block + 0xFFFD), 'x');
        EXPECT_EQ(s.memory().read8(longest.block + 0xFFFE), 0);
        s.runtime().host_free(none.block);
        s.runtime().host_free(longest.block);
      },
      args);
  std::string why;
  EXPECT_TRUE(s.runtime().heap().check(&why)) << why;
}

}  // namespace

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "extlib/search/token.hpp"
#include "pc/memory.hpp"

namespace {

constexpr pc::FarPtr kText{0x2000, 0x0100};
constexpr pc::FarPtr kDelimiters{0x3000, 0x0000};
constexpr pc::FarPtr kDestination{0x4000, 0x0000};

// Places a text (and a delimiter set, when one is given) in memory; std::nullopt passes the null set.
void place(pc::Memory& mem, pc::FarPtr at, const std::string& bytes) {
  mem.store(at, bytes);
  mem.write8(at + static_cast<uint16_t>(bytes.size()), 0);
}
pc::FarPtr delimiter_set(pc::Memory& mem, const std::optional<std::string>& set) {
  if (!set) return pc::kNullPtr;
  place(mem, kDelimiters, *set);
  return kDelimiters;
}

struct LocateCase {
  std::string text;
  std::optional<std::string> delimiters;  // none: the null set
  int16_t n;
  uint16_t start;  // offset of the span's start from the text's beginning
  uint16_t length;
  uint16_t position;
};

TEST(TokenLocateTest, SpansOfTheTable) {
  const LocateCase cases[] = {
      // No token at all: the start stays at the text's beginning, whatever the number.
      {"", std::nullopt, 1, 0, 0, 0},
      {"", std::nullopt, -1, 0, 0, 0},
      {"  ,.;", std::nullopt, 1, 0, 0, 0},
      {"  ,.;", std::nullopt, -1, 0, 0, 0},
      {"  ,.;", std::nullopt, -2, 0, 0, 0},
      // 0 finds nothing, even where tokens are.
      {"AB CD", std::nullopt, 0, 0, 0, 0},
      // Leading, repeated and trailing delimiters are skipped.
      {"  AB", std::nullopt, 1, 2, 2, 3},
      {"AB   CD", std::nullopt, 2, 5, 2, 6},
      {"AB , CD  ", std::nullopt, 2, 5, 2, 6},
      {"AB , CD  ", std::nullopt, 3, 7, 0, 0},  // beyond the count: just behind the last token
      {"AB CD", std::nullopt, 5, 5, 0, 0},
      // The last token, whether delimiters follow it or not.
      {"AB CD", std::nullopt, -1, 3, 2, 4},
      {"AB CD  ", std::nullopt, -1, 3, 2, 4},
      {"ONE", std::nullopt, -1, 0, 3, 1},
      // Other negative numbers find nothing; the start lies behind the last token.
      {"AB CD  ", std::nullopt, -2, 5, 0, 0},
      {"AB CD  ", std::nullopt, -32768, 5, 0, 0},
      // The empty set is the default set, as the null one is.
      {"A\tB\nC\rD\x8A"
       "E\x8D"
       "F",
       std::string(), 6, 10, 1, 11},
      {"A\tB\nC\rD\x8A"
       "E\x8D"
       "F",
       std::nullopt, 4, 6, 1, 7},
      // Underscore, backslash and digits are no default delimiters.
      {"A_B\\C1 D", std::nullopt, 1, 0, 6, 1},
      // A set of its own: only its bytes separate, compared exactly.
      {"AxBXC", std::string("x"), 2, 2, 3, 3},
      {"AxBXC", std::string("x"), -1, 2, 3, 3},
      {"A B;C", std::string(";"), 1, 0, 3, 1},
      {"\xFF\xFEZ\xFE", std::string("\xFE"), 2, 2, 1, 3},
  };
  pc::Memory mem;
  for (const LocateCase& c : cases) {
    SCOPED_TRACE("'" + c.text + "' n=" + std::to_string(c.n));
    place(mem, kText, c.text);
    const extlib::TokenSpan span = extlib::token_locate(mem, kText, delimiter_set(mem, c.delimiters), c.n);
    EXPECT_EQ(span.start, kText + c.start);
    EXPECT_EQ(span.length, c.length);
    EXPECT_EQ(span.position, c.position);
  }
}

TEST(TokenLocateTest, TheDefaultSetIsExactlyItsTwentyThreeBytes) {
  const std::string expected(" .,!?/;:()^#&%+-*\"\t\n\r\x8A\x8D");
  ASSERT_EQ(expected.size(), 23u);
  pc::Memory mem;
  for (int b = 1; b < 256; ++b) {
    const std::string t = std::string("A") + static_cast<char>(b) + "B";
    place(mem, kText, t);
    const bool separates = expected.find(static_cast<char>(b)) != std::string::npos;
    const extlib::TokenSpan second = extlib::token_locate(mem, kText, pc::kNullPtr, 2);
    EXPECT_EQ(second.length, separates ? 1 : 0) << "byte " << b;
    EXPECT_EQ(second.position, separates ? 3 : 0) << "byte " << b;
  }
}

// Counts the bytes read within the watched text.
struct ReadCounter : pc::MemoryWatcher {
  int reads = 0;
  void on_access(uint32_t, bool write) override {
    if (!write) ++reads;
  }
};

TEST(TokenLocateTest, ReadsOnlyAsFarAsTheAnswerNeeds) {
  pc::Memory mem;
  place(mem, kText, "AB CD EF GH");
  ReadCounter counter;
  mem.set_watcher(&counter, kText.linear(), kText.linear() + 11);
  extlib::token_locate(mem, kText, pc::kNullPtr, 0);
  EXPECT_EQ(counter.reads, 0) << "n = 0 does not read the text";
  extlib::token_locate(mem, kText, pc::kNullPtr, 2);
  EXPECT_EQ(counter.reads, 6) << "up to the delimiter behind CD";
  counter.reads = 0;
  extlib::token_locate(mem, kText, pc::kNullPtr, -1);
  EXPECT_EQ(counter.reads, 12) << "the last token needs the whole text and its terminator";
  mem.set_watcher(nullptr, 0, 0);
}

TEST(TokenLocateTest, OffsetsWrapWithinTheSegment) {
  pc::Memory mem;
  const pc::FarPtr near_end{0x2000, 0xFFFD};
  place(mem, near_end, "AB CD");  // "CD" lies at offsets 0000h and 0001h
  const extlib::TokenSpan span = extlib::token_locate(mem, near_end, pc::kNullPtr, 2);
  EXPECT_EQ(span.start, (pc::FarPtr{0x2000, 0x0000}));
  EXPECT_EQ(span.length, 2);
  EXPECT_EQ(span.position, 4);
}

TEST(TokenLocateTest, ASegmentWithoutATerminatorEndsAsTheLongestText) {
  pc::Memory mem;
  const pc::FarPtr segment{0x5000, 0x0000};
  for (uint32_t i = 0; i < 0x10000; ++i)
    mem.write8(segment + static_cast<uint16_t>(i), 'A');
  const extlib::TokenSpan span = extlib::token_locate(mem, segment, pc::kNullPtr, -1);
  EXPECT_EQ(span.start, segment);
  EXPECT_EQ(span.length, 0xFFFF);
  EXPECT_EQ(extlib::token_locate(mem, segment, pc::kNullPtr, 2).length, 0);
}

struct CopyCase {
  std::string text;
  int16_t n;
  uint16_t capacity;
  std::string copied;
};

TEST(TokenCopyTest, CopiesTheTokenAndATerminatorWithinTheDestination) {
  const CopyCase cases[] = {
      {"AB CD EF", 2, 256, "CD"},
      {"AB CD EF  ", -1, 256, "EF"},
      {"AB CD EF  ", -2, 256, "EF"},  // every negative number is the last token here
      {"AB CD EF", -32768, 256, "EF"},
      {"AB CD EF", 4, 256, ""},
      {"AB CD EF", 0, 256, ""},
      {" ;, ", 1, 256, ""},
      {"", -1, 256, ""},
      {"ABCDEF GH", 1, 4, "ABC"},  // cut to the destination: three characters and the terminator
      {"ABC", 1, 4, "ABC"},
      {"ABC", 1, 1, ""},
  };
  pc::Memory mem;
  for (const CopyCase& c : cases) {
    SCOPED_TRACE("'" + c.text + "' n=" + std::to_string(c.n) + " capacity " + std::to_string(c.capacity));
    place(mem, kText, c.text);
    for (uint16_t i = 0; i < 300; ++i)
      mem.write8(kDestination + i, 0xEE);
    EXPECT_EQ(extlib::token_copy(mem, kText, pc::kNullPtr, c.n, kDestination, c.capacity), kDestination);
    EXPECT_EQ(mem.cstring(kDestination, 300), c.copied);
    const uint16_t behind = static_cast<uint16_t>(c.copied.size() + 1);
    EXPECT_EQ(mem.read8(kDestination + behind), 0xEE) << "nothing behind the terminator";
    EXPECT_LE(behind, c.capacity);
  }
}

TEST(TokenCopyTest, ACapacityOfZeroWritesNothing) {
  pc::Memory mem;
  place(mem, kText, "AB");
  mem.write8(kDestination, 0xEE);
  extlib::token_copy(mem, kText, pc::kNullPtr, 1, kDestination, 0);
  EXPECT_EQ(mem.read8(kDestination), 0xEE);
}

TEST(TextCopyTest, CopyNCopiesExactlyCountBytesThenATerminator) {
  const struct {
    std::string source;  // bytes in memory, the terminator written behind them
    uint16_t count;
    std::string copied;  // count bytes and the terminator
  } cases[] = {
      {"ABC", 0, std::string("\0", 1)},
      {"ABC", 2, std::string("AB\0", 3)},
      {"ABC", 3, std::string("ABC\0", 4)},
      // Beyond the source's own terminator: it and the bytes behind it come along.
      {std::string("AB\0XY", 5), 5, std::string("AB\0XY\0", 6)},
  };
  pc::Memory mem;
  for (const auto& c : cases) {
    place(mem, kText, c.source);
    for (uint16_t i = 0; i < 16; ++i)
      mem.write8(kDestination + i, 0xEE);
    EXPECT_EQ(extlib::text_copy_n(mem, kDestination, kText, c.count), kDestination);
    const std::vector<uint8_t> got = mem.bytes_at(kDestination, static_cast<uint32_t>(c.copied.size() + 1));
    EXPECT_EQ(std::string(got.begin(), got.end() - 1), c.copied) << c.count;
    EXPECT_EQ(got.back(), 0xEE) << "nothing behind offset count";
  }
}

TEST(TextCopyTest, CopyTakesTheTextWithItsTerminator) {
  pc::Memory mem;
  place(mem, kText, std::string("NAME.EXT\0REST", 13));
  for (uint16_t i = 0; i < 16; ++i)
    mem.write8(kDestination + i, 0xEE);
  EXPECT_EQ(extlib::text_copy(mem, kDestination, kText), kDestination);
  EXPECT_EQ(mem.cstring(kDestination), "NAME.EXT");
  EXPECT_EQ(mem.read8(kDestination + 9), 0xEE);
  place(mem, kText, "");
  extlib::text_copy(mem, kDestination, kText);
  EXPECT_EQ(mem.read8(kDestination), 0);
  EXPECT_EQ(mem.read8(kDestination + 1), 'A');
}

}  // namespace

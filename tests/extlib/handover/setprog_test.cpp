#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extlib/handover/launcher_block.hpp"
#include "extlib/handover/setprog.hpp"
#include "extlib/library.hpp"
#include "pc/memory_map.hpp"
#include "tests/support/session.hpp"

namespace {

using support::num;
using support::Session;
using support::text;

constexpr uint8_t kUntouched = 0xEE;  // what the test leaves in the block before a call

// Every write to modelled memory, in the order made.
struct WriteLog : pc::MemoryWatcher {
  std::vector<uint32_t> writes;
  void on_access(uint32_t linear, bool write) override {
    if (write) writes.push_back(linear);
  }
};

pc::Profile profile(pc::Parent parent, uint8_t dos_major = 5, uint8_t dos_minor = 0) {
  pc::Profile p;
  p.parent = parent;
  p.dos_major = dos_major;
  p.dos_minor = dos_minor;
  return p;
}

// "ABC...ZABC..." so that a shifted or repeated byte shows.
std::string letters(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i)
    s += static_cast<char>('A' + i % 26);
  return s;
}

// A program run with SETPROG at hand: its block, and every memory write that a call makes.
class Handover {
 public:
  explicit Handover(pc::Profile p = profile(pc::Parent::kLauncher)) : s(std::move(p)) {}

  pc::FarPtr block() { return {s.pc().launcher_block_segment(), 0}; }
  // The block and the 0Fh bytes of launcher memory behind it.
  std::vector<uint8_t> block_bytes() { return s.memory().bytes_at(block(), 0x150); }

  // Fills the command area and the launcher memory behind the block with kUntouched.
  void mark_block() {
    for (uint16_t off = 0x81; off < 0x150; ++off)
      s.memory().write8(block() + off, kUntouched);
  }

  rt::Value call(std::vector<rt::Argument> args) {
    log.writes.clear();
    return s.runtime().call(
        "SETPROG",
        [this] {
          s.memory().set_watcher(&log, 0, pc::Memory::kSize - 1);
          extlib::SETPROG(s.lib());
          s.memory().set_watcher(nullptr, 0, 0);
        },
        args);
  }

  Session s;
  WriteLog log;
};

class SetprogTest : public ::testing::Test, public Handover {};

void expect_logical(const rt::Value& v, bool expected) {
  ASSERT_EQ(v.kind, rt::Value::Kind::kLogical);
  EXPECT_EQ(v.logical, expected);
}

TEST_F(SetprogTest, CopiesTheCommandByteByByteThenWritesTheLength) {
  rt::Value by_reference = rt::Value::of_text("REF");
  struct Case {
    const char* what;
    std::vector<rt::Argument> args;
    std::string written;  // the bytes expected from 81h on; behind them the block stays as it was
    uint8_t length;
  };
  const Case cases[] = {
      {"191 characters and the zero byte", {text(letters(191))}, letters(191) + std::string(1, '\0'), 191},
      {"exactly 192: no zero byte", {text(letters(192))}, letters(192), 0xC0},
      {"200: the first 192", {text(letters(200))}, letters(192), 0xC0},
      {"empty text: only the zero byte", {text("")}, std::string(1, '\0'), 0},
      {"a zero byte inside ends the copy", {text(std::string("AB\0CD", 5))}, std::string("AB\0", 3), 2},
      {"bytes as they are, no case change or CR",
       {text("tarvofs /c1\r\xE9")},
       std::string("tarvofs /c1\r\xE9\0", 14),
       13},
      {"a text passed by reference", {support::ref(by_reference)}, std::string("REF\0", 4), 3},
      {"no argument", {}, "", 0},
      {"a numeric argument", {num(5)}, "", 0},
      {"NIL", {support::nil()}, "", 0},
      {"only argument 1 counts", {num(1), text("B")}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mark_block();
    s.memory().write8(block() + 0x80, 0x55);
    const std::vector<uint8_t> before = block_bytes();

    expect_logical(call(c.args), true);

    std::vector<uint8_t> expected = before;
    expected[0x80] = c.length;
    for (size_t i = 0; i < c.written.size(); ++i)
      expected[0x81 + i] = static_cast<uint8_t>(c.written[i]);
    EXPECT_EQ(block_bytes(), expected);

    // One write per byte copied, upward from 81h, and the length last: nothing else in the whole memory.
    std::vector<uint32_t> order;
    for (uint32_t i = 0; i < c.written.size(); ++i)
      order.push_back(block().linear() + 0x81 + i);
    order.push_back(block().linear() + 0x80);
    EXPECT_EQ(log.writes, order);
  }
}

TEST_F(SetprogTest, AShorterCommandLeavesTheRestOfTheEarlierOne) {
  expect_logical(call({text("ABCDEFGHIJ")}), true);
  expect_logical(call({text("xyz")}), true);
  const std::vector<uint8_t> area = s.memory().bytes_at(block() + 0x80, 13);
  EXPECT_EQ(area, (std::vector<uint8_t>{3, 'x', 'y', 'z', 0, 'E', 'F', 'G', 'H', 'I', 'J', 0, 0}));
}

TEST_F(SetprogTest, NoCommandKeepsTheWholeTextArea) {
  expect_logical(call({text("TARVOFS /C1")}), true);
  expect_logical(call({}), true);
  EXPECT_EQ(s.memory().read8(block() + 0x80), 0);
  EXPECT_EQ(s.memory().cstring(block() + 0x81), "TARVOFS /C1");
}

TEST_F(SetprogTest, AsksDosItsVersionOnceAndNothingElse) {
  pc::Trace& trace = s.trace();
  call({text("A")});
  ASSERT_EQ(trace.events().size(), 1u);
  EXPECT_EQ(trace.events()[0].vector, 0x21);
  EXPECT_EQ(trace.events()[0].before.ah(), 0x30);
}

TEST_F(SetprogTest, RecordsNoErrorCode) {
  extlib::DosErrorRecord& e = s.lib().dos_error;
  e.last_code = 5;
  e.error_class = 7;
  e.suggested_action = 4;
  e.error_locus = 1;
  expect_logical(call({text("A")}), true);
  s.memory().write_far(s.lib().link.overlay_saved_terminate, {pc::memory_map::kShellSegment, 0x0140});
  expect_logical(call({text("B")}), false);
  EXPECT_EQ(e.last_code, 5);
  EXPECT_EQ(e.error_class, 7);
  EXPECT_EQ(e.suggested_action, 4);
  EXPECT_EQ(e.error_locus, 1);
  EXPECT_EQ(e.dos_major, 0) << "the version asked for the hand-over is not the error record's";
}

// The parent is found through the overlay manager's saved copy of the terminate address: whatever lies
// there decides, and the PSP field, which names the overlay manager's handler, is never used.
TEST_F(SetprogTest, FollowsTheSavedTerminateAddressToTheBlock) {
  pc::Memory& mem = s.memory();
  const pc::FarPtr saved = s.lib().link.overlay_saved_terminate;

  // Another launcher's return point and block, in free memory, with two bytes of its own that no code of
  // the library reads.
  const pc::FarPtr other{0x9000, 0x0010};
  mem.store(other, "\x12\x34");
  mem.write16(other + 2, extlib::LauncherSignature);
  mem.write16(other + 4, 0x9100);
  mem.write_far(saved, other);
  const std::vector<uint8_t> own_block = block_bytes();
  expect_logical(call({text("XY")}), true);
  EXPECT_EQ(mem.bytes_at({0x9100, 0x80}, 4), (std::vector<uint8_t>{2, 'X', 'Y', 0}));
  EXPECT_EQ(block_bytes(), own_block);

  // The PSP naming the launcher does not help when the saved copy names the shell.
  mem.write_far({pc::memory_map::kPspSegment, 0x0A}, {pc::memory_map::kLauncherSegment, 0x0180});
  mem.write_far(saved, {pc::memory_map::kShellSegment, 0x0140});
  expect_logical(call({text("XY")}), false);
  EXPECT_TRUE(log.writes.empty());
}

struct VersionCase {
  uint8_t major;
  uint8_t minor;
  bool hands_over;
};

TEST(SetprogDosVersionTest, BelowDos3NothingIsWrittenEvenUnderTheLauncher) {
  const VersionCase cases[] = {{2, 0, false}, {2, 11, false}, {3, 0, true}, {3, 30, true}, {6, 22, true}};
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
    Handover f(profile(pc::Parent::kLauncher, c.major, c.minor));
    const std::vector<uint8_t> before = f.block_bytes();
    pc::Trace& trace = f.s.trace();
    expect_logical(f.call({text("TARVOFS")}), c.hands_over);
    EXPECT_EQ(trace.count(0x21, 0x30), 1u);
    if (c.hands_over) {
      EXPECT_EQ(f.s.memory().read8(f.block() + 0x80), 7);
    } else {
      EXPECT_TRUE(f.log.writes.empty());
      EXPECT_EQ(f.block_bytes(), before);
    }
  }
}

TEST(SetprogShellTest, FromThePromptNothingIsWritten) {
  for (uint8_t major : {uint8_t{2}, uint8_t{5}}) {
    SCOPED_TRACE(major);
    Handover f(profile(pc::Parent::kShell, major));
    EXPECT_EQ(f.s.pc().launcher_block_segment(), 0);
    expect_logical(f.call({text("TARVOFS /C1")}), false);
    EXPECT_TRUE(f.log.writes.empty());
    expect_logical(f.call({}), false);
    EXPECT_TRUE(f.log.writes.empty());
  }
}

}  // namespace

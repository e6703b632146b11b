#include <gtest/gtest.h>

#include <vector>

#include "tests/extlib/keyboard/keyboard_fixture.hpp"

namespace {

using keyboard_test::ch;
using keyboard_test::ext;
using keyboard_test::KeyboardTest;

// With nothing installed a pass is one read: no key gives key 0, the shift byte and count 0.
TEST_F(KeyboardTest, PollWithNothingInstalled) {
  s.memory().write8({0x40, 0x17}, 0x42);
  pc::Trace& t = s.trace();
  const extlib::KeyPoll none = extlib::key_poll(lib());
  EXPECT_EQ(none.key, 0);
  EXPECT_EQ(none.shift_flags, 0x42);
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(t.count(0x21), 1u);
  EXPECT_EQ(t.events().size(), 1u);

  type({ch('a'), ext(0x3B)});
  EXPECT_EQ(poll(), 'a');
  EXPECT_EQ(poll(), 28);
  EXPECT_EQ(kb().last_key, (std::array<uint16_t, 3>{28, 28, 28}));
  EXPECT_EQ(poll(), 0);
}

// A filter that consumes every key makes the poll read on until no key waits; key 0 never reaches it.
TEST_F(KeyboardTest, FilterThatConsumesEveryKey) {
  std::vector<uint16_t> seen;
  extlib::key_set_filter(lib(), [&](uint16_t key) -> uint16_t {
    seen.push_back(key);
    return 1;
  });
  type({ch('a'), ext(0x48), ch('b')});
  const extlib::KeyPoll p = extlib::key_poll(lib());
  EXPECT_EQ(p.key, 0);
  EXPECT_EQ(p.count, 0);
  EXPECT_EQ(seen, (std::vector<uint16_t>{'a', 5, 'b'}));
  EXPECT_EQ(poll(), 0);
  EXPECT_EQ(seen.size(), 3u);
}

// Any non-zero answer consumes; 0 lets the key go on. The filter step's flag says whether it was called.
TEST_F(KeyboardTest, FilterAnswerDecides) {
  extlib::key_set_filter(lib(), [](uint16_t key) -> uint16_t { return key == 'x' ? 0x8000 : 0; });
  type({ch('x'), ch('y')});
  EXPECT_EQ(poll(), 'y');
  EXPECT_EQ(poll(), 0);

  EXPECT_EQ(extlib::key_run_filter(lib(), 'x'), 0x8000);
  EXPECT_EQ(kb().procedure_ran, 1);
  EXPECT_EQ(extlib::key_run_filter(lib(), 'y'), 0);
  EXPECT_EQ(kb().procedure_ran, 1);
  EXPECT_EQ(extlib::key_run_filter(lib(), 0), 0);
  EXPECT_EQ(kb().procedure_ran, 0);
}

// Setting returns the procedure given; an empty one removes the filter, and keys pass unfiltered.
TEST_F(KeyboardTest, FilterIsReplacedAndRemoved) {
  int first = 0;
  int second = 0;
  const extlib::KeyFilter given =
      extlib::key_set_filter(lib(), [&](uint16_t) -> uint16_t { return static_cast<uint16_t>(++first); });
  EXPECT_EQ(given(0), 1);
  EXPECT_EQ(first, 1);  // called above through what the setter returned, never by the poll below
  extlib::key_set_filter(lib(), [&](uint16_t) -> uint16_t {
    ++second;
    return 0;
  });
  type({ch('a')});
  EXPECT_EQ(poll(), 'a');
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(extlib::key_set_filter(lib(), nullptr));
  type({ch('b')});
  EXPECT_EQ(poll(), 'b');
  EXPECT_EQ(second, 1);
  EXPECT_EQ(kb().procedure_ran, 0);
}

// While the filter runs, a poll made from inside it passes its keys on without calling the filter again.
TEST_F(KeyboardTest, PollInsideTheFilterIsNotFiltered) {
  std::vector<uint16_t> filtered;
  std::vector<uint16_t> inner;
  uint16_t guard_inside = 0;
  extlib::key_set_filter(lib(), [&](uint16_t key) -> uint16_t {
    filtered.push_back(key);
    guard_inside = kb().filter_guard;
    inner.push_back(poll());
    return key == 'a' ? 1 : 0;
  });
  type({ch('a'), ch('b'), ch('c')});
  EXPECT_EQ(poll(), 'c');  // 'a' consumed, 'b' read by the filter's own poll
  EXPECT_EQ(filtered, (std::vector<uint16_t>{'a', 'c'}));
  EXPECT_EQ(inner, (std::vector<uint16_t>{'b', 0}));
  EXPECT_EQ(guard_inside, 1);
  EXPECT_EQ(kb().filter_guard, 0);
  EXPECT_EQ(extlib::key_run_filter(lib(), 'q'), 0);  // the guard is down again: the filter is called
  EXPECT_EQ(filtered.size(), 3u);
}

// A filter may remove itself while it runs; it runs to its end, and the next key passes unfiltered.
TEST_F(KeyboardTest, FilterRemovingItself) {
  int calls = 0;
  extlib::key_set_filter(lib(), [&, marker = std::vector<int>(64, 7)](uint16_t) -> uint16_t {
    extlib::key_set_filter(lib(), nullptr);
    calls += marker[63];
    return 1;
  });
  type({ch('a'), ch('b')});
  EXPECT_EQ(poll(), 'b');
  EXPECT_EQ(calls, 7);
}

// The exit key ends the program from any read, also one made inside the filter.
TEST_F(KeyboardTest, ExitKeyInsideTheFilter) {
  extlib::key_set_filter(lib(), [&](uint16_t) -> uint16_t {
    poll();
    return 0;
  });
  type({ch('a'), ext(0x2E)});
  EXPECT_THROW(poll(), rt::ProgramExit);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "extlib/video/video.hpp"
#include "tests/extlib/keyboard/keyboard_fixture.hpp"

namespace {

using keyboard_test::ch;
using keyboard_test::ext;
using keyboard_test::KeyboardTest;

class HotKeyTest : public KeyboardTest {
 protected:
  // A hot-key procedure that records each key it is called with under its own tag.
  extlib::HotKeyProcedure recorder(char tag) {
    return [this, tag](uint16_t key, uint32_t&) -> uint16_t {
      calls.push_back({tag, key});
      return 0;
    };
  }
  struct Call {
    char tag;
    uint16_t key;
    friend bool operator==(const Call&, const Call&) = default;
  };
  std::vector<Call> calls;
};

// A hot key's procedure runs in place of returning the key, and the poll reads on.
TEST_F(HotKeyTest, HotKeyRunsAndThePollReadsOn) {
  EXPECT_EQ(extlib::hotkey_register(lib(), 'h', recorder('a')), 1);
  EXPECT_EQ(extlib::hotkey_register(lib(), 0xFFFF, recorder('b')), 1);  // F2, by its translated code
  type({ch('h'), ext(0x3C), ch('x'), ch('h')});
  const extlib::KeyPoll p = extlib::key_poll(lib());
  EXPECT_EQ(p.key, 'x');
  EXPECT_EQ(p.count, 0);
  EXPECT_EQ(calls, (std::vector<Call>{{'a', 'h'}, {'b', 0xFFFF}}));
  EXPECT_EQ(poll(), 0);  // the hot key is never returned
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_EQ(kb().hotkey_ran, 0);
  EXPECT_EQ(extlib::hotkey_dispatch(lib(), 'h'), 1);
  EXPECT_EQ(kb().hotkey_ran, 1);
  EXPECT_EQ(extlib::hotkey_dispatch(lib(), 'x'), 0);
  EXPECT_EQ(kb().hotkey_ran, 0);
}

// Registering: a key with an entry gets the new procedure; a new key the first free entry; an empty
// procedure frees the key's entry, after which the key is returned like any other.
TEST_F(HotKeyTest, RegisterReplaceAndFree) {
  extlib::hotkey_register(lib(), 'h', recorder('a'));
  extlib::hotkey_register(lib(), 'g', recorder('g'));
  EXPECT_EQ(extlib::hotkey_register(lib(), 'h', recorder('b')), 1);
  EXPECT_EQ(lib().hotkeys.entries[0].key, 'h');
  EXPECT_EQ(lib().hotkeys.entries[1].key, 'g');
  EXPECT_EQ(lib().hotkeys.entries[2].key, 0);
  type({ch('h')});
  EXPECT_EQ(poll(), 0);
  EXPECT_EQ(calls, (std::vector<Call>{{'b', 'h'}}));

  EXPECT_EQ(extlib::hotkey_register(lib(), 'h', nullptr), 1);
  EXPECT_EQ(lib().hotkeys.entries[0].key, 0);
  type({ch('h')});
  EXPECT_EQ(poll(), 'h');
  EXPECT_EQ(extlib::hotkey_register(lib(), 'q', nullptr), 1);  // no entry: nothing changes
  EXPECT_EQ(lib().hotkeys.entries[0].key, 0);
  EXPECT_EQ(extlib::hotkey_register(lib(), 'k', recorder('k')), 1);
  EXPECT_EQ(lib().hotkeys.entries[0].key, 'k');  // the freed entry is the first free one
  EXPECT_EQ(calls.size(), 1u);
}

// The table holds 32 keys: a 33rd distinct key, or freeing a key that has no entry, gives 0 and changes
// nothing, while a registered key can still be replaced or freed.
TEST_F(HotKeyTest, FullTable) {
  for (uint16_t k = 0x101; k <= 0x120; ++k)
    ASSERT_EQ(extlib::hotkey_register(lib(), k, recorder('t')), 1) << k;
  EXPECT_EQ(extlib::hotkey_register(lib(), 'z', recorder('z')), 0);
  EXPECT_EQ(extlib::hotkey_register(lib(), 'z', nullptr), 0);
  EXPECT_TRUE(std::none_of(lib().hotkeys.entries.begin(), lib().hotkeys.entries.end(),
                           [](const extlib::HotKeyTable::Entry& e) { return e.key == 'z' || e.key == 0; }));
  type({ch('z')});
  EXPECT_EQ(poll(), 'z');

  EXPECT_EQ(extlib::hotkey_register(lib(), 0x120, recorder('r')), 1);
  EXPECT_EQ(extlib::hotkey_register(lib(), 0x110, nullptr), 1);
  EXPECT_EQ(extlib::hotkey_register(lib(), 'z', recorder('z')), 1);
  EXPECT_EQ(lib().hotkeys.entries[15].key, 'z');
  type({ch('z')});
  EXPECT_EQ(poll(), 0);
  EXPECT_EQ(calls, (std::vector<Call>{{'z', 'z'}}));
}

// Key 0 never dispatches, even with a procedure stored under it, and neither does any key while hot keys
// are switched off.
TEST_F(HotKeyTest, NoDispatchForKeyZeroOrWhenSwitchedOff) {
  extlib::hotkey_register(lib(), 'h', recorder('h'));
  extlib::hotkey_register(lib(), 0, recorder('0'));
  EXPECT_EQ(lib().hotkeys.entries[1].key, 0);
  EXPECT_TRUE(lib().hotkeys.entries[1].procedure);
  EXPECT_EQ(poll(), 0);
  EXPECT_EQ(extlib::hotkey_dispatch(lib(), 0), 0);
  kb().hotkeys_enabled = 0;
  type({ch('h')});
  EXPECT_EQ(poll(), 'h');
  EXPECT_TRUE(calls.empty());
}

// The procedure runs with interrupts on, and they are on after every return of the dispatch, also when
// they were off before it.
TEST_F(HotKeyTest, InterruptsAreOnInsideAndAfter) {
  pc::Cpu& cpu = s.machine().cpu();
  std::vector<bool> inside;
  extlib::hotkey_register(lib(), 'h', [&](uint16_t, uint32_t&) -> uint16_t {
    inside.push_back(cpu.interrupts_enabled());
    cpu.cli();  // a procedure that leaves them off
    return 0;
  });
  for (bool enabled_before : {true, false}) {
    if (enabled_before) {
      cpu.sti();
    } else {
      cpu.cli();
    }
    EXPECT_EQ(extlib::hotkey_dispatch(lib(), 'h'), 1);
    EXPECT_TRUE(cpu.interrupts_enabled());
    type({ch('h'), ch('x')});
    cpu.cli();
    EXPECT_EQ(poll(), 'x');
    EXPECT_TRUE(cpu.interrupts_enabled());
  }
  EXPECT_EQ(inside, (std::vector<bool>{true, true, true, true}));
}

// The procedure gets the key and the callback context and may change the context; the next idle or
// hot-key call receives what it left.
TEST_F(HotKeyTest, ContextIsPassedAndTakenBack) {
  std::vector<uint32_t> seen;
  extlib::hotkey_register(lib(), 'h', [&](uint16_t key, uint32_t& context) -> uint16_t {
    seen.push_back(context);
    context = context + key;
    return 1;
  });
  uint32_t idle_seen = 0;
  extlib::key_set_idle(
      lib(), 0,
      [&](uint32_t& context) -> uint16_t {
        idle_seen = context;
        return 1;
      },
      0x1B);
  type({ch('h'), ch('h')});
  extlib::key_poll(lib());
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 'h'}));
  EXPECT_EQ(kb().callback_context, 2u * 'h');
  EXPECT_EQ(idle_seen, 2u * 'h');
}

// The cursor stands where it stood before the procedure ran: kept through INT 10h 0Fh and 03h, put back
// with the cursor setter on the page that the screen probe recorded.
TEST_F(HotKeyTest, CursorIsPutBack) {
  pc::Memory& mem = s.memory();
  mem.write16({0x40, 0x50}, 0x0A05);  // row 10, column 5 on page 0
  extlib::hotkey_register(lib(), 'h', [&](uint16_t, uint32_t&) -> uint16_t {
    pc::Regs r;
    r.ax = 0x0200;
    r.dx = 0x1801;
    s.machine().intr(0x10, r);
    return 0;
  });
  type({ch('h')});
  pc::Trace& t = s.trace();
  EXPECT_EQ(poll(), 0);
  EXPECT_EQ(mem.read16({0x40, 0x50}), 0x0A05);
  EXPECT_EQ(lib().video.initialised, 1);

  std::vector<pc::Regs> video;
  for (const pc::TraceEvent& e : t.events()) {
    if (e.vector == 0x10) video.push_back(e.before);
  }
  ASSERT_GE(video.size(), 4u);
  EXPECT_EQ(video[0].ah(), 0x0F);
  EXPECT_EQ(video[1].ah(), 0x03);
  EXPECT_EQ(video[1].bh(), 0x00);
  EXPECT_EQ(video[2].ah(), 0x02);  // the procedure's own
  EXPECT_EQ(video.back().ah(), 0x02);
  EXPECT_EQ(video.back().dx, 0x0A05);
}

// The page of the put-back is the one recorded by the probe, not the one the BIOS reported before the
// procedure ran.
TEST_F(HotKeyTest, CursorGoesBackOnTheProbedPage) {
  pc::Profile p;
  p.page = 1;
  support::Session fresh(p);
  pc::Memory& mem = fresh.memory();
  extlib::video_init(fresh.lib());        // probed with page 1 active
  mem.write8({0x40, 0x62}, 3);            // then page 3 becomes active
  mem.write16({0x40, 0x50 + 6}, 0x0203);  // its cursor at row 2, column 3
  extlib::hotkey_register(fresh.lib(), 'h', [](uint16_t, uint32_t&) -> uint16_t { return 0; });
  extlib::hotkey_dispatch(fresh.lib(), 'h');
  EXPECT_EQ(mem.read16({0x40, 0x50 + 2}), 0x0203);  // page 1 gets page 3's row and column
  EXPECT_EQ(mem.read16({0x40, 0x50 + 6}), 0x0203);
}

// A time-out key goes through the dispatch like any key: with a hot key for Esc, the time-out runs its
// procedure and the poll reads on.
TEST_F(HotKeyTest, TimeOutKeyCanBeAHotKey) {
  int idle_runs = 0;
  extlib::key_set_idle(
      lib(), 36,
      [&](uint32_t&) -> uint16_t {
        ++idle_runs;
        return 0;
      },
      0x1B);
  extlib::hotkey_register(lib(), 0x1B, recorder('e'));
  set_ticks(500);
  EXPECT_EQ(poll(), 0);
  set_ticks(536);
  const extlib::KeyPoll p = extlib::key_poll(lib());
  EXPECT_EQ(p.key, 0);
  EXPECT_EQ(p.count, 0);  // the last pass armed the time-out afresh and ran nothing
  EXPECT_EQ(idle_runs, 1);
  EXPECT_EQ(calls, (std::vector<Call>{{'e', 0x1B}}));
  EXPECT_EQ(kb().idle_armed, 1);
  EXPECT_EQ(kb().idle_start_tick, 536u);
}

// No re-entry guard: a procedure that polls gets hot keys in its turn, its own included, nested inside it.
TEST_F(HotKeyTest, NestedDispatch) {
  int depth = 0;
  int deepest = 0;
  uint16_t inner = 0xFFFF;
  extlib::hotkey_register(lib(), 'h', [&](uint16_t, uint32_t&) -> uint16_t {
    ++depth;
    deepest = std::max(deepest, depth);
    if (depth == 1) inner = poll();
    --depth;
    return 0;
  });
  type({ch('h'), ch('h'), ch('a'), ch('b')});
  EXPECT_EQ(poll(), 'b');
  EXPECT_EQ(deepest, 2);
  EXPECT_EQ(inner, 'a');
}

// A procedure that frees its own entry runs to its end; the key is then an ordinary one.
TEST_F(HotKeyTest, ProcedureFreeingItsOwnEntry) {
  int sum = 0;
  extlib::hotkey_register(lib(), 'h', [&, marker = std::vector<int>(64, 9)](uint16_t, uint32_t&) -> uint16_t {
    extlib::hotkey_register(lib(), 'h', nullptr);
    sum += marker[63];
    return 0;
  });
  type({ch('h'), ch('h')});
  EXPECT_EQ(poll(), 'h');
  EXPECT_EQ(sum, 9);
}

}  // namespace

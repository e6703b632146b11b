#include <gtest/gtest.h>

#include <vector>

#include "tests/extlib/keyboard/keyboard_fixture.hpp"

namespace {

using keyboard_test::ch;
using keyboard_test::ext;
using keyboard_test::KeyboardTest;

class IdleTest : public KeyboardTest {
 protected:
  // An idle procedure that counts its runs and gives the answer held in `answer`.
  void install(uint16_t ticks, uint16_t timeout_key = 0x1B) {
    extlib::key_set_idle(
        lib(), ticks,
        [this](uint32_t&) -> uint16_t {
          ++runs;
          return answer;
        },
        timeout_key);
  }
  // A pass at tick count t.
  extlib::KeyPoll poll_at(uint32_t t) {
    set_ticks(t);
    return extlib::key_poll(lib());
  }

  int runs = 0;
  uint16_t answer = 0;
};

// With ticks 0 the procedure runs in every pass; an answer other than 1 gives the time-out key though no
// key was typed, and the count is 1 either way.
TEST_F(IdleTest, TicksZeroRunsInEveryPass) {
  const struct {
    uint16_t answer;
    uint16_t timeout_key;
    uint16_t key;
  } cases[] = {{0, 0x1B, 0x1B}, {2, 0x1B, 0x1B}, {0xFFFF, 0xFFFF, 0xFFFF}, {1, 0x1B, 0}, {0x101, 0x0D, 0x0D}};
  for (const auto& c : cases) {
    runs = 0;
    answer = c.answer;
    install(0, c.timeout_key);
    for (int pass = 1; pass <= 3; ++pass) {
      const extlib::KeyPoll p = extlib::key_poll(lib());
      EXPECT_EQ(p.key, c.key) << c.answer;
      EXPECT_EQ(p.count, 1);
      EXPECT_EQ(runs, pass);
    }
  }
}

// Ticks 36: the first pass arms, no pass runs the procedure below start + 36, the first pass at or after it
// runs it once, and the next pass arms afresh.
TEST_F(IdleTest, TimeOutRunsOnceEveryTicks) {
  install(36);
  const struct {
    uint32_t ticks;
    int runs;
    uint16_t key;
  } passes[] = {
      {1000, 0, 0}, {1001, 0, 0},    {1035, 0, 0},    {1036, 1, 0x1B},  // start 1000
      {1040, 1, 0}, {1075, 1, 0},    {1076, 2, 0x1B},                   // start 1040
      {1100, 2, 0}, {1500, 3, 0x1B},                                    // start 1100, late
      {1500, 3, 0}, {1535, 3, 0},    {1536, 4, 0x1B},
  };
  for (const auto& p : passes) {
    const extlib::KeyPoll r = poll_at(p.ticks);
    EXPECT_EQ(runs, p.runs) << p.ticks;
    EXPECT_EQ(r.key, p.key) << p.ticks;
    EXPECT_EQ(r.count, r.key != 0 ? 1 : 0) << p.ticks;
  }
}

// A key typed after the deadline, before the next pass, goes to the idle step: an answer other than 1
// replaces it by the time-out key, 1 keeps it.
TEST_F(IdleTest, KeyTypedAfterTheDeadline) {
  for (uint16_t a : {uint16_t{0}, uint16_t{1}}) {
    answer = a;
    install(36, 0x1B);
    poll_at(2000);
    type({ch('k')});
    EXPECT_EQ(poll_at(2036).key, a == 1 ? 'k' : 0x1B);
  }
}

// A key that the poll returns disarms, so the time-out counts from the next pass; a key that the filter
// consumed or a hot key took leaves the old start.
TEST_F(IdleTest, ReturnedKeyDisarmsConsumedKeyDoesNot) {
  install(36);
  extlib::key_set_filter(lib(), [](uint16_t key) -> uint16_t { return key == 'f' ? 1 : 0; });
  extlib::hotkey_register(lib(), 'h', [](uint16_t, uint32_t&) -> uint16_t { return 0; });

  poll_at(1000);  // armed at 1000
  type({ch('f'), ch('h')});
  EXPECT_EQ(poll_at(1010).key, 0);
  EXPECT_EQ(kb().idle_armed, 1);
  EXPECT_EQ(poll_at(1036).key, 0x1B);
  EXPECT_EQ(runs, 1);

  poll_at(2000);  // armed at 2000
  type({ch('a')});
  EXPECT_EQ(poll_at(2010).key, 'a');
  EXPECT_EQ(kb().idle_armed, 0);
  EXPECT_EQ(poll_at(2036).key, 0);  // armed anew at 2036
  EXPECT_EQ(poll_at(2071).key, 0);
  EXPECT_EQ(poll_at(2072).key, 0x1B);
  EXPECT_EQ(runs, 2);
}

// Setting the idle procedure touches neither the arming nor the start: a time-out armed before counts from
// its old start with the new ticks. Removing the procedure does not disarm either.
TEST_F(IdleTest, SettingKeepsAnArmedTimeOut) {
  install(36);
  poll_at(1000);
  EXPECT_FALSE(extlib::key_set_idle(lib(), 50, nullptr, 0x1B));
  EXPECT_EQ(kb().idle_enabled, 0);
  EXPECT_EQ(poll_at(1200).count, 0);
  EXPECT_EQ(kb().idle_armed, 1);
  EXPECT_EQ(kb().idle_start_tick, 1000u);

  install(100, 'T');
  EXPECT_EQ(kb().idle_ticks, 100u);
  EXPECT_EQ(poll_at(1099).key, 0);
  EXPECT_EQ(poll_at(1100).key, 'T');
  EXPECT_EQ(runs, 1);
}

// The time-out runs out at start + ticks as a 32-bit count, which goes back to 0 at midnight: a deadline
// beyond the day's last tick is not reached after midnight until a returned key has disarmed the time-out.
TEST_F(IdleTest, DeadlineBeyondMidnightDoesNotFireAfterIt) {
  install(36);
  poll_at(0x1800A5);  // deadline 1800C9h, beyond the day's last tick 1800AFh
  tick(10);
  EXPECT_EQ(extlib::key_poll(lib()).key, 0);  // the day's last tick
  tick(1);
  EXPECT_EQ(extlib::key_read_ticks(lib()), 0u);
  for (int i = 0; i < 200; ++i) {
    tick(10);
    EXPECT_EQ(extlib::key_poll(lib()).key, 0);
  }
  EXPECT_EQ(runs, 0);

  type({ch('a')});
  EXPECT_EQ(extlib::key_poll(lib()).key, 'a');
  extlib::key_poll(lib());  // armed at 2000
  tick(36);
  EXPECT_EQ(extlib::key_poll(lib()).key, 0x1B);
  EXPECT_EQ(runs, 1);
}

// The procedure gets the callback context and may change it; the changed value is what the next idle or
// hot-key call receives.
TEST_F(IdleTest, ContextIsPassedAndTakenBack) {
  std::vector<uint32_t> seen;
  extlib::key_set_idle(
      lib(), 0,
      [&](uint32_t& context) -> uint16_t {
        seen.push_back(context);
        context = context * 2 + 0x10000;
        return 1;
      },
      0x1B);
  uint32_t hot_seen = 0;
  extlib::hotkey_register(lib(), 'h', [&](uint16_t, uint32_t& context) -> uint16_t {
    hot_seen = context;
    context += 5;
    return 0;
  });
  extlib::key_poll(lib());
  extlib::key_poll(lib());
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 0x10000}));
  EXPECT_EQ(kb().callback_context, 0x30000u);

  type({ch('h')});
  extlib::key_poll(lib());  // idle, then the hot key; another pass: idle again
  EXPECT_EQ(hot_seen, 0x70000u);
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 0x10000, 0x30000, 0x70005}));
  EXPECT_EQ(kb().callback_context, 0xF000Au);
}

// The procedure runs with the cursor kept: INT 10h 0Fh for the page, 03h for row and column, and 02h puts
// them back afterwards. The active page is not put back.
TEST_F(IdleTest, CursorIsPutBackOnThePageActiveBeforeTheProcedure) {
  pc::Memory& mem = s.memory();
  mem.write8({0x40, 0x62}, 2);                // page 2 active
  mem.write16({0x40, 0x50 + 2 * 2}, 0x0304);  // its cursor at row 3, column 4
  extlib::key_set_idle(
      lib(), 0,
      [&](uint32_t&) -> uint16_t {
        pc::Regs r;
        r.ax = 0x0200;
        r.bx = 0x0200;
        r.dx = 0x1020;
        s.machine().intr(0x10, r);
        mem.write8({0x40, 0x62}, 1);  // the procedure switches to page 1
        return 1;
      },
      0x1B);
  pc::Trace& t = s.trace();
  extlib::key_poll(lib());
  EXPECT_EQ(mem.read16({0x40, 0x50 + 2 * 2}), 0x0304);
  EXPECT_EQ(mem.read8({0x40, 0x62}), 1);

  std::vector<uint16_t> video;  // AH and BH of each INT 10h call, DX of the set
  for (const pc::TraceEvent& e : t.events()) {
    if (e.vector != 0x10) continue;
    video.push_back(static_cast<uint16_t>((e.before.ah() << 8) | e.before.bh()));
    if (e.before.ah() == 0x02) video.push_back(e.before.dx);
  }
  EXPECT_EQ(video, (std::vector<uint16_t>{0x0F00, 0x0302, 0x0202, 0x1020, 0x0202, 0x0304}));
  EXPECT_EQ(lib().video.initialised, 0);  // the idle step does not probe the screen
}

// While the procedure runs, idle enabled and the arming are 0, so a poll from inside it neither runs it
// again nor arms the time-out; afterwards idle enabled is back.
TEST_F(IdleTest, PollInsideTheProcedure) {
  uint16_t inner = 0xFFFF;
  uint16_t enabled_inside = 0xFFFF;
  uint16_t armed_inside = 0xFFFF;
  uint16_t armed_after_inner = 0xFFFF;
  extlib::key_set_idle(
      lib(), 36,
      [&](uint32_t&) -> uint16_t {
        ++runs;
        enabled_inside = kb().idle_enabled;
        armed_inside = kb().idle_armed;
        inner = poll();
        armed_after_inner = kb().idle_armed;
        return 1;
      },
      0x1B);
  poll_at(100);
  type({ch('i'), ch('j')});
  set_ticks(200);
  pc::Trace& t = s.trace();
  const extlib::KeyPoll p = extlib::key_poll(lib());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(inner, 'j');
  EXPECT_EQ(enabled_inside, 0);
  EXPECT_EQ(armed_inside, 0);
  EXPECT_EQ(armed_after_inner, 0);
  EXPECT_EQ(kb().idle_enabled, 1);
  EXPECT_EQ(kb().idle_armed, 0);
  EXPECT_EQ(p.key, 'i');
  EXPECT_EQ(p.count, 1);
  EXPECT_EQ(t.count(0x21, 0x06), 2u);  // the outer read and the inner one
}

// A procedure that removes itself runs to its end; idle enabled comes back, but with no procedure the next
// step does nothing.
TEST_F(IdleTest, ProcedureRemovingItself) {
  int sum = 0;
  extlib::key_set_idle(
      lib(), 0,
      [&, marker = std::vector<int>(64, 3)](uint32_t&) -> uint16_t {
        extlib::key_set_idle(lib(), 0, nullptr, 0x1B);
        sum += marker[63];
        return 0;
      },
      0x1B);
  EXPECT_EQ(extlib::key_poll(lib()).key, 0x1B);
  EXPECT_EQ(sum, 3);
  EXPECT_EQ(kb().idle_enabled, 1);
  const extlib::KeyPoll p = extlib::key_poll(lib());
  EXPECT_EQ(p.key, 0);
  EXPECT_EQ(p.count, 0);
}

// The tick count is read as one dword, low word at 6Ch and high word at 6Eh.
TEST_F(KeyboardTest, TicksAreReadAsOneDword) {
  for (uint32_t t : {0x00000000u, 0x0000FFFFu, 0x00010000u, 0x001800AFu, 0x12345678u}) {
    set_ticks(t);
    EXPECT_EQ(extlib::key_read_ticks(lib()), t);
  }
}

}  // namespace

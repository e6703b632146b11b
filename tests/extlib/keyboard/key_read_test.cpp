#include <gtest/gtest.h>

#include "tests/extlib/keyboard/keyboard_fixture.hpp"

namespace {

using keyboard_test::ch;
using keyboard_test::ext;
using keyboard_test::KeyboardTest;

struct Translated {
  pc::KeyStroke key;
  uint16_t code;
  const char* name;
};

// Function and cursor keys become the run time's codes; other extended keys give 100h plus the scan code,
// characters their own code.
const Translated kTranslations[] = {
    {ext(0x3B), 28, "F1"},
    {ext(0x3C), 0xFFFF, "F2"},
    {ext(0x44), 0xFFF7, "F10"},
    {ext(0x54), 0xFFF6, "Shift-F1"},
    {ext(0x5D), 0xFFED, "Shift-F10"},
    {ext(0x5E), 0xFFEC, "Ctrl-F1"},
    {ext(0x67), 0xFFE3, "Ctrl-F10"},
    {ext(0x68), 0xFFE2, "Alt-F1"},
    {ext(0x71), 0xFFD9, "Alt-F10"},
    {ext(0x85), 0xFFD8, "F11"},
    {ext(0x86), 0xFFD7, "F12"},
    {ext(0x87), 0xFFD6, "Shift-F11"},
    {ext(0x88), 0xFFD5, "Shift-F12"},
    {ext(0x89), 0xFFD4, "Ctrl-F11"},
    {ext(0x8A), 0xFFD3, "Ctrl-F12"},
    {ext(0x8B), 0xFFD2, "Alt-F11"},
    {ext(0x8C), 0xFFD1, "Alt-F12"},
    {ext(0x47), 1, "Home"},
    {ext(0x48), 5, "Up"},
    {ext(0x49), 18, "PgUp"},
    {ext(0x4B), 19, "Left"},
    {ext(0x4D), 4, "Right"},
    {ext(0x4F), 6, "End"},
    {ext(0x50), 24, "Down"},
    {ext(0x51), 3, "PgDn"},
    {ext(0x52), 22, "Ins"},
    {ext(0x53), 7, "Del"},
    {ext(0x73), 26, "Ctrl-Left"},
    {ext(0x74), 2, "Ctrl-Right"},
    {ext(0x83), 0x183, "Alt-="},
    {ext(0x75), 23, "Ctrl-End"},
    {ext(0x76), 30, "Ctrl-PgDn"},
    {ext(0x77), 29, "Ctrl-Home"},
    {ext(0x84), 31, "Ctrl-PgUp"},
    {ext(0x1E), 0x11E, "Alt-A, no entry"},
    {ext(0x4C), 0x14C, "keypad 5, no entry between Left and Right"},
    {ext(0x72), 0x172, "Ctrl-PrtSc, no entry between Alt-F10 and Ctrl-Left"},
    {ext(0x00), 0x100, "scan code 0"},
    {ch('A'), 0x41, "A"},
    {ch(0x01), 0x01, "Ctrl-A, the same code as Home"},
    {ch(0xE0), 0xE0, "character E0h through DOS"},
    {ch(0xFF), 0xFF, "character FFh"},
};

TEST_F(KeyboardTest, DosKeysAreTranslated) {
  for (const Translated& t : kTranslations) {
    type({t.key});
    EXPECT_EQ(extlib::key_read_raw(lib()), t.code) << t.name;
    EXPECT_EQ(kb().last_key, (std::array<uint16_t, 3>{t.code, t.code, t.code})) << t.name;
  }
}

// Inside each group of ten function keys the codes count down in scan-code order.
TEST_F(KeyboardTest, FunctionKeyGroupsCountDown) {
  struct Group {
    uint8_t first_scan;
    int16_t first_code;
  };
  const Group groups[] = {{0x3C, -1}, {0x54, -10}, {0x5E, -20}, {0x68, -30}};
  for (const Group& g : groups) {
    const int keys = g.first_code == -1 ? 9 : 10;
    for (int i = 0; i < keys; ++i) {
      type({ext(static_cast<uint8_t>(g.first_scan + i))});
      EXPECT_EQ(static_cast<int16_t>(extlib::key_read_raw(lib())), g.first_code - i)
          << std::hex << g.first_scan + i;
    }
  }
}

// Through DOS a character takes one call of function 06h with DL = FFh, an extended key two (the 0, then
// the scan code), and no key one. The character and scan code fields follow what DOS gave; a read that
// finds no key leaves them and sets the last key to 0.
TEST_F(KeyboardTest, DosReadsOneCallACharacterAndTwoAnExtendedKey) {
  type({ch('q'), ext(0x48)});
  pc::Trace& t = s.trace();

  EXPECT_EQ(extlib::key_read_raw(lib()), 'q');
  EXPECT_EQ(t.count(0x21, 0x06), 1u);
  EXPECT_EQ(kb().character, 'q');
  EXPECT_EQ(kb().scan_code, 0);

  EXPECT_EQ(extlib::key_read_raw(lib()), 5);
  EXPECT_EQ(t.count(0x21, 0x06), 3u);
  EXPECT_EQ(kb().character, 0);
  EXPECT_EQ(kb().scan_code, 0x48);

  EXPECT_EQ(extlib::key_read_raw(lib()), 0);
  EXPECT_EQ(t.count(0x21, 0x06), 4u);
  EXPECT_EQ(kb().character, 0);
  EXPECT_EQ(kb().scan_code, 0x48);
  EXPECT_EQ(kb().last_key, (std::array<uint16_t, 3>{0, 0, 0}));

  for (const pc::TraceEvent& e : t.events())
    EXPECT_EQ(e.before.dl(), 0xFF);
  EXPECT_EQ(t.count(0x16), 0u);
}

// With the enhanced-keyboard flag set, keys come through INT 16h: function 11h tests, 10h reads. AL 00h or
// E0h (the grey keys) makes the key extended; the scan code field keeps AH also for a character.
TEST_F(KeyboardTest, EnhancedKeyboardReadsThroughTheBios) {
  kb().enhanced = 1;
  const struct {
    pc::KeyStroke key;
    uint16_t code;
    uint16_t scan_code;
  } cases[] = {
      {ext(0x3B), 28, 0x3B},       {{0xE0, 0x47}, 1, 0x47},  // grey Home
      {{0xE0, 0x53}, 7, 0x53},                               // grey Del
      {{0xE0, 0x1C}, 0x11C, 0x1C},                           // keypad Enter, no entry
      {{'a', 0x1E}, 'a', 0x1E},    {ext(0x1E), 0x11E, 0x1E},
  };
  pc::Trace& t = s.trace();
  for (const auto& c : cases) {
    type({c.key});
    t.clear();
    EXPECT_EQ(extlib::key_read_raw(lib()), c.code);
    EXPECT_EQ(kb().scan_code, c.scan_code);
    EXPECT_EQ(kb().character, c.key.character);
    ASSERT_EQ(t.events().size(), 2u);
    EXPECT_EQ(t.events()[0].before.ah(), 0x11);
    EXPECT_EQ(t.events()[1].before.ah(), 0x10);
  }
  t.clear();
  EXPECT_EQ(extlib::key_read_raw(lib()), 0);
  EXPECT_EQ(t.count(0x16, 0x11), 1u);
  EXPECT_EQ(t.count(0x16, 0x10), 0u);
  EXPECT_EQ(t.count(0x21), 0u);
}

// The shift byte is read on every call, with a key or without one.
TEST_F(KeyboardTest, ShiftFlagsAreReadOnEveryCall) {
  for (uint8_t flags : {uint8_t{0x03}, uint8_t{0x80}, uint8_t{0x00}, uint8_t{0xFF}}) {
    s.memory().write8({0x40, 0x17}, flags);
    extlib::key_read_raw(lib());
    EXPECT_EQ(kb().shift_flags, flags);
  }
  s.memory().write8({0x40, 0x17}, 0x0C);  // Ctrl and Alt down
  type({ch('z')});
  const extlib::KeyPoll p = extlib::key_poll(lib());
  EXPECT_EQ(p.key, 'z');
  EXPECT_EQ(p.shift_flags, 0x0C);
}

// Alt-C ends the program at once: the last key words hold it, the keys behind it stay unread.
TEST_F(KeyboardTest, AltCEndsTheProgram) {
  type({ch('a'), ext(0x2E), ch('b')});
  EXPECT_EQ(extlib::key_read_raw(lib()), 'a');
  EXPECT_THROW(extlib::key_read_raw(lib()), rt::ProgramExit);
  EXPECT_EQ(kb().last_key, (std::array<uint16_t, 3>{0x12E, 0x12E, 0x12E}));
  EXPECT_FALSE(s.pc().keyboard().empty());
}

// The exit key is compared with the translated code; 0 switches it off.
TEST_F(KeyboardTest, ExitKeyIsComparedAfterTranslation) {
  const struct {
    uint16_t exit_key;
    pc::KeyStroke key;
    bool exits;
    uint16_t code;  // when it does not exit
  } cases[] = {
      {0x12E, ext(0x2E), true, 0},        {0x0000, ext(0x2E), false, 0x12E},
      {0xFFFF, ext(0x3C), true, 0},        // F2 by its code
      {0x013C, ext(0x3C), false, 0xFFFF},  // F2 by its scan code: never seen
      {0x0001, ch(0x01), true, 0},         // Ctrl-A ...
      {0x0001, ext(0x47), true, 0},        // ... and Home share the code
  };
  for (const auto& c : cases) {
    support::Session fresh;
    fresh.lib().keyboard.exit_key = c.exit_key;
    fresh.pc().keyboard().push(c.key);
    if (c.exits) {
      EXPECT_THROW(extlib::key_read_raw(fresh.lib()), rt::ProgramExit) << std::hex << c.exit_key;
    } else {
      EXPECT_EQ(extlib::key_read_raw(fresh.lib()), c.code) << std::hex << c.exit_key;
    }
  }
  // Exit key 0 means none, not the key 0 of a read that found nothing.
  kb().exit_key = 0;
  EXPECT_EQ(extlib::key_read_raw(lib()), 0);
}

}  // namespace

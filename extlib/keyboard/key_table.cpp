#include <array>

#include "extlib/keyboard/keyboard.hpp"

namespace extlib {

namespace {

struct Translation {
  uint16_t extended;  // 100h plus the keyboard scan code
  int16_t code;       // what the run time takes the key for
};

// Searched from the first entry; the first equal code counts.
constexpr std::array<Translation, 65> kTranslations{{
    {0x13B, 28},  // F1
    // F2 to F10
    {0x13C, -1},
    {0x13D, -2},
    {0x13E, -3},
    {0x13F, -4},
    {0x140, -5},
    {0x141, -6},
    {0x142, -7},
    {0x143, -8},
    {0x144, -9},
    // Shift-F1 to Shift-F10
    {0x154, -10},
    {0x155, -11},
    {0x156, -12},
    {0x157, -13},
    {0x158, -14},
    {0x159, -15},
    {0x15A, -16},
    {0x15B, -17},
    {0x15C, -18},
    {0x15D, -19},
    // Ctrl-F1 to Ctrl-F10
    {0x15E, -20},
    {0x15F, -21},
    {0x160, -22},
    {0x161, -23},
    {0x162, -24},
    {0x163, -25},
    {0x164, -26},
    {0x165, -27},
    {0x166, -28},
    {0x167, -29},
    // Alt-F1 to Alt-F10
    {0x168, -30},
    {0x169, -31},
    {0x16A, -32},
    {0x16B, -33},
    {0x16C, -34},
    {0x16D, -35},
    {0x16E, -36},
    {0x16F, -37},
    {0x170, -38},
    {0x171, -39},
    // F11, F12, and both with Shift, Ctrl and Alt
    {0x185, -40},
    {0x186, -41},
    {0x187, -42},
    {0x188, -43},
    {0x189, -44},
    {0x18A, -45},
    {0x18B, -46},
    {0x18C, -47},
    // Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del
    {0x147, 1},
    {0x148, 5},
    {0x149, 18},
    {0x14B, 19},
    {0x14D, 4},
    {0x14F, 6},
    {0x150, 24},
    {0x151, 3},
    {0x152, 22},
    {0x153, 7},
    // Ctrl-Left, Ctrl-Right
    {0x173, 26},
    {0x174, 2},
    {0x183, 0x183},  // Alt-=: an entry that keeps its own code
    // Ctrl-End, Ctrl-PgDn, Ctrl-Home, Ctrl-PgUp
    {0x175, 23},
    {0x176, 30},
    {0x177, 29},
    {0x184, 31},
}};

}  // namespace

uint16_t key_translate(uint16_t key) {
  for (const Translation& t : kTranslations) {
    if (t.extended == key) return static_cast<uint16_t>(t.code);
  }
  return key;
}

}  // namespace extlib

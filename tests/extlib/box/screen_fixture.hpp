#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "extlib/library.hpp"
#include "pc/far_ptr.hpp"
#include "tests/support/session.hpp"

namespace boxtest {

// One cell of the shown page, or (row -1) a cell of the video segment outside it, named by its offset.
struct Cell {
  int row = 0;
  int column = 0;
  uint8_t character = 0;
  uint8_t attribute = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
  friend bool operator<(const Cell& a, const Cell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  }
};
std::ostream& operator<<(std::ostream& out, const Cell& c);

// What each cell of the page holds before a drawing: characters 'a' to 'z' and attributes A0h to AFh, which
// no drawing in these tests writes, so that every cell written shows as a change.
uint8_t pattern_character(int row, int column);
uint8_t pattern_attribute(int row, int column);

// The whole video segment before and after a drawing. paint() completes VideoState, fills the page with
// the pattern and the rest of the segment with EEh, and remembers it all; changes() lists every cell that
// differs since, in row and column order, those outside the page last.
class ScreenDiff {
 public:
  explicit ScreenDiff(support::Session& s) : s_(s) {}
  void paint();
  std::vector<Cell> changes() const;

 private:
  const uint8_t* segment() const;
  support::Session& s_;
  std::vector<uint8_t> before_;
};

// The cells a test expects to change, built from runs.
class Cells {
 public:
  // count cells along a row, or down a column, of one character and attribute.
  Cells& row(int r, int c, int count, uint8_t character, uint8_t attribute);
  Cells& column(int r, int c, int count, uint8_t character, uint8_t attribute);
  // The same with the pattern's characters kept.
  Cells& kept_row(int r, int c, int count, uint8_t attribute);
  Cells& kept_column(int r, int c, int count, uint8_t attribute);
  Cells& cell(int r, int c, uint8_t character, uint8_t attribute) {
    return row(r, c, 1, character, attribute);
  }
  // Sorted as ScreenDiff::changes() lists them; a cell named twice is a fault of the test.
  std::vector<Cell> sorted() const;

 private:
  std::vector<Cell> cells_;
};

// A text in modelled memory, zero-terminated, with a non-zero guard byte behind it, for the internal
// routines that take texts by far pointer: a read past the terminator picks up the guard.
pc::FarPtr put_text(support::Session& s, const std::string& text);
constexpr uint8_t kTextGuard = 0x5A;

}  // namespace boxtest

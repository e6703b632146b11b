#include "pc/video/screen_report.hpp"

#include <cstdio>
#include <string>

#include "pc/cp437.hpp"

namespace pc::video {

namespace {

struct Cell {
  uint8_t character;
  uint8_t attribute;
};

// Cells of a row follow each other in the segment, with the 16-bit offset wrap-around of real mode.
Cell cell_at(const Memory& memory, const Display& d, uint16_t row, uint16_t column) {
  const uint16_t off = static_cast<uint16_t>(d.page_offset + 2 * (row * d.columns + column));
  const FarPtr p{d.segment, off};
  return {memory.raw()[p.linear()], memory.raw()[(p + 1).linear()]};
}

// The adapter's colour number has blue in bit 0 and red in bit 2; the terminal's has them the other way.
int terminal_colour(uint8_t c) {
  return ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2);
}

std::string colour_sgr(uint8_t attribute) {
  const uint8_t fg = static_cast<uint8_t>(attribute & 0x0F);
  const uint8_t bg = static_cast<uint8_t>((attribute >> 4) & 0x07);
  std::string s = "\x1b[0;" + std::to_string(((fg & 8) != 0 ? 90 : 30) + terminal_colour(fg & 7)) + ";" +
                  std::to_string(40 + terminal_colour(bg));
  if ((attribute & 0x80) != 0) s += ";5";
  return s + "m";
}

// The monochrome display knows foreground 001b on background 000b as underlined, 000b on 111b as reverse
// and 000b on 000b as hidden; bit 3 brightens, bit 7 blinks.
std::string mono_sgr(uint8_t attribute) {
  std::string s = "\x1b[0";
  const uint8_t base = static_cast<uint8_t>(attribute & 0x77);
  if (base == 0x00) {
    s += ";8";
  } else if (base == 0x70) {
    s += ";7";
  } else if (base == 0x01) {
    s += ";4";
  }
  if ((attribute & 0x08) != 0) s += ";1";
  if ((attribute & 0x80) != 0) s += ";5";
  return s + "m";
}

void write_characters(std::string& out, const Memory& memory, const Display& d, bool ansi) {
  for (uint16_t r = 0; r < d.rows; ++r) {
    int shown = -1;  // the attribute that the terminal has been set to on this row
    for (uint16_t c = 0; c < d.columns; ++c) {
      const Cell cell = cell_at(memory, d, r, c);
      if (ansi && cell.attribute != shown) {
        out += d.monochrome ? mono_sgr(cell.attribute) : colour_sgr(cell.attribute);
        shown = cell.attribute;
      }
      cp437_append_utf8(out, cell.character);
    }
    if (ansi) out += "\x1b[0m";
    out += '\n';
  }
}

void write_attributes(std::string& out, const Memory& memory, const Display& d) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (uint16_t r = 0; r < d.rows; ++r) {
    for (uint16_t c = 0; c < d.columns; ++c) {
      const uint8_t a = cell_at(memory, d, r, c).attribute;
      out += kHex[a >> 4];
      out += kHex[a & 0x0F];
    }
    out += '\n';
  }
}

}  // namespace

void write_screen(std::ostream& out, const Memory& memory, const Display& display, ScreenReport kind) {
  std::string text;
  switch (kind) {
    case ScreenReport::kNone:
      return;
    case ScreenReport::kText:
      write_characters(text, memory, display, false);
      break;
    case ScreenReport::kAnsi:
      write_characters(text, memory, display, true);
      break;
    case ScreenReport::kDump: {
      char header[64];
      std::snprintf(header, sizeof header, "screen %u %u %04X %04X\n", display.rows, display.columns,
                    display.segment, display.page_offset);
      text += header;
      write_characters(text, memory, display, false);
      text += "attributes\n";
      write_attributes(text, memory, display);
      break;
    }
  }
  out << text;
}

}  // namespace pc::video

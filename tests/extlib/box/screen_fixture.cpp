#include "tests/extlib/box/screen_fixture.hpp"

#include <algorithm>
#include <iomanip>

#include "extlib/video/video.hpp"
#include "pc/memory_map.hpp"

namespace boxtest {

namespace {
constexpr uint32_t kSegmentBytes = 0x10000;
constexpr uint8_t kOutsideFill = 0xEE;
// Texts for the internal routines go here, in free conventional memory behind the program.
constexpr pc::FarPtr kTextArea{pc::memory_map::kDosFreeSegment, 0x0100};
}  // namespace

std::ostream& operator<<(std::ostream& out, const Cell& c) {
  return out << "(" << c.row << "," << c.column << " " << std::hex << std::uppercase << std::setw(2)
             << std::setfill('0') << int(c.character) << "/" << std::setw(2) << int(c.attribute) << std::dec
             << ")";
}

uint8_t pattern_character(int row, int column) {
  return static_cast<uint8_t>('a' + (row * 7 + column) % 26);
}

uint8_t pattern_attribute(int row, int column) {
  return static_cast<uint8_t>(0xA0 | ((row * 3 + column) & 0x0F));
}

const uint8_t* ScreenDiff::segment() const {
  // Straight from the bytes, so that neither painting nor comparing is an access the CGA's monitor counts.
  return s_.memory().raw() + (static_cast<uint32_t>(s_.lib().video.video_segment) << 4);
}

void ScreenDiff::paint() {
  extlib::video_ensure_init(s_.lib());
  const extlib::VideoState& v = s_.lib().video;
  uint8_t* seg = s_.memory().raw() + (static_cast<uint32_t>(v.video_segment) << 4);
  std::fill(seg, seg + kSegmentBytes, kOutsideFill);
  for (int r = 0; r <= v.last_row; ++r)
    for (int c = 0; c <= v.last_column; ++c) {
      const uint16_t off = static_cast<uint16_t>(v.page_offset + 2 * (r * (v.last_column + 1) + c));
      seg[off] = pattern_character(r, c);
      seg[static_cast<uint16_t>(off + 1)] = pattern_attribute(r, c);
    }
  before_.assign(seg, seg + kSegmentBytes);
}

std::vector<Cell> ScreenDiff::changes() const {
  const extlib::VideoState& v = s_.lib().video;
  const uint8_t* seg = segment();
  const uint32_t columns = static_cast<uint32_t>(v.last_column) + 1;
  const uint32_t page_bytes = 2 * columns * (static_cast<uint32_t>(v.last_row) + 1);
  std::vector<Cell> inside, outside;
  for (uint32_t off = 0; off < kSegmentBytes; off += 2) {
    if (seg[off] == before_[off] && seg[off + 1] == before_[off + 1]) continue;
    const uint32_t rel = (off - v.page_offset) & 0xFFFF;
    if (rel < page_bytes) {
      inside.push_back(
          {static_cast<int>(rel / 2 / columns), static_cast<int>(rel / 2 % columns), seg[off], seg[off + 1]});
    } else {
      outside.push_back({-1, static_cast<int>(off), seg[off], seg[off + 1]});
    }
  }
  std::sort(inside.begin(), inside.end());
  inside.insert(inside.end(), outside.begin(), outside.end());
  return inside;
}

Cells& Cells::row(int r, int c, int count, uint8_t character, uint8_t attribute) {
  for (int i = 0; i < count; ++i)
    cells_.push_back({r, c + i, character, attribute});
  return *this;
}

Cells& Cells::column(int r, int c, int count, uint8_t character, uint8_t attribute) {
  for (int i = 0; i < count; ++i)
    cells_.push_back({r + i, c, character, attribute});
  return *this;
}

Cells& Cells::kept_row(int r, int c, int count, uint8_t attribute) {
  for (int i = 0; i < count; ++i)
    cells_.push_back({r, c + i, pattern_character(r, c + i), attribute});
  return *this;
}

Cells& Cells::kept_column(int r, int c, int count, uint8_t attribute) {
  for (int i = 0; i < count; ++i)
    cells_.push_back({r + i, c, pattern_character(r + i, c), attribute});
  return *this;
}

std::vector<Cell> Cells::sorted() const {
  std::vector<Cell> out = cells_;
  std::sort(out.begin(), out.end());
  return out;
}

pc::FarPtr put_text(support::Session& s, const std::string& text) {
  s.memory().store(kTextArea, text);
  s.memory().write8(kTextArea + static_cast<uint16_t>(text.size()), 0);
  s.memory().write8(kTextArea + static_cast<uint16_t>(text.size() + 1), kTextGuard);
  return kTextArea;
}

}  // namespace boxtest

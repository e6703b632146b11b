#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace extlib {

struct Library;

// The cells of a box on their way into video memory, at byte offsets in VideoState's video segment.
//
// Without snow mode the cells are gathered here and stored in blocks: cells that follow each other in video
// memory (a row's runs, and the rows of a box as wide as the screen) go out in one store, and a row that is
// repeated below itself is copied on the host, not built again. With snow mode each cell is stored at once,
// with its own wait for a retrace. Either way every cell is stored once, and the cells reach video memory
// in the order they were added.
class CellWriter {
 public:
  static constexpr uint16_t kCapacity = 4096;    // cells gathered at most: an 80 x 50 screen
  static constexpr uint16_t kRepeatCells = 512;  // copies of a repeated row gathered at most

  explicit CellWriter(Library& lib);
  CellWriter(const CellWriter&) = delete;
  CellWriter& operator=(const CellWriter&) = delete;

  // The next cell goes to position; it starts a row that repeat_row can copy.
  void move_to(uint16_t position);
  // count cells of one character and attribute. Inline, so that the runs of a row are gathered without a
  // call each.
  void fill(uint16_t count, uint8_t character, uint8_t attribute);
  // A row of a frame, in one attribute: a cell of first, count cells of middle and, when with_last is set,
  // a cell of last. The commonest row in one call, its cells gathered in one go.
  void frame_row(uint8_t first, uint16_t count, uint8_t middle, bool with_last, uint8_t last,
                 uint8_t attribute);
  // The first count characters of the title in the title attribute; never more than the title has.
  void title(uint16_t count);
  // count cells that keep what they show.
  void skip(uint16_t count);
  // Stores every cell still gathered. Call it before anything reads video memory.
  void flush();
  // The position behind the last cell added.
  uint16_t position() const { return position_; }

  // True when the cells added since move_to are all still gathered, so repeat_row can copy them.
  bool can_repeat() const { return !snow_ && row_whole_; }
  // Adds the row begun at the last move_to again on each of the next rows, bytes per row further on each
  // time; the position is then behind the last copy.
  void repeat_row(uint16_t rows);

 private:
  void store_gathered();
  void fill_synchronised(uint16_t count, uint8_t character, uint8_t attribute);

  Library& lib_;
  bool snow_;
  uint16_t position_ = 0;  // of the next cell
  uint16_t start_ = 0;     // of the first cell gathered
  uint16_t size_ = 0;      // cells gathered
  uint16_t row_mark_ = 0;  // where the current row's cells begin among those gathered
  bool row_whole_ = false;
  // As in video memory: character, attribute, character, ...; then room for a fill's last word to overrun.
  alignas(64) std::array<uint8_t, 2 * kCapacity + 16> bytes_;
};

inline void CellWriter::move_to(uint16_t position) {
  if (size_ != 0 && position != position_) store_gathered();
  if (size_ == 0) start_ = position;
  position_ = position;
  row_mark_ = size_;
  row_whole_ = true;
}

inline void CellWriter::fill(uint16_t count, uint8_t character, uint8_t attribute) {
  if (snow_) {
    fill_synchronised(count, character, attribute);
    return;
  }
  // Eight cells at a time, laid out as in memory whatever the byte order of the host.
  std::array<uint8_t, 16> eight;
  for (size_t i = 0; i < eight.size(); i += 2) {
    eight[i] = character;
    eight[i + 1] = attribute;
  }
  struct Block {
    uint64_t low, high;
  } block;
  std::memcpy(&block, eight.data(), sizeof block);
  while (count != 0) {
    if (size_ == kCapacity) store_gathered();
    const uint16_t room = static_cast<uint16_t>(kCapacity - size_);
    const uint16_t n = count < room ? count : room;
    // Whole blocks; the last may reach into the room behind the cells, which later cells overwrite.
    uint8_t* out = bytes_.data() + 2 * size_;
    const uint32_t length = 2u * n;
    for (uint32_t done = 0; done < length; done += static_cast<uint32_t>(sizeof block))
      std::memcpy(out + done, &block, sizeof block);
    size_ = static_cast<uint16_t>(size_ + n);
    position_ = static_cast<uint16_t>(position_ + length);
    count = static_cast<uint16_t>(count - n);
  }
}

}  // namespace extlib

#include "extlib/box/cell_writer.hpp"

#include <cstring>

#include "extlib/library.hpp"
#include "extlib/video/video.hpp"

namespace extlib {

namespace {
constexpr uint16_t kCellBytes = 2;

uint16_t make_cell(uint8_t character, uint8_t attribute) {
  return static_cast<uint16_t>(character | (attribute << 8));
}
}  // namespace

CellWriter::CellWriter(Library& lib) : lib_(lib), snow_(lib.video.snow != 0) {}

void CellWriter::fill_synchronised(uint16_t count, uint8_t character, uint8_t attribute) {
  const uint16_t cell = make_cell(character, attribute);
  for (uint16_t i = 0; i < count; ++i) {
    video_sync_store_cell(lib_, position_, cell);
    position_ = static_cast<uint16_t>(position_ + kCellBytes);
  }
}

void CellWriter::frame_row(uint8_t first, uint16_t count, uint8_t middle, bool with_last, uint8_t last,
                           uint8_t attribute) {
  const uint32_t cells = 1u + count + (with_last ? 1u : 0u);
  if (snow_ || size_ + cells > kCapacity) {
    fill(1, first, attribute);
    fill(count, middle, attribute);
    if (with_last) fill(1, last, attribute);
    return;
  }
  uint8_t* out = bytes_.data() + kCellBytes * size_;
  out[0] = first;
  out[1] = attribute;
  std::array<uint8_t, 8> four;
  for (size_t i = 0; i < four.size(); i += 2) {
    four[i] = middle;
    four[i + 1] = attribute;
  }
  uint64_t word = 0;
  std::memcpy(&word, four.data(), sizeof word);
  // Whole words; the last may reach past the middle cells, into the last cell, written afterwards, or into
  // the room behind the cells.
  const uint32_t length = static_cast<uint32_t>(kCellBytes) * count;
  for (uint32_t done = 0; done < length; done += static_cast<uint32_t>(sizeof word))
    std::memcpy(out + kCellBytes + done, &word, sizeof word);
  if (with_last) {
    out[kCellBytes + length] = last;
    out[kCellBytes + length + 1] = attribute;
  }
  size_ = static_cast<uint16_t>(size_ + cells);
  position_ = static_cast<uint16_t>(position_ + kCellBytes * cells);
}

void CellWriter::title(uint16_t count) {
  const BoxStyle& box = lib_.box;
  uint16_t kept = box.title_length;
  if (kept > BoxStyle::kTitleMax) kept = BoxStyle::kTitleMax;
  if (count > kept) count = kept;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t character = box.title_text[i];
    if (snow_) {
      video_sync_store_cell(lib_, position_, make_cell(character, box.title_attribute));
    } else {
      if (size_ == kCapacity) store_gathered();
      bytes_[kCellBytes * size_] = character;
      bytes_[kCellBytes * size_ + 1] = box.title_attribute;
      ++size_;
    }
    position_ = static_cast<uint16_t>(position_ + kCellBytes);
  }
}

void CellWriter::skip(uint16_t count) {
  store_gathered();
  position_ = static_cast<uint16_t>(position_ + kCellBytes * count);
  start_ = position_;
}

void CellWriter::flush() {
  store_gathered();
}

void CellWriter::store_gathered() {
  if (size_ != 0) {
    lib_.machine.memory().copy_in({lib_.video.video_segment, start_}, bytes_.data(),
                                  static_cast<uint32_t>(kCellBytes) * size_);
    start_ = static_cast<uint16_t>(start_ + kCellBytes * size_);
    size_ = 0;
  }
  row_mark_ = 0;
  row_whole_ = false;
}

void CellWriter::repeat_row(uint16_t rows) {
  if (!can_repeat() || rows == 0) return;
  const VideoState& v = lib_.video;
  const uint16_t cells = static_cast<uint16_t>(size_ - row_mark_);
  const uint32_t row_bytes = static_cast<uint32_t>(kCellBytes) * cells;
  const uint16_t row_start = static_cast<uint16_t>(position_ - row_bytes);

  if (row_bytes == v.bytes_per_row) {
    // Each row ends where the next begins. Copies of the row are gathered behind it, doubling those already
    // there each time, up to a block of kRepeatCells; the rows left over are stored from that block.
    uint32_t block_rows = kRepeatCells / cells;
    if (block_rows == 0) block_rows = 1;
    if (block_rows > rows) block_rows = rows;
    const uint32_t room_rows = static_cast<uint32_t>(kCapacity - size_) / cells;
    if (block_rows > room_rows) block_rows = room_rows;
    if (block_rows != 0) {
      const uint32_t block_cells = block_rows * cells;
      uint32_t present = cells;
      for (uint32_t wanted = block_cells; wanted != 0;) {
        const uint32_t n = present < wanted ? present : wanted;
        std::memcpy(bytes_.data() + kCellBytes * size_, bytes_.data() + kCellBytes * row_mark_,
                    kCellBytes * n);
        size_ = static_cast<uint16_t>(size_ + n);
        present += n;
        wanted -= n;
      }
      position_ = static_cast<uint16_t>(position_ + block_rows * row_bytes);
      row_whole_ = false;
      uint32_t left = rows - block_rows;
      if (left == 0) return;

      const uint8_t* block = bytes_.data() + kCellBytes * (size_ - block_cells);
      store_gathered();  // the block stays where it is in the buffer
      pc::Memory& mem = lib_.machine.memory();
      while (left != 0) {
        const uint32_t n = left < block_rows ? left : block_rows;
        mem.copy_in({v.video_segment, position_}, block, n * row_bytes);
        position_ = static_cast<uint16_t>(position_ + n * row_bytes);
        left -= n;
      }
      start_ = position_;
      return;
    }
  }

  // Otherwise the cells gathered before the row go out, then the row itself and its copies, each
  // straight from the row's cells here.
  pc::Memory& mem = lib_.machine.memory();
  if (row_mark_ != 0)
    mem.copy_in({v.video_segment, start_}, bytes_.data(), static_cast<uint32_t>(kCellBytes) * row_mark_);
  const uint8_t* row = bytes_.data() + kCellBytes * row_mark_;
  uint16_t at = row_start;
  for (uint32_t r = 0; r <= rows; ++r) {
    mem.copy_in({v.video_segment, at}, row, row_bytes);
    at = static_cast<uint16_t>(at + v.bytes_per_row);
  }
  size_ = 0;
  row_mark_ = 0;
  row_whole_ = false;
  position_ = static_cast<uint16_t>(at - v.bytes_per_row + row_bytes);
  start_ = position_;
}

}  // namespace extlib

#include "pc/dos/handles.hpp"

#include <algorithm>

namespace pc::dos {

HandleTable::HandleTable() {
  constexpr Device kStandard[] = {Device::kCon, Device::kCon, Device::kCon, Device::kAux, Device::kPrn};
  for (size_t h = 0; h < std::size(kStandard); ++h) {
    entries_[h] = std::make_unique<OpenFile>();
    entries_[h]->device = kStandard[h];
  }
}

OpenFile* HandleTable::get(uint16_t handle) const {
  return handle < kSize ? entries_[handle].get() : nullptr;
}

std::optional<uint16_t> HandleTable::lowest_free() const {
  for (uint16_t h = 0; h < kSize; ++h) {
    if (!entries_[h]) return h;
  }
  return std::nullopt;
}

uint16_t HandleTable::put(std::unique_ptr<OpenFile> file) {
  const uint16_t h = lowest_free().value_or(0);
  entries_[h] = std::move(file);
  return h;
}

void HandleTable::close(uint16_t handle) {
  if (handle < kSize) entries_[handle].reset();
}

MemoryArena::MemoryArena(uint16_t first_segment, uint32_t paragraphs) {
  blocks_.push_back({static_cast<uint16_t>(first_segment + 1), paragraphs, true});
}

std::optional<uint16_t> MemoryArena::allocate(uint16_t paragraphs) {
  for (size_t i = 0; i < blocks_.size(); ++i) {
    Block& b = blocks_[i];
    if (!b.free || b.paragraphs < paragraphs) continue;
    const uint16_t segment = b.segment;
    // What is left beyond the new block needs a paragraph of its own for its control block.
    if (b.paragraphs > static_cast<uint32_t>(paragraphs) + 1) {
      const Block rest{static_cast<uint16_t>(segment + paragraphs + 1), b.paragraphs - paragraphs - 1, true};
      b.paragraphs = paragraphs;
      b.free = false;
      blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
    } else {
      b.free = false;
    }
    return segment;
  }
  return std::nullopt;
}

uint16_t MemoryArena::largest_free() const {
  uint32_t largest = 0;
  for (const Block& b : blocks_) {
    if (b.free) largest = std::max(largest, b.paragraphs);
  }
  return static_cast<uint16_t>(std::min<uint32_t>(largest, 0xFFFF));
}

}  // namespace pc::dos

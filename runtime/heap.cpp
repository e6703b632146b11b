#include "runtime/heap.hpp"

namespace rt {

Heap::Heap(pc::Memory& memory, uint16_t first_segment, uint16_t end_segment)
    : memory_(memory), first_(first_segment), end_(end_segment) {}

uint16_t Heap::span_for(uint32_t size) {
  return static_cast<uint16_t>(1 + (size + kGuardSize + 15) / 16);
}

pc::FarPtr Heap::data_of(uint16_t start, uint32_t size) {
  // A block that leaves room in its segment keeps its front guard there, so that an offset that runs
  // below the block's start, wrapping or not, meets a guard; only a block of more than 65520 bytes needs
  // the segment to itself and keeps its front guard in the paragraph before.
  if (size + kGuardSize <= 0x10000) return {start, static_cast<uint16_t>(kGuardSize)};
  return {static_cast<uint16_t>(start + 1), 0};
}

const Heap::Block* Heap::find(pc::FarPtr p) const {
  uint16_t start = 0;
  if (p.off == kGuardSize) {
    start = p.seg;
  } else if (p.off == 0 && p.seg > 0) {
    start = static_cast<uint16_t>(p.seg - 1);
  } else {
    return nullptr;
  }
  auto it = blocks_.find(start);
  if (it == blocks_.end() || data_of(start, it->second.size) != p) return nullptr;
  return &it->second;
}

void Heap::write_guards(pc::FarPtr data, uint32_t size) {
  uint8_t* raw = memory_.raw();
  const uint32_t at = data.linear();
  for (uint32_t i = 0; i < kGuardSize; ++i) {
    raw[at - kGuardSize + i] = kGuardByte;
    raw[at + size + i] = kGuardByte;
  }
}

std::optional<pc::FarPtr> Heap::allocate(uint32_t size) {
  if (size > 0x10000) return std::nullopt;
  const uint16_t need = span_for(size);
  uint32_t candidate = first_;
  for (const auto& [seg, block] : blocks_) {
    if (seg >= candidate + need) break;
    candidate = static_cast<uint32_t>(seg) + block.paragraphs;
  }
  if (candidate + need > end_) return std::nullopt;
  const uint16_t start = static_cast<uint16_t>(candidate);
  blocks_[start] = Block{need, size};
  const pc::FarPtr data = data_of(start, size);
  write_guards(data, size);
  return data;
}

bool Heap::is_block(pc::FarPtr p) const {
  return find(p) != nullptr;
}

uint32_t Heap::block_size(pc::FarPtr p) const {
  const Block* b = find(p);
  return b == nullptr ? 0 : b->size;
}

bool Heap::release(pc::FarPtr p) {
  if (find(p) == nullptr) return false;
  blocks_.erase(p.off == kGuardSize ? p.seg : static_cast<uint16_t>(p.seg - 1));
  return true;
}

bool Heap::guards_intact(pc::FarPtr p) const {
  const Block* b = find(p);
  if (b == nullptr) return false;
  const uint8_t* raw = memory_.raw();
  const uint32_t at = p.linear();
  for (uint32_t i = 0; i < kGuardSize; ++i) {
    if (raw[at - kGuardSize + i] != kGuardByte || raw[at + b->size + i] != kGuardByte) return false;
  }
  return true;
}

bool Heap::check(std::string* why) const {
  uint32_t next_free = first_;
  for (const auto& [seg, block] : blocks_) {
    if (seg < next_free || static_cast<uint32_t>(seg) + block.paragraphs > end_ ||
        block.paragraphs != span_for(block.size)) {
      if (why) *why = "heap blocks overlap or leave the heap";
      return false;
    }
    next_free = static_cast<uint32_t>(seg) + block.paragraphs;
    if (!guards_intact(data_of(seg, block.size))) {
      if (why) *why = "guard bytes of a heap block were overwritten";
      return false;
    }
  }
  return true;
}

uint32_t Heap::free_paragraphs() const {
  uint32_t used = 0;
  for (const auto& [seg, block] : blocks_)
    used += block.paragraphs;
  return static_cast<uint32_t>(end_ - first_) - used;
}

}  // namespace rt

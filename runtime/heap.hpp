#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "pc/far_ptr.hpp"
#include "pc/memory.hpp"

namespace rt {

// The run time's heap, inside modelled conventional memory. Every block is addressed from a segment of its
// own, so that up to 64 KiB of it lie within that segment without wrap-around, and is framed by 16 guard
// bytes before its first byte and 16 behind its last. The bookkeeping lives outside modelled memory, where
// nothing the library does can reach it.
class Heap {
 public:
  static constexpr uint32_t kGuardSize = 16;
  static constexpr uint8_t kGuardByte = 0xFD;

  Heap(pc::Memory& memory, uint16_t first_segment, uint16_t end_segment);

  // A block of size bytes (0 to 65536), or nothing when no free run is large enough.
  std::optional<pc::FarPtr> allocate(uint32_t size);
  // False when p is not the start of a live block.
  bool release(pc::FarPtr p);
  bool is_block(pc::FarPtr p) const;
  uint32_t block_size(pc::FarPtr p) const;
  bool guards_intact(pc::FarPtr p) const;
  // Every live block's guards intact and the blocks in order without overlap. On failure, why.
  bool check(std::string* why = nullptr) const;
  size_t live_blocks() const { return blocks_.size(); }
  uint32_t free_paragraphs() const;

 private:
  struct Block {
    uint16_t paragraphs;  // the whole span: front guard, data and rear guard
    uint32_t size;
  };
  static uint16_t span_for(uint32_t size);
  static pc::FarPtr data_of(uint16_t start, uint32_t size);
  const Block* find(pc::FarPtr p) const;
  void write_guards(pc::FarPtr data, uint32_t size);

  pc::Memory& memory_;
  uint16_t first_;
  uint16_t end_;
  std::map<uint16_t, Block> blocks_;  // keyed by the segment of the front guard
};

}  // namespace rt

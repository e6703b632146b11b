#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "pc/dos/host_folder.hpp"
#include "pc/dos/names.hpp"

namespace pc::dos {

// What a handle refers to: a character device, or a host file with DOS's file position.
struct OpenFile {
  std::optional<Device> device;
  host::UniqueFd fd;
  uint8_t access = 2;  // the access code of the open: 0 read, 1 write, 2 both
  uint32_t position = 0;
  bool archive_marked = false;  // the archive bit has been set since the open
};

// The program's handle table: 20 entries (FILES=20), 0 to 4 open at start on the standard devices (input,
// output and error on CON, auxiliary on AUX, printer on PRN). A new open takes the lowest free entry.
class HandleTable {
 public:
  static constexpr uint16_t kSize = 20;

  HandleTable();

  OpenFile* get(uint16_t handle) const;
  std::optional<uint16_t> lowest_free() const;
  uint16_t put(std::unique_ptr<OpenFile> file);  // into the lowest free entry, which the caller checked
  void close(uint16_t handle);

 private:
  std::array<std::unique_ptr<OpenFile>, kSize> entries_;
};

// DOS's arena of conventional memory behind the program: one free block at start, of the size that the
// profile gives; allocation takes the first block that fits and splits it, a control block's paragraph
// standing before each block.
class MemoryArena {
 public:
  MemoryArena(uint16_t first_segment, uint32_t paragraphs);

  // The segment of the new block, or none.
  std::optional<uint16_t> allocate(uint16_t paragraphs);
  uint16_t largest_free() const;

 private:
  struct Block {
    uint16_t segment;  // of the block itself, behind its control block
    uint32_t paragraphs;
    bool free;
  };
  std::vector<Block> blocks_;
};

}  // namespace pc::dos

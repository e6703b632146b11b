#pragma once

#include <cstdint>
#include <string_view>

#include "pc/far_ptr.hpp"
#include "pc/memory.hpp"

namespace extlib {

// The library's static data in modelled memory: buffers and texts that DOS reads or writes through a far
// pointer (transfer areas, path buffers, the "nul" device name). Each is reserved once, when the library's
// records are laid out, and lives as long as the program.
class StaticData {
 public:
  StaticData(pc::Memory& memory, pc::FarPtr base, uint16_t size)
      : memory_(memory), next_(base), left_(size) {}

  // A zero-filled area of the given size. Reserving more than the data segment holds is a fault of the
  // layout, caught by the tests of every program; it yields the null pointer.
  pc::FarPtr reserve(uint16_t bytes);
  // A zero-terminated constant text.
  pc::FarPtr text(std::string_view s);

 private:
  pc::Memory& memory_;
  pc::FarPtr next_;
  uint16_t left_;
};

}  // namespace extlib

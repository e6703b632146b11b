#include "pc/dos/kernel.hpp"

namespace pc::dos {

// BX = paragraphs wanted; AX = the segment of the block. A request larger than the largest free block
// fails with code 8 and BX = that block's size in paragraphs, which is how programs ask for it.
Kernel::Answer Kernel::allocate_memory(Regs& r) {
  if (const std::optional<uint16_t> segment = arena_.allocate(r.bx)) return Answer::ok(*segment);
  r.bx = arena_.largest_free();
  return Answer::fail(error::kInsufficientMemory);
}

}  // namespace pc::dos

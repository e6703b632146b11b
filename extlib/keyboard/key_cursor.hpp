#pragma once

#include <cstdint>

namespace extlib {

struct Library;

// The cursor that the idle and hot-key procedures may move, as the BIOS reports it before they run.
struct KeptCursor {
  uint8_t page = 0;
  uint8_t row = 0;
  uint8_t column = 0;
};

// INT 10h function 0Fh for the active page, then function 03h for the cursor row and column on it.
KeptCursor key_keep_cursor(Library& lib);

// INT 10h function 02h on the kept page. Neither the cursor shape nor the active page is put back.
void key_restore_cursor(Library& lib, const KeptCursor& kept);

}  // namespace extlib

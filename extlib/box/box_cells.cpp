#include "extlib/box/box.hpp"
#include "extlib/box/cell_writer.hpp"

namespace extlib {

uint16_t video_fill_cells(Library& lib, uint16_t count, uint8_t character, uint8_t attribute,
                          uint16_t position) {
  CellWriter w(lib);
  w.move_to(position);
  w.fill(count, character, attribute);
  w.flush();
  return w.position();
}

uint16_t video_write_title(Library& lib, uint16_t count, uint16_t position) {
  CellWriter w(lib);
  w.move_to(position);
  w.title(count);
  w.flush();
  return w.position();
}

}  // namespace extlib

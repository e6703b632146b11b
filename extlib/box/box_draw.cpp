#include "extlib/box/box.hpp"
#include "extlib/box/box_frame.hpp"
#include "extlib/box/cell_writer.hpp"
#include "extlib/box/shadow.hpp"
#include "extlib/box/shadow_geometry.hpp"
#include "extlib/library.hpp"
#include "extlib/video/video.hpp"

namespace extlib {

namespace {

constexpr uint8_t kSpace = 0x20;
constexpr uint16_t kCellBytes = 2;

// The title laid out on the top or bottom edge between the corners, filling exactly the inner width with
// the edge's characters around it. A centred title leaves an odd remainder behind it.
void add_titled_edge(const BoxStyle& box, CellWriter& row, uint16_t inner_width, uint8_t edge,
                     uint8_t attribute) {
  const uint16_t shown = box.title_length < inner_width ? box.title_length : inner_width;
  const bool centred = box.title_position == 1 || box.title_position == -1;
  const uint16_t lead = centred ? static_cast<uint16_t>((inner_width - shown) / 2) : 0;
  row.fill(lead, edge, attribute);
  row.title(shown);
  row.fill(static_cast<uint16_t>(inner_width - lead - shown), edge, attribute);
}

}  // namespace

void box_draw(Library& lib, int16_t top, int16_t left, int16_t bottom, int16_t right, pc::FarPtr frame,
              int16_t attribute) {
  video_ensure_init(lib);
  const VideoState& v = lib.video;
  BoxStyle& box = lib.box;

  const ScreenRect r = screen_rect(top, left, bottom, right, v.last_row, v.last_column);
  const bool has_right = r.right > r.left;
  const bool has_bottom = r.bottom > r.top;
  const uint16_t inner_width = has_right ? static_cast<uint16_t>(r.right - r.left - 1) : 0;
  const uint16_t inner_rows = r.bottom > r.top + 1 ? static_cast<uint16_t>(r.bottom - r.top - 1) : 0;

  const uint16_t source = attribute < 0 ? v.default_attribute : static_cast<uint16_t>(attribute);
  const uint8_t attr = static_cast<uint8_t>(source & 0xFF);

  // The fill does not last from one box to the next; the frame characters do.
  box.frame[BoxStyle::kFill] = 0;
  if (frame.is_null() || lib.machine.memory().read8(frame) == 0) {
    box.frame[BoxStyle::kFill] = kSpace;
  } else {
    box_copy_frame_text(lib, frame);
  }
  const auto& f = box.frame;
  const uint8_t fill = f[BoxStyle::kFill];
  const bool titled = box.title_length != 0;

  // Rows have at most 256 entries: the BIOS keeps the rows less one in a byte.
  uint16_t row_position =
      static_cast<uint16_t>(v.row_start[static_cast<uint8_t>(r.top)] + kCellBytes * r.left);
  CellWriter w(lib);
  w.move_to(row_position);
  if (titled && box.title_position >= 0 && inner_width != 0) {
    w.fill(1, f[BoxStyle::kTopLeft], attr);
    add_titled_edge(box, w, inner_width, f[BoxStyle::kTop], attr);
    if (has_right) w.fill(1, f[BoxStyle::kTopRight], attr);
  } else {
    w.frame_row(f[BoxStyle::kTopLeft], inner_width, f[BoxStyle::kTop], has_right, f[BoxStyle::kTopRight],
                attr);
  }

  const auto add_inner_row = [&] {
    if (fill != 0) {
      w.frame_row(f[BoxStyle::kLeft], inner_width, fill, has_right, f[BoxStyle::kRight], attr);
      return;
    }
    w.fill(1, f[BoxStyle::kLeft], attr);
    w.skip(inner_width);  // the interior keeps its characters and attributes
    if (has_right) w.fill(1, f[BoxStyle::kRight], attr);
  };
  for (uint16_t i = 0; i < inner_rows; ++i) {
    row_position = static_cast<uint16_t>(row_position + v.bytes_per_row);
    w.move_to(row_position);
    add_inner_row();
    if (w.can_repeat()) {  // the inner rows are all alike
      const uint16_t further = static_cast<uint16_t>(inner_rows - 1 - i);
      w.repeat_row(further);
      row_position = static_cast<uint16_t>(row_position + further * v.bytes_per_row);
      break;
    }
  }

  if (has_bottom) {
    row_position = static_cast<uint16_t>(row_position + v.bytes_per_row);
    w.move_to(row_position);
    if (titled && box.title_position <= 0 && inner_width != 0) {
      w.fill(1, f[BoxStyle::kBottomLeft], attr);
      add_titled_edge(box, w, inner_width, f[BoxStyle::kBottom], attr);
      if (has_right) w.fill(1, f[BoxStyle::kBottomRight], attr);
    } else {
      w.frame_row(f[BoxStyle::kBottomLeft], inner_width, f[BoxStyle::kBottom], has_right,
                  f[BoxStyle::kBottomRight], attr);
    }
  }
  w.flush();

  if (lib.shadow.shadow_switch != 0)
    shadow_draw(lib, static_cast<int16_t>(r.top), static_cast<int16_t>(r.left),
                static_cast<int16_t>(r.bottom), static_cast<int16_t>(r.right));
}

}  // namespace extlib

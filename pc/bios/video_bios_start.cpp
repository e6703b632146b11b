#include "pc/bios/bios_data_area.hpp"
#include "pc/bios/video_bios.hpp"

namespace pc::bios {

namespace {
constexpr uint8_t kMonoMode = 0x07;
constexpr uint16_t kColourCursor = 0x0607;  // scan lines 6 to 7 of the 8-line colour character cell
constexpr uint16_t kMonoCursor = 0x0B0C;    // lines 11 to 12 of the 14-line monochrome cell
constexpr uint16_t kMaxCharHeight = 32;

// Display combination codes that function 1Ah reports.
constexpr uint8_t kDccVgaMono = 0x07;
constexpr uint8_t kDccVgaColour = 0x08;
constexpr uint8_t kDccMcgaColour = 0x0C;
constexpr uint8_t kDccPga = 0x06;
}  // namespace

VideoRom video_rom(const Profile& p) {
  VideoRom rom;
  switch (p.adapter) {
    case Adapter::kMda:
    case Adapter::kCga:
      break;
    case Adapter::kEga:
      rom.ega_information = true;
      rom.keeps_ega_fields = true;
      rom.scan_lines = 350;
      break;
    case Adapter::kVga:
      rom.display_combination = true;
      rom.ega_information = true;
      rom.keeps_ega_fields = true;
      rom.active_display = p.effective_mode() == kMonoMode ? kDccVgaMono : kDccVgaColour;
      break;
    case Adapter::kMcga:
      rom.display_combination = true;
      rom.keeps_ega_fields = true;
      rom.active_display = kDccMcgaColour;
      break;
    case Adapter::kPga:
      rom.display_combination = true;
      rom.keeps_ega_fields = true;
      rom.active_display = kDccPga;
      rom.scan_lines = 200;  // the PGA shows text through its CGA emulation
      break;
    case Adapter::kNone:
      // No adapter answers, but the data area is kept as by an EGA-class BIOS, so that a machine that no test
      // identifies can be given its rows.
      rom.keeps_ega_fields = true;
      break;
  }
  if (rom.display_combination && p.display_code) rom.active_display = *p.display_code;
  return rom;
}

uint16_t mode_columns(uint8_t mode) {
  switch (mode) {
    case 0x00:
    case 0x01:
    case 0x04:
    case 0x05:
    case 0x0D:
    case 0x13:
      return 40;
    default:
      return 80;
  }
}

void set_video_data_area(Memory& mem, const Profile& p, const VideoRom& rom) {
  const uint8_t mode = p.effective_mode();
  const bool mono = mode == kMonoMode || p.adapter == Adapter::kMda;
  const uint16_t columns = mode_columns(mode);
  const uint16_t rows = rom.keeps_ega_fields ? p.rows : 25;
  // A page holds the screen's cells, rounded up to a multiple of 256 bytes: 1000h for 80 x 25, 800h for
  // 40 x 25.
  const uint32_t screen_bytes = static_cast<uint32_t>(rows) * columns * 2;
  const uint16_t page_size = static_cast<uint16_t>((screen_bytes + 0xFF) & ~0xFFu);

  mem.write8(bda::at(bda::kVideoMode), mode);
  mem.write16(bda::at(bda::kColumns), columns);
  mem.write16(bda::at(bda::kPageSize), page_size);
  mem.write16(bda::at(bda::kPageOffset), static_cast<uint16_t>(p.page * page_size));
  for (uint16_t i = 0; i < 8; ++i)
    mem.write16(bda::at(static_cast<uint16_t>(bda::kCursorPos + 2 * i)), 0);
  mem.write16(bda::at(bda::kCursorType), mono ? kMonoCursor : kColourCursor);
  mem.write8(bda::at(bda::kActivePage), p.page);
  mem.write16(bda::at(bda::kCrtcBase), mono ? kMonoCrtcBase : kColourCrtcBase);
  if (rom.keeps_ega_fields) {
    mem.write8(bda::at(bda::kRowsLessOne), static_cast<uint8_t>((rows - 1) & 0xFF));
    const uint16_t height = static_cast<uint16_t>(rom.scan_lines / (rows != 0 ? rows : 1));
    mem.write16(bda::at(bda::kCharHeight), height < kMaxCharHeight ? height : kMaxCharHeight);
  }
}

}  // namespace pc::bios

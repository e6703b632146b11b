#pragma once

#include <array>
#include <cstdint>

#include "pc/machine.hpp"
#include "pc/profile.hpp"

namespace pc::bios {

// The CRT controller's index port as the data area records it (40h:63h); its data port follows.
constexpr uint16_t kColourCrtcBase = 0x3D4;
constexpr uint16_t kMonoCrtcBase = 0x3B4;

// What a video BIOS can answer, fixed by the adapter it drives: the BIOS of the PC and XT (MDA, CGA) has
// neither function 12h BL=10h nor 1Ah; an EGA's BIOS has 12h; the PS/2 BIOS of the VGA has both and the
// MCGA's has 1Ah. The PGA is modelled behind a BIOS with 1Ah, which is where its display code 06h exists.
struct VideoRom {
  bool display_combination = false;  // INT 10h function 1Ah
  bool ega_information = false;      // INT 10h function 12h BL=10h
  bool keeps_ega_fields = false;     // rows less one at 40h:84h, character height at 40h:85h
  uint8_t active_display = 0;        // function 1Ah's display combination code of the active display
  uint8_t memory_code = 3;           // function 12h's memory size: 256 KiB
  uint16_t scan_lines = 400;         // of the text modes; divided by the rows, the character height
};

VideoRom video_rom(const Profile& p);

// The text columns of a video mode as its mode set records them at 40h:4Ah.
uint16_t mode_columns(uint8_t mode);

// Mode, columns, page size and offset, cursor positions and type, active page, CRT controller base and,
// where the BIOS keeps them, rows and character height: the data area once the power-on mode set is done.
void set_video_data_area(Memory& mem, const Profile& p, const VideoRom& rom);

// The video fields of the BIOS data area as the power-on mode set leaves them, then INT 10h. Everything the
// BIOS answers later it reads from the data area, so a change made there is what it answers.
void install_video_bios(Machine& m, const Profile& p);

// INT 10h. Each function is one member; the table indexed by AH names each one this BIOS has.
class VideoBios {
 public:
  VideoBios(Machine& m, const VideoRom& rom);
  VideoBios(const VideoBios&) = delete;
  VideoBios& operator=(const VideoBios&) = delete;

  void call(Regs& r);

 private:
  using Function = void (VideoBios::*)(Regs&);
  struct Entry {
    const char* name;
    Function fn;
  };

  void unsupported(Regs& r);
  void set_cursor_position(Regs& r);  // 02h
  void get_cursor_position(Regs& r);  // 03h
  void get_video_mode(Regs& r);       // 0Fh
  void alternate_select(Regs& r);     // 12h
  void display_combination(Regs& r);  // 1Ah

  Machine& m_;
  VideoRom rom_;
  std::array<Entry, 256> table_;
};

}  // namespace pc::bios

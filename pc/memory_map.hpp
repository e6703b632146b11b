#pragma once

#include <cstdint>

#include "pc/far_ptr.hpp"

// Where things live in the modelled 1 MiB. The layout is the model's own choice; what matters is that the
// library, DOS, the drivers and the run time agree on it.
namespace pc::memory_map {

constexpr uint16_t kVectorTableSegment = 0x0000;
constexpr uint16_t kBiosDataSegment = 0x0040;

// Resident programs and drivers below the running program.
constexpr uint16_t kEmsDriverSegment = 0x0300;  // its device header at offset 0, the name at 0Ah
constexpr uint16_t kMouseDriverSegment = 0x0380;
constexpr uint16_t kLauncherSegment = 0x0400;  // TARVO, the suite's launcher
constexpr uint16_t kShellSegment = 0x0600;     // the command interpreter

// The running program.
constexpr uint16_t kPspSegment = 0x0800;  // its program segment prefix; the DTA starts at PSP:80h
constexpr uint16_t kOverlayManagerSegment = 0x0B00;
constexpr uint16_t kLibraryDataSegment = 0x0C00;  // the library's static data
constexpr uint16_t kLibraryDataSize = 0x4000;
constexpr uint16_t kHeapFirstSegment = 0x1000;  // the run time's heap, up to the end of the program's block
constexpr uint16_t kHeapEndSegment = 0x9000;
constexpr uint16_t kDosFreeSegment = 0x9000;  // DOS's free memory starts behind the program

constexpr uint16_t kMonoTextSegment = 0xB000;
constexpr uint16_t kColourTextSegment = 0xB800;

constexpr uint16_t kRomSegment = 0xF000;
constexpr uint16_t kRomServiceOffset = 0xE000;  // service entry points are placed from here on

}  // namespace pc::memory_map

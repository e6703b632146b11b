#pragma once

#include <cstdint>

#include "pc/far_ptr.hpp"
#include "pc/memory_map.hpp"

// The BIOS data area at segment 40h: the fields that the modelled BIOS keeps its state in.
namespace pc::bda {

constexpr FarPtr at(uint16_t offset) {
  return {memory_map::kBiosDataSegment, offset};
}

constexpr uint16_t kComBase = 0x00;        // 4 words: base I/O address of COM1-COM4, 0 for none
constexpr uint16_t kLptBase = 0x08;        // 3 words: base I/O address of LPT1-LPT3
constexpr uint16_t kEquipment = 0x10;      // word: the equipment list that INT 11h returns
constexpr uint16_t kMemorySize = 0x13;     // word: conventional memory in KiB, for INT 12h
constexpr uint16_t kKeyboardFlags = 0x17;  // byte: shift state
constexpr uint16_t kVideoMode = 0x49;      // byte
constexpr uint16_t kColumns = 0x4A;        // word
constexpr uint16_t kPageSize = 0x4C;       // word: bytes of one display page
constexpr uint16_t kPageOffset = 0x4E;     // word: offset of the active page in video memory
constexpr uint16_t kCursorPos = 0x50;      // 8 words, one a page: column in the low byte, row in the high
constexpr uint16_t kCursorType = 0x60;     // word
constexpr uint16_t kActivePage = 0x62;     // byte
constexpr uint16_t kCrtcBase = 0x63;       // word: 3D4h on colour adapters, 3B4h on monochrome ones
constexpr uint16_t kTimerTicks = 0x6C;     // dword: ticks since midnight
constexpr uint16_t kTimerOverflow = 0x70;  // byte: set when the count passed midnight
constexpr uint16_t kRowsLessOne = 0x84;    // byte
constexpr uint16_t kCharHeight = 0x85;     // word: scan lines per character

// Equipment word fields.
constexpr uint16_t kEquipVideoMask = 0x0030;  // bits 4-5: initial video mode
constexpr uint16_t kEquipVideoEgaVga = 0x0000;
constexpr uint16_t kEquipVideoColour80 = 0x0020;
constexpr uint16_t kEquipVideoMono80 = 0x0030;
constexpr int kEquipSerialShift = 9;    // bits 9-11: number of serial ports
constexpr int kEquipPrinterShift = 14;  // bits 14-15: number of printer ports

}  // namespace pc::bda

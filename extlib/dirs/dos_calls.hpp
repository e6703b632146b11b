#pragma once

#include <cstdint>

#include "pc/far_ptr.hpp"
#include "pc/memory.hpp"

// What the drive and directory routines share: the DOS functions they call and the cut of a path.
namespace extlib::dirs {

constexpr uint8_t kDosInterrupt = 0x21;
constexpr uint8_t kSelectDisk = 0x0E;
constexpr uint8_t kCurrentDisk = 0x19;  // AL = drive, 0 = A
constexpr uint8_t kFreeSpace = 0x36;
constexpr uint8_t kCurrentDirectory = 0x47;

constexpr uint16_t kInvalidDriveCode = 15;
constexpr uint16_t kNoSuchDrive = 0xFFFF;  // AX from function 36h

constexpr uint8_t kSpace = 0x20;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kColon = ':';
constexpr uint8_t kBackslash = '\\';

// The first character that is not a space; a tab is an ordinary character here.
pc::FarPtr skip_spaces(const pc::Memory& mem, pc::FarPtr text);

// A path as DOS is to see it: from its first non-space character to the first space or the terminator.
// The character at the cut is replaced by a terminator until restore().
class PathCut {
 public:
  PathCut(pc::Memory& mem, pc::FarPtr text);
  PathCut(const PathCut&) = delete;
  PathCut& operator=(const PathCut&) = delete;

  pc::FarPtr start() const { return start_; }
  void restore() { mem_.write8(cut_, saved_); }

 private:
  pc::Memory& mem_;
  pc::FarPtr start_;
  pc::FarPtr cut_;
  uint8_t saved_;
};

}  // namespace extlib::dirs

#pragma once

#include <cstdint>

#include "extlib/static_data.hpp"
#include "pc/far_ptr.hpp"

namespace extlib {

// Buffers of the drive and directory functions; DOS writes directory texts into them.
struct DirsData {
  static constexpr uint16_t kCurdirSize = 130;
  static constexpr uint16_t kCurdriveSize = 6;
  static constexpr uint16_t kSavedDirSize = 68;

  pc::FarPtr curdir;     // CURDIR's result
  pc::FarPtr curdrive;   // CURDRIVE's result
  pc::FarPtr saved_dir;  // the directory test's saved current directory

  void reserve(StaticData& data) {
    curdir = data.reserve(kCurdirSize);
    curdrive = data.reserve(kCurdriveSize);
    saved_dir = data.reserve(kSavedDirSize);
  }
};

}  // namespace extlib

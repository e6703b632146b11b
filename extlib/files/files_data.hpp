#pragma once

#include "extlib/static_data.hpp"
#include "pc/far_ptr.hpp"

namespace extlib {

// The file functions' static data.
struct FilesData {
  pc::FarPtr nul_name;  // "nul", the device the free-handle count opens

  void reserve(StaticData& data) { nul_name = data.text("nul"); }
};

}  // namespace extlib

#pragma once

#include "extlib/box/box_style.hpp"
#include "extlib/box/shadow_style.hpp"
#include "extlib/dirs/dirs_data.hpp"
#include "extlib/doserr/dos_error_record.hpp"
#include "extlib/files/files_data.hpp"
#include "extlib/host/extension_interface.hpp"
#include "extlib/keyboard/keyboard_state.hpp"
#include "extlib/mouse/mouse_state.hpp"
#include "extlib/search/search_state.hpp"
#include "extlib/static_data.hpp"
#include "extlib/sysinfo/ems_state.hpp"
#include "extlib/video/video_state.hpp"
#include "pc/machine.hpp"

namespace extlib {

// Addresses fixed when the program was linked.
struct LinkInfo {
  pc::FarPtr data_area;  // the library's static data
  uint16_t data_size = 0;
  pc::FarPtr overlay_saved_terminate;  // the overlay manager's copy of the PSP's terminate address
};

// One copy of the library as a program links it: every record it keeps between calls, and the two
// interfaces it works through. A fresh instance is the library of a program that has just started.
struct Library {
  Library(pc::Machine& machine, host::ExtensionInterface& host, const LinkInfo& link);
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  pc::Machine& machine;
  host::ExtensionInterface& host;
  LinkInfo link;
  StaticData data;
  pc::FarPtr empty_text;  // a zero byte, handed to DOS where a function takes a missing text as ""

  DosErrorRecord dos_error;
  FilesData files;
  DirsData dirs;
  VideoState video;
  ShadowStyle shadow;
  BoxStyle box;
  MouseState mouse;
  EmsState ems;
  SearchState search;
  KeyboardState keyboard;
  HotKeyTable hotkeys;
};

}  // namespace extlib

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/cpu.hpp"

namespace pc {

enum class Adapter { kMda, kCga, kEga, kVga, kMcga, kPga, kNone };
enum class MouseVector { kDriver, kNull, kIret };
enum class Parent { kLauncher, kShell };
enum class ScreenReport { kNone, kText, kAnsi, kDump };

std::string_view adapter_name(Adapter a);

struct MouseSample {
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t buttons = 0;
};

// INT 21h function 36h's answer for a drive, in place of the host's free space.
struct DriveGeometry {
  uint16_t sectors_per_cluster = 0;
  uint16_t bytes_per_sector = 0;
  uint16_t free_clusters = 0;
  uint16_t total_clusters = 0;
};

struct DriveSpec {
  std::string host_dir;
  std::optional<DriveGeometry> geometry;
  std::optional<std::string> label;
};

// A keystroke waiting in the keyboard buffer: the character code and the keyboard scan code, as the BIOS
// keeps them; an extended key has character 0.
struct KeyStroke {
  uint8_t character = 0;
  uint8_t scan = 0;
};

// What machine to model. A preset fills every item; the options then change single ones.
struct Profile {
  CpuClass cpu = CpuClass::k80386;
  uint8_t dos_major = 5;
  uint8_t dos_minor = 0;

  Adapter adapter = Adapter::kVga;
  std::optional<uint8_t> display_code;  // INT 10h function 1Ah's active display; default from the adapter
  std::optional<uint8_t> video_mode;    // default 03h, 07h on an MDA
  uint16_t rows = 25;
  uint8_t page = 0;
  std::optional<bool>
      equipment_mono;  // initial video mode bits of the equipment word; default from the adapter

  uint16_t memory_kb = 640;
  std::optional<uint32_t> free_block;  // bytes; default what lies between the program and the memory's end
  uint16_t ems_pages = 0;              // 0: no expanded-memory driver

  MouseVector mouse = MouseVector::kDriver;
  uint16_t mouse_buttons = 2;
  std::vector<MouseSample> mouse_states{MouseSample{}};

  std::array<uint8_t, 3> printer_status{0x90, 0x90, 0x90};
  uint8_t serial_ports = 2;
  std::array<std::string, 4> com_files;             // empty: the bytes are discarded
  std::array<uint32_t, 4> com_timeout{0, 0, 0, 0};  // 0: never; K: the K-th byte sent times out

  std::map<char, DriveSpec> drives;  // upper-case letters; filled with C=. when no drive is given
  char current_drive = 'C';
  std::optional<Parent> parent;  // default from the program
  std::vector<KeyStroke> keys;

  ScreenReport screen = ScreenReport::kNone;
  std::string trace_file;

  uint8_t effective_mode() const;
  bool effective_equipment_mono() const;
  uint32_t effective_free_block() const;
};

// The presets of the command line: xt, at, vga, full. False for an unknown name.
bool apply_preset(Profile& p, std::string_view name);

// Parses the text of --keys: plain characters, \xNN for a byte, \sNN for an extended key with scan code NN,
// \\ for a backslash. False on a malformed escape.
bool parse_keys(std::string_view text, std::vector<KeyStroke>& out);

}  // namespace pc

#include "pc/profile.hpp"

#include "pc/memory_map.hpp"

namespace pc {

std::string_view adapter_name(Adapter a) {
  switch (a) {
    case Adapter::kMda:
      return "mda";
    case Adapter::kCga:
      return "cga";
    case Adapter::kEga:
      return "ega";
    case Adapter::kVga:
      return "vga";
    case Adapter::kMcga:
      return "mcga";
    case Adapter::kPga:
      return "pga";
    case Adapter::kNone:
      return "none";
  }
  return "?";
}

uint8_t Profile::effective_mode() const {
  if (video_mode) return *video_mode;
  return adapter == Adapter::kMda ? 0x07 : 0x03;
}

bool Profile::effective_equipment_mono() const {
  if (equipment_mono) return *equipment_mono;
  return adapter == Adapter::kMda;
}

uint32_t Profile::effective_free_block() const {
  if (free_block) return *free_block & ~0xFu;
  const uint32_t top = static_cast<uint32_t>(memory_kb) * 64;  // paragraphs
  const uint32_t start = memory_map::kDosFreeSegment;
  return top > start ? (top - start) * 16 : 0;
}

namespace {
struct Preset {
  std::string_view name;
  CpuClass cpu;
  Adapter adapter;
  uint8_t dos_major;
  uint8_t dos_minor;
  MouseVector mouse;
  uint16_t ems_pages;
};

constexpr Preset kPresets[] = {
    {"xt", CpuClass::k8086, Adapter::kCga, 2, 11, MouseVector::kNull, 0},
    {"at", CpuClass::k80286, Adapter::kEga, 3, 30, MouseVector::kNull, 0},
    {"vga", CpuClass::k80386, Adapter::kVga, 5, 0, MouseVector::kDriver, 0},
    {"full", CpuClass::k80486, Adapter::kVga, 6, 22, MouseVector::kDriver, 128},  // 2 MiB in 16 KiB pages
};
}  // namespace

bool apply_preset(Profile& p, std::string_view name) {
  for (const Preset& preset : kPresets) {
    if (preset.name != name) continue;
    p.cpu = preset.cpu;
    p.adapter = preset.adapter;
    p.dos_major = preset.dos_major;
    p.dos_minor = preset.dos_minor;
    p.mouse = preset.mouse;
    p.ems_pages = preset.ems_pages;
    return true;
  }
  return false;
}

namespace {
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool parse_keys(std::string_view text, std::vector<KeyStroke>& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\') {
      out.push_back({static_cast<uint8_t>(c), 0});
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out.push_back({'\\', 0});
      ++i;
      continue;
    }
    if (i + 3 >= text.size()) return false;  // an escape takes a letter and two hex digits
    const char kind = text[i + 1];
    const int h = hex_digit(text[i + 2]);
    const int l = hex_digit(text[i + 3]);
    if (h < 0 || l < 0) return false;
    const uint8_t v = static_cast<uint8_t>(h * 16 + l);
    if (kind == 'x') {
      out.push_back({v, 0});
    } else if (kind == 's') {
      out.push_back({0, v});
    } else {
      return false;
    }
    i += 3;
  }
  return true;
}

}  // namespace pc

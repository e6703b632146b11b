#include "pc/dos/names.hpp"

#include <algorithm>

#include "pc/cp437.hpp"

namespace pc::dos {

namespace {

// What DOS's US country table gives as the upper case of code page 437 bytes 80h-A5h: accented capitals
// where the code page has them, the plain capital letter where it does not.
constexpr uint8_t kUpper80[0x26] = {
    0x80, 0x9A, 0x90, 0x41, 0x8E, 0x41, 0x8F, 0x80, 0x45, 0x45, 0x45, 0x49, 0x49,  // 80h-8Ch
    0x49, 0x8E, 0x8F, 0x90, 0x92, 0x92, 0x4F, 0x99, 0x4F, 0x55, 0x55, 0x59, 0x99,  // 8Dh-99h
    0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0x41, 0x49, 0x4F, 0x55, 0xA5, 0xA5,        // 9Ah-A5h
};

// Bytes that DOS refuses inside a name part (the wildcards and the dot are handled by the reader).
bool refused(uint8_t c) {
  if (c < 0x20) return true;
  switch (c) {
    case '"':
    case '+':
    case ',':
    case '/':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case '\\':
    case ']':
    case '|':
      return true;
    default:
      return false;
  }
}

// A part with its trailing blanks dropped must not be empty (the name part) or start with a blank.
bool part_shape_ok(std::string_view part, bool may_be_empty) {
  const size_t end = part.find_last_not_of(' ');
  if (end == std::string_view::npos) return may_be_empty;
  return part[0] != ' ';
}

// Reads one part into field [offset, offset + width) of the name. False for a refused byte.
bool read_part(std::string_view part, FcbName& out, size_t offset, size_t width, bool& wildcard) {
  size_t pos = 0;
  bool star = false;
  for (const char ch : part) {
    const uint8_t c = static_cast<uint8_t>(ch);
    if (c == '*') {
      // '*' fills the rest of its field; DOS ignores what follows it in the same part.
      wildcard = true;
      star = true;
      for (; pos < width; ++pos)
        out.bytes[offset + pos] = '?';
      continue;
    }
    if (c == '?') {
      wildcard = true;
      if (!star && pos < width) out.bytes[offset + pos++] = '?';
      continue;
    }
    if (refused(c) || c == '.') return false;
    if (!star && pos < width) out.bytes[offset + pos++] = dos_upper(c);
  }
  return true;
}

// Code page 437 byte for a Unicode character above 7Fh, or none.
std::optional<uint8_t> cp437_byte(char32_t c) {
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    if (static_cast<char32_t>(cp437_glyph(static_cast<uint8_t>(b))) == c) return static_cast<uint8_t>(b);
  }
  return std::nullopt;
}

// Decodes UTF-8 into code page 437 bytes; none for malformed text or a character the code page lacks.
std::optional<std::string> host_to_cp437(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const uint8_t b0 = static_cast<uint8_t>(s[i]);
    if (b0 < 0x80) {
      out += static_cast<char>(b0);
      ++i;
      continue;
    }
    size_t len = 0;
    char32_t c = 0;
    if ((b0 & 0xE0) == 0xC0) {
      len = 2;
      c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
      len = 3;
      c = b0 & 0x0F;
    } else {
      return std::nullopt;  // code page 437 has nothing beyond the Basic Multilingual Plane
    }
    if (i + len > s.size()) return std::nullopt;
    for (size_t k = 1; k < len; ++k) {
      const uint8_t b = static_cast<uint8_t>(s[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (b & 0x3F);
    }
    if ((len == 2 && c < 0x80) || (len == 3 && c < 0x800)) return std::nullopt;  // over-long forms
    const std::optional<uint8_t> byte = cp437_byte(c);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
    i += len;
  }
  return out;
}

constexpr std::string_view kDeviceNames[] = {"NUL",  "CON",  "AUX",  "PRN",  "CLOCK$", "COM1",
                                             "COM2", "COM3", "COM4", "LPT1", "LPT2",   "LPT3"};

}  // namespace

size_t FcbNameHash::operator()(const FcbName& n) const {
  uint64_t h = 1469598103934665603ull;
  for (const uint8_t b : n.bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h);
}

FcbName fcb_literal(std::string_view eleven) {
  FcbName n;
  for (size_t i = 0; i < FcbName::kSize && i < eleven.size(); ++i)
    n.bytes[i] = static_cast<uint8_t>(eleven[i]);
  return n;
}

FcbName fcb_dot() {
  return fcb_literal(".");
}

FcbName fcb_dotdot() {
  return fcb_literal("..");
}

uint8_t dos_upper(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - ('a' - 'A'));
  if (c >= 0x80 && c <= 0xA5) return kUpper80[c - 0x80];
  return c;
}

std::optional<ParsedName> parse_component(std::string_view component) {
  const size_t dot = component.find('.');
  const std::string_view base = component.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : component.substr(dot + 1);
  if (!part_shape_ok(base, false) || !part_shape_ok(ext, true)) return std::nullopt;
  ParsedName out;
  if (!read_part(base, out.fcb, 0, FcbName::kBaseSize, out.wildcard)) return std::nullopt;
  if (!read_part(ext, out.fcb, FcbName::kBaseSize, FcbName::kSize - FcbName::kBaseSize, out.wildcard))
    return std::nullopt;
  return out;
}

bool fcb_matches(const FcbName& pattern, const FcbName& name) {
  for (size_t i = 0; i < FcbName::kSize; ++i) {
    if (pattern.bytes[i] != '?' && pattern.bytes[i] != name.bytes[i]) return false;
  }
  return true;
}

std::string fcb_display(const FcbName& name) {
  std::string out;
  size_t base_end = FcbName::kBaseSize;
  while (base_end > 0 && name.bytes[base_end - 1] == ' ')
    --base_end;
  size_t ext_end = FcbName::kSize;
  while (ext_end > FcbName::kBaseSize && name.bytes[ext_end - 1] == ' ')
    --ext_end;
  for (size_t i = 0; i < base_end; ++i)
    out += static_cast<char>(name.bytes[i]);
  if (ext_end > FcbName::kBaseSize) {
    out += '.';
    for (size_t i = FcbName::kBaseSize; i < ext_end; ++i)
      out += static_cast<char>(name.bytes[i]);
  }
  return out;
}

std::string fcb_to_host(const FcbName& name) {
  std::string out;
  for (const char ch : fcb_display(name)) {
    const uint8_t c = static_cast<uint8_t>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      cp437_append_utf8(out, c);
    }
  }
  return out;
}

std::optional<FcbName> fcb_from_host(std::string_view host_name) {
  // Most host names are plain ASCII, which code page 437 holds as it stands.
  std::optional<std::string> bytes;
  std::string_view s = host_name;
  if (std::any_of(s.begin(), s.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; })) {
    bytes = host_to_cp437(host_name);
    if (!bytes) return std::nullopt;
    s = *bytes;
  }
  const size_t dot = s.find('.');
  const std::string_view base = s.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
  // Only a name that DOS would write back the same way: no truncation, no trailing dot or blanks.
  if (base.empty() || base.size() > FcbName::kBaseSize) return std::nullopt;
  if (dot != std::string_view::npos && (ext.empty() || ext.size() > FcbName::kSize - FcbName::kBaseSize))
    return std::nullopt;
  if (base.front() == ' ' || base.back() == ' ') return std::nullopt;
  if (!ext.empty() && (ext.front() == ' ' || ext.back() == ' ')) return std::nullopt;
  FcbName out;
  for (size_t i = 0; i < base.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(base[i]);
    if (refused(c) || c == '.' || c == '*' || c == '?') return std::nullopt;
    out.bytes[i] = dos_upper(c);
  }
  for (size_t i = 0; i < ext.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(ext[i]);
    if (refused(c) || c == '.' || c == '*' || c == '?') return std::nullopt;
    out.bytes[FcbName::kBaseSize + i] = dos_upper(c);
  }
  return out;
}

std::optional<Device> device_for(const FcbName& name) {
  for (size_t d = 0; d < std::size(kDeviceNames); ++d) {
    const std::string_view dev = kDeviceNames[d];
    bool equal = true;
    for (size_t i = 0; i < FcbName::kBaseSize && equal; ++i) {
      const uint8_t want = i < dev.size() ? static_cast<uint8_t>(dev[i]) : ' ';
      equal = name.bytes[i] == want;
    }
    if (equal) return static_cast<Device>(d);
  }
  return std::nullopt;
}

std::string_view device_name(Device d) {
  return kDeviceNames[static_cast<size_t>(d)];
}

FcbName fcb_label(std::string_view label) {
  FcbName n;
  for (size_t i = 0; i < FcbName::kSize && i < label.size(); ++i)
    n.bytes[i] = dos_upper(static_cast<uint8_t>(label[i]));
  return n;
}

}  // namespace pc::dos

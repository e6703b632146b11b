#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// DOS file names: how DOS reads one component of a path into the 8.3 form of a directory entry, how a
// search pattern matches it, and how a DOS name corresponds to a name in a host folder. Pure functions.
namespace pc::dos {

// A name as a directory entry holds it: 8 bytes of name and 3 of extension, each blank-padded, upper case.
// A search pattern has the same form with '?' for any byte.
struct FcbName {
  static constexpr size_t kBaseSize = 8;
  static constexpr size_t kSize = 11;
  std::array<uint8_t, kSize> bytes;

  FcbName() { bytes.fill(' '); }
  friend auto operator<=>(const FcbName&, const FcbName&) = default;
  friend bool operator==(const FcbName&, const FcbName&) = default;
};

struct FcbNameHash {
  size_t operator()(const FcbName& n) const;
};

// "NAME    EXT" from the 11 bytes as written; for tests and the volume label.
FcbName fcb_literal(std::string_view eleven);
// The entries every subdirectory starts with.
FcbName fcb_dot();
FcbName fcb_dotdot();

// DOS's upper-case map for code page 437: a-z, and the accented letters that the country table maps.
uint8_t dos_upper(uint8_t c);

// One path component as DOS reads it: each part upper-cased and cut to 8 or 3 characters, '*' filling the
// rest of its part with '?'. None for a component DOS refuses: an empty name, a second dot, a leading
// blank, a byte below 20h or one of " + , . / : ; < = > [ \ ] |. "." and ".." are not names.
struct ParsedName {
  FcbName fcb;
  bool wildcard = false;
};
std::optional<ParsedName> parse_component(std::string_view component);

// DOS's wildcard rule on the 8.3 fields: each byte equal, or '?' in the pattern (which also matches the
// blank padding, so "?.TXT" finds one-letter names only).
bool fcb_matches(const FcbName& pattern, const FcbName& name);

// The name as DOS shows it in a search result: "NAME.EXT", "NAME" without extension, "." and "..".
std::string fcb_display(const FcbName& name);

// The host entry name of a DOS name (code page 437 bytes above 7Fh as UTF-8), and the DOS name of a host
// entry. A host name that is not a valid 8.3 name in that form (too long, lower case is fine) has no DOS
// name.
std::string fcb_to_host(const FcbName& name);
std::optional<FcbName> fcb_from_host(std::string_view host_name);

// The character devices that DOS finds by name in any directory, whatever the extension.
enum class Device : uint8_t {
  kNul,
  kCon,
  kAux,
  kPrn,
  kClock,
  kCom1,
  kCom2,
  kCom3,
  kCom4,
  kLpt1,
  kLpt2,
  kLpt3
};
std::optional<Device> device_for(const FcbName& name);
std::string_view device_name(Device d);

// A volume label in directory-entry form (up to 11 bytes, upper case).
FcbName fcb_label(std::string_view label);

}  // namespace pc::dos

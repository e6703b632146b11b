#pragma once

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "pc/dos/names.hpp"

// DOS path syntax: an optional drive and colon, '\' or '/' between components, "." and "..", relative to
// the drive's current directory. Pure: the caller supplies the current directory.
namespace pc::dos {

// What the path ends in.
enum class FinalKind : uint8_t {
  kNone,    // a separator: the path names the directory before it
  kDot,     // "."
  kDotDot,  // ".."
  kName,    // a name, possibly with wildcards
};

struct DosPath {
  uint8_t drive = 0;          // 0 = A:
  std::vector<FcbName> dirs;  // the directory that holds the final component, from the root
  FinalKind final_kind = FinalKind::kNone;
  ParsedName final;  // when final_kind is kName

  // The directory that the path names as a whole when it is taken as a directory (change directory).
  std::vector<FcbName> as_directory() const;
};

enum class PathFault : uint8_t {
  kInvalidDrive,  // a byte before the colon that is no letter
  kBadPath,       // an empty path, an empty or refused directory component, a wildcard in a directory
  kBadFinalName,  // the final component is a name DOS refuses
};

// The drive that a path names ("X:" at its start, 0 = A), or the current drive, and the rest of it.
struct DriveSplit {
  bool valid = true;
  uint8_t drive = 0;
  std::string_view rest;
};
DriveSplit split_drive(std::string_view text, uint8_t current_drive);

// Takes the rest of a path apart against the drive's current directory. ".." at the root stays at the
// root, as DOS does.
std::variant<DosPath, PathFault> parse_path(std::string_view rest, uint8_t drive,
                                            const std::vector<FcbName>& current_dir);

}  // namespace pc::dos

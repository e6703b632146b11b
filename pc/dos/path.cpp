#include "pc/dos/path.hpp"

namespace pc::dos {

namespace {
bool separator(char c) {
  return c == '\\' || c == '/';
}
}  // namespace

std::vector<FcbName> DosPath::as_directory() const {
  std::vector<FcbName> out = dirs;
  if (final_kind == FinalKind::kDotDot && !out.empty()) out.pop_back();
  if (final_kind == FinalKind::kName) out.push_back(final.fcb);
  return out;
}

DriveSplit split_drive(std::string_view text, uint8_t current_drive) {
  DriveSplit out;
  out.drive = current_drive;
  out.rest = text;
  if (text.size() >= 2 && text[1] == ':') {
    const uint8_t c = dos_upper(static_cast<uint8_t>(text[0]));
    if (c < 'A' || c > 'Z') {
      out.valid = false;
      return out;
    }
    out.drive = static_cast<uint8_t>(c - 'A');
    out.rest = text.substr(2);
  }
  return out;
}

std::variant<DosPath, PathFault> parse_path(std::string_view rest, uint8_t drive,
                                            const std::vector<FcbName>& current_dir) {
  if (rest.empty()) return PathFault::kBadPath;
  DosPath out;
  out.drive = drive;
  if (separator(rest.front())) {
    rest.remove_prefix(1);
  } else {
    out.dirs = current_dir;
  }
  while (true) {
    size_t end = 0;
    while (end < rest.size() && !separator(rest[end]))
      ++end;
    const std::string_view token = rest.substr(0, end);
    const bool last = end == rest.size();
    if (last) {
      if (token.empty()) {
        out.final_kind = FinalKind::kNone;
      } else if (token == ".") {
        out.final_kind = FinalKind::kDot;
      } else if (token == "..") {
        out.final_kind = FinalKind::kDotDot;
      } else {
        const std::optional<ParsedName> name = parse_component(token);
        if (!name) return PathFault::kBadFinalName;
        out.final_kind = FinalKind::kName;
        out.final = *name;
      }
      return out;
    }
    if (token.empty()) return PathFault::kBadPath;
    if (token == "..") {
      if (!out.dirs.empty()) out.dirs.pop_back();
    } else if (token != ".") {
      const std::optional<ParsedName> name = parse_component(token);
      if (!name || name->wildcard) return PathFault::kBadPath;
      out.dirs.push_back(name->fcb);
    }
    rest.remove_prefix(end + 1);
  }
}

}  // namespace pc::dos

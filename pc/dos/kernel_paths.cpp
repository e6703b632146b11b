#include <fcntl.h>
#include <sys/stat.h>

#include "pc/dos/kernel.hpp"

namespace pc::dos {

namespace {
// DOS copies a path into a buffer of 128 bytes, terminator included; a longer one is not found.
constexpr uint32_t kMaxPathBytes = 128;
}  // namespace

std::variant<Kernel::Located, uint8_t> Kernel::locate(FarPtr text, NameUse use) const {
  const Memory& mem = m_.memory();
  const uint32_t length = mem.cstring_length(text, kMaxPathBytes);
  if (length >= kMaxPathBytes) return error::kPathNotFound;
  const std::string s = mem.cstring(text, length);
  const DriveSplit split = split_drive(s, current_drive_);
  if (!split.valid) return error::kInvalidDrive;
  Drive* d = drive(split.drive);
  if (d == nullptr) return error::kInvalidDrive;
  std::variant<DosPath, PathFault> parsed = parse_path(split.rest, split.drive, d->cwd);
  if (const PathFault* fault = std::get_if<PathFault>(&parsed)) {
    // A refused final name cannot name anything that exists; as a name to make it is no valid path.
    if (*fault == PathFault::kBadFinalName && use != NameUse::kNew) return error::kFileNotFound;
    return error::kPathNotFound;
  }
  DosPath path = std::get<DosPath>(std::move(parsed));
  if (use != NameUse::kPattern && path.final_kind == FinalKind::kName && path.final.wildcard)
    return use == NameUse::kNew ? error::kPathNotFound : error::kFileNotFound;
  return Located{split.drive, d, std::move(path)};
}

std::variant<Kernel::NamedEntry, uint8_t> Kernel::locate_named(FarPtr text, NameUse use) const {
  auto located = locate(text, use);
  if (const uint8_t* code = std::get_if<uint8_t>(&located)) return *code;
  Located& at = std::get<Located>(located);
  if (at.path.final_kind != FinalKind::kName) return error::kPathNotFound;
  std::optional<HostDir> dir = open_dir(*at.drive, at.path.dirs);
  if (!dir) return error::kPathNotFound;
  return NamedEntry{std::move(at), std::move(*dir)};
}

std::optional<Kernel::HostDir> Kernel::open_dir(const Drive& d, const std::vector<FcbName>& dirs) const {
  HostDir out;
  out.fd = host::UniqueFd(d.folder->open_beneath("", O_RDONLY | O_DIRECTORY));
  if (!out.fd.valid()) return std::nullopt;
  for (const FcbName& comp : dirs) {
    if (device_for(comp)) return std::nullopt;
    const std::optional<host::Folder::Found> f = d.folder->find(out.rel, out.fd.get(), comp);
    if (!f || f->kind != host::Kind::kDirectory) return std::nullopt;
    out.rel = host::join(out.rel, f->host_name);
    out.fd = host::UniqueFd(d.folder->open_beneath(out.rel, O_RDONLY | O_DIRECTORY));
    if (!out.fd.valid()) return std::nullopt;
  }
  if (::fstat(out.fd.get(), &out.st) != 0) return std::nullopt;
  return out;
}

std::optional<host::Folder::Found> Kernel::find(const Drive& d, const HostDir& dir,
                                                const FcbName& name) const {
  return d.folder->find(dir.rel, dir.fd.get(), name);
}

// O_NONBLOCK keeps an open from waiting on anything that is not a plain file; it is taken off again.
int Kernel::open_entry(const Drive& d, const HostDir& dir, const std::string& host_name, int flags) const {
  const std::string rel = host::join(dir.rel, host_name);
  if ((flags & O_PATH) != 0) return d.folder->open_beneath(rel, flags);
  const int fd = d.folder->open_beneath(rel, flags | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) {
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  }
  return fd;
}

std::optional<Kernel::EntryState> Kernel::entry_state(const Drive& d, const HostDir& dir,
                                                      const host::Folder::Found& e) const {
  EntryState out;
  const int directory = e.kind == host::Kind::kDirectory ? O_DIRECTORY : 0;
  out.fd = host::UniqueFd(open_entry(d, dir, e.host_name, O_RDONLY | directory));
  if (out.fd.valid()) {
    if (::fstat(out.fd.get(), &out.st) != 0) return std::nullopt;
  } else {
    // Not readable to us: the permission bits still tell read-only, the rest is what is kept for the run.
    const host::UniqueFd path(open_entry(d, dir, e.host_name, O_PATH | directory));
    if (!path.valid() || ::fstat(path.get(), &out.st) != 0) return std::nullopt;
  }
  out.attributes = attributes_.read(out.fd.get(), out.st);
  return out;
}

bool Kernel::is_current_dir_within(uint8_t drive_index, const std::vector<FcbName>& dirs) const {
  const Drive* d = drive(drive_index);
  if (d == nullptr || d->cwd.size() < dirs.size()) return false;
  for (size_t i = 0; i < dirs.size(); ++i) {
    if (d->cwd[i] != dirs[i]) return false;
  }
  return true;
}

std::string Kernel::dir_text(const std::vector<FcbName>& dirs) {
  std::string out;
  for (const FcbName& n : dirs) {
    if (!out.empty()) out += '\\';
    out += fcb_display(n);
  }
  return out;
}

}  // namespace pc::dos

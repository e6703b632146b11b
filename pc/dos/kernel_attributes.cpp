#include <sys/stat.h>

#include "pc/dos/kernel.hpp"

namespace pc::dos {

namespace {
constexpr uint8_t kGetAttributes = 0x00;
constexpr uint8_t kSetAttributes = 0x01;
// What 4301h may set; the directory and volume bits, and the reserved ones, are refused.
constexpr uint16_t kSettable =
    host::attr::kReadOnly | host::attr::kHidden | host::attr::kSystem | host::attr::kArchive;
constexpr mode_t kAllWrite = S_IWUSR | S_IWGRP | S_IWOTH;
}  // namespace

// AL = 00h: CX = the attributes (10h for a directory). AL = 01h: CX = the new attributes: read-only becomes
// the host's write permission, hidden, system and archive go to the kept attributes.
Kernel::Answer Kernel::file_attributes(Regs& r) {
  const uint8_t op = r.al();
  if (op != kGetAttributes && op != kSetAttributes) return Answer::fail(error::kInvalidFunction);
  auto located = locate_named({r.ds, r.dx}, NameUse::kExisting);
  if (const uint8_t* code = std::get_if<uint8_t>(&located)) return Answer::fail(*code);
  NamedEntry& named = std::get<NamedEntry>(located);
  Located& at = named.at;
  const FcbName& name = named.name();
  HostDir& dir = named.dir;
  if (device_for(name)) return Answer::fail(error::kAccessDenied);
  const std::optional<host::Folder::Found> entry = find(*at.drive, dir, name);
  if (!entry) return Answer::fail(error::kFileNotFound);
  std::optional<EntryState> state = entry_state(*at.drive, dir, *entry);
  if (!state) return Answer::fail(error::kFileNotFound);
  if (op == kGetAttributes) {
    r.cx = state->attributes;
    return Answer::ok();
  }

  if ((r.cx & ~kSettable) != 0) return Answer::fail(error::kAccessDenied);
  const uint8_t wanted = static_cast<uint8_t>(r.cx);
  const int fd = state->fd.get();
  if (fd < 0) return Answer::fail(error::kAccessDenied);
  if (entry->kind == host::Kind::kDirectory) {
    if (!attributes_.write(fd, state->st, wanted)) return Answer::fail(error::kAccessDenied);
    return Answer::ok();
  }
  const mode_t mode = state->st.st_mode & 07777;
  const bool read_only_now = (mode & S_IWUSR) == 0;
  const bool kept_changes =
      (state->attributes & host::attr::kKeptForFiles) != (wanted & host::attr::kKeptForFiles);
  if (kept_changes) {
    // The host lets no one but root set an extended attribute on a file it may not write: lift the
    // protection for that moment.
    if (read_only_now && ::fchmod(fd, mode | S_IWUSR) != 0) return Answer::fail(error::kAccessDenied);
    if (!attributes_.write(fd, state->st, wanted)) {
      ::fchmod(fd, mode);
      return Answer::fail(error::kAccessDenied);
    }
  }
  const mode_t final_mode = (wanted & host::attr::kReadOnly) != 0 ? (mode & ~kAllWrite) : (mode | S_IWUSR);
  if ((final_mode != mode || kept_changes) && ::fchmod(fd, final_mode) != 0)
    return Answer::fail(error::kAccessDenied);
  return Answer::ok();
}

}  // namespace pc::dos

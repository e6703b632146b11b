#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "pc/dos/kernel.hpp"

namespace pc::dos {

namespace {
constexpr uint8_t kAccessRead = 0;
constexpr uint8_t kAccessWrite = 1;
constexpr uint8_t kAccessBoth = 2;
constexpr uint8_t kAccessMask = 0x07;
constexpr uint8_t kSharingShift = 4;
constexpr uint8_t kSharingMask = 0x07;
constexpr uint8_t kSharingDenyNone = 4;  // the highest sharing mode DOS defines
constexpr uint8_t kSeekFromEnd = 2;
// A position with bit 31 set lies before the start of the file (or beyond what a FAT volume holds): the
// seek is accepted, the next read or write fails.
constexpr uint32_t kPositionBeyondReach = 0x80000000u;
constexpr mode_t kAllWrite = S_IWUSR | S_IWGRP | S_IWOTH;

int host_flags(uint8_t access) {
  switch (access) {
    case kAccessRead:
      return O_RDONLY;
    case kAccessWrite:
      return O_WRONLY;
    default:
      return O_RDWR;
  }
}

bool disk_full(int e) {
  return e == ENOSPC || e == EDQUOT || e == EFBIG;
}

uint8_t code_for(int e, uint8_t not_found) {
  switch (e) {
    case ENOENT:
      return not_found;
    case ENOTDIR:
      return error::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return error::kTooManyOpenFiles;
    default:
      return error::kAccessDenied;
  }
}
}  // namespace

Kernel::Answer Kernel::open_device(Device d, uint8_t access) {
  auto f = std::make_unique<OpenFile>();
  f->device = d;
  f->access = access;
  return Answer::ok(handles_.put(std::move(f)));
}

// The archive bit tells a backup that the file changed: set on the first change through a handle.
void Kernel::mark_archive(OpenFile& f) {
  if (f.archive_marked || !f.fd.valid()) return;
  f.archive_marked = true;
  struct stat st {};
  if (::fstat(f.fd.get(), &st) != 0) return;
  const uint8_t bits = attributes_.read(f.fd.get(), st);
  if ((bits & host::attr::kArchive) == 0)
    attributes_.write(f.fd.get(), st, static_cast<uint8_t>(bits | host::attr::kArchive));
}

// CX = attribute: read-only, hidden and system are taken; the new file also gets the archive bit. A
// read-only file is writable through the handle that creates it.
Kernel::Answer Kernel::create_file(Regs& r) {
  const uint8_t attributes = r.cl();
  if ((attributes & (host::attr::kVolume | host::attr::kDirectory)) != 0)
    return Answer::fail(error::kAccessDenied);
  if (!handles_.lowest_free()) return Answer::fail(error::kTooManyOpenFiles);
  auto located = locate_named({r.ds, r.dx}, NameUse::kNew);
  if (const uint8_t* code = std::get_if<uint8_t>(&located)) return Answer::fail(*code);
  NamedEntry& named = std::get<NamedEntry>(located);
  Located& at = named.at;
  const FcbName& name = named.name();
  HostDir& dir = named.dir;
  if (const std::optional<Device> dev = device_for(name)) return open_device(*dev, kAccessBoth);

  const uint8_t kept =
      static_cast<uint8_t>((attributes & (host::attr::kHidden | host::attr::kSystem)) | host::attr::kArchive);
  host::UniqueFd fd;
  struct stat st {};
  if (const std::optional<host::Folder::Found> existing = find(*at.drive, dir, name)) {
    if (existing->kind == host::Kind::kDirectory) return Answer::fail(error::kAccessDenied);
    fd = host::UniqueFd(open_entry(*at.drive, dir, existing->host_name, O_RDWR));
    if (!fd.valid()) return Answer::fail(code_for(-fd.get(), error::kPathNotFound));
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Answer::fail(error::kAccessDenied);
    if ((st.st_mode & S_IWUSR) == 0) return Answer::fail(error::kAccessDenied);
    if (::ftruncate(fd.get(), 0) != 0) return Answer::fail(error::kAccessDenied);
    if ((attributes_.read(fd.get(), st) & host::attr::kKeptForFiles) != kept)
      attributes_.write(fd.get(), st, kept);
  } else {
    const std::string host_name = fcb_to_host(name);
    fd = host::UniqueFd(
        ::openat(dir.fd.get(), host_name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    // EEXIST: a host entry that DOS cannot see holds the name.
    if (!fd.valid()) return Answer::fail(code_for(errno, error::kPathNotFound));
    if (::fstat(fd.get(), &st) != 0) return Answer::fail(error::kAccessDenied);
    attributes_.forget(st);
    if (kept != host::attr::kArchive) attributes_.write(fd.get(), st, kept);
    searches_.added(dir.st, name, host_name);
  }
  if ((attributes & host::attr::kReadOnly) != 0) ::fchmod(fd.get(), st.st_mode & 07777 & ~kAllWrite);
  auto f = std::make_unique<OpenFile>();
  f->fd = std::move(fd);
  f->access = kAccessBoth;
  f->archive_marked = true;
  return Answer::ok(handles_.put(std::move(f)));
}

// AL = access code (0 read, 1 write, 2 both) with DOS's sharing and inheritance bits, which are accepted.
Kernel::Answer Kernel::open_file(Regs& r) {
  const uint8_t access = r.al() & kAccessMask;
  const uint8_t sharing = (r.al() >> kSharingShift) & kSharingMask;
  if (access > kAccessBoth || sharing > kSharingDenyNone) return Answer::fail(error::kInvalidAccessCode);
  if (!handles_.lowest_free()) return Answer::fail(error::kTooManyOpenFiles);
  auto located = locate_named({r.ds, r.dx}, NameUse::kExisting);
  if (const uint8_t* code = std::get_if<uint8_t>(&located)) return Answer::fail(*code);
  NamedEntry& named = std::get<NamedEntry>(located);
  Located& at = named.at;
  const FcbName& name = named.name();
  HostDir& dir = named.dir;
  if (const std::optional<Device> dev = device_for(name)) return open_device(*dev, access);
  const std::optional<host::Folder::Found> entry = find(*at.drive, dir, name);
  if (!entry) return Answer::fail(error::kFileNotFound);
  if (entry->kind == host::Kind::kDirectory) return Answer::fail(error::kAccessDenied);
  host::UniqueFd fd(open_entry(*at.drive, dir, entry->host_name, host_flags(access)));
  if (!fd.valid()) return Answer::fail(code_for(-fd.get(), error::kFileNotFound));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Answer::fail(error::kAccessDenied);
  // The kernel enforces read-only itself: a program running as root is refused all the same.
  if (access != kAccessRead && (st.st_mode & S_IWUSR) == 0) return Answer::fail(error::kAccessDenied);
  auto f = std::make_unique<OpenFile>();
  f->fd = std::move(fd);
  f->access = access;
  return Answer::ok(handles_.put(std::move(f)));
}

Kernel::Answer Kernel::close_file(Regs& r) {
  if (handles_.get(r.bx) == nullptr) return Answer::fail(error::kInvalidHandle);
  handles_.close(r.bx);
  return Answer::ok();
}

// A short count at the end of the file is no error. NUL and the other devices give nothing.
Kernel::Answer Kernel::read_file(Regs& r) {
  OpenFile* f = handles_.get(r.bx);
  if (f == nullptr) return Answer::fail(error::kInvalidHandle);
  if (f->access == kAccessWrite) return Answer::fail(error::kAccessDenied);
  if (f->device) return Answer::ok(0);
  if ((f->position & kPositionBeyondReach) != 0) return Answer::fail(error::kAccessDenied);
  std::vector<uint8_t> buffer(r.cx);
  size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::pread(f->fd.get(), buffer.data() + done, buffer.size() - done,
                              static_cast<off_t>(f->position) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (done == 0) return Answer::fail(error::kAccessDenied);
      break;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  m_.memory().copy_in({r.ds, r.dx}, buffer.data(), static_cast<uint32_t>(done));
  f->position += static_cast<uint32_t>(done);
  return Answer::ok(static_cast<uint16_t>(done));
}

// The data goes to the host file at once. CX = 0 truncates or extends the file to the current position; a
// full disk gives a short count without an error.
Kernel::Answer Kernel::write_file(Regs& r) {
  OpenFile* f = handles_.get(r.bx);
  if (f == nullptr) return Answer::fail(error::kInvalidHandle);
  if (f->access == kAccessRead) return Answer::fail(error::kAccessDenied);
  if (f->device) return Answer::ok(r.cx);
  if ((f->position & kPositionBeyondReach) != 0) return Answer::fail(error::kAccessDenied);
  if (r.cx == 0) {
    if (::ftruncate(f->fd.get(), static_cast<off_t>(f->position)) != 0)
      return Answer::fail(error::kAccessDenied);
    mark_archive(*f);
    return Answer::ok(0);
  }
  const std::vector<uint8_t> buffer = m_.memory().bytes_at({r.ds, r.dx}, r.cx);
  size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::pwrite(f->fd.get(), buffer.data() + done, buffer.size() - done,
                               static_cast<off_t>(f->position) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (done == 0 && n < 0 && !disk_full(errno)) return Answer::fail(error::kAccessDenied);
      break;
    }
    done += static_cast<size_t>(n);
  }
  f->position += static_cast<uint32_t>(done);
  if (done > 0) mark_archive(*f);
  return Answer::ok(static_cast<uint16_t>(done));
}

Kernel::Answer Kernel::delete_file(Regs& r) {
  auto located = locate_named({r.ds, r.dx}, NameUse::kExisting);
  if (const uint8_t* code = std::get_if<uint8_t>(&located)) return Answer::fail(*code);
  NamedEntry& named = std::get<NamedEntry>(located);
  Located& at = named.at;
  const FcbName& name = named.name();
  HostDir& dir = named.dir;
  if (device_for(name)) return Answer::fail(error::kAccessDenied);
  const std::optional<host::Folder::Found> entry = find(*at.drive, dir, name);
  if (!entry) return Answer::fail(error::kFileNotFound);
  if (entry->kind == host::Kind::kDirectory) return Answer::fail(error::kAccessDenied);
  struct stat st {};
  {
    const host::UniqueFd target(open_entry(*at.drive, dir, entry->host_name, O_PATH));
    if (!target.valid() || ::fstat(target.get(), &st) != 0) return Answer::fail(error::kFileNotFound);
  }
  if ((st.st_mode & S_IWUSR) == 0) return Answer::fail(error::kAccessDenied);
  struct stat own {};
  if (::fstatat(dir.fd.get(), entry->host_name.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0)
    return Answer::fail(error::kFileNotFound);
  if (::unlinkat(dir.fd.get(), entry->host_name.c_str(), 0) != 0)
    return Answer::fail(code_for(errno, error::kFileNotFound));
  if (S_ISREG(own.st_mode) && own.st_nlink <= 1) attributes_.forget(own);
  searches_.removed(dir.st, name);
  return Answer::ok();
}

// AL = origin (0 start, 1 current position, 2 end), CX:DX = signed offset; DX:AX = the new position. The
// arithmetic is DOS's 32-bit one, so a position before the start wraps to one with bit 31 set.
Kernel::Answer Kernel::seek_file(Regs& r) {
  OpenFile* f = handles_.get(r.bx);
  if (f == nullptr) return Answer::fail(error::kInvalidHandle);
  if (r.al() > kSeekFromEnd) return Answer::fail(error::kInvalidFunction);
  if (f->device) {
    r.dx = 0;
    return Answer::ok(0);
  }
  const uint32_t offset = (static_cast<uint32_t>(r.cx) << 16) | r.dx;
  uint32_t base = 0;
  if (r.al() == 1) {
    base = f->position;
  } else if (r.al() == kSeekFromEnd) {
    struct stat st {};
    if (::fstat(f->fd.get(), &st) != 0) return Answer::fail(error::kInvalidHandle);
    base = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
  }
  f->position = static_cast<uint32_t>(base + offset);
  r.dx = static_cast<uint16_t>(f->position >> 16);
  return Answer::ok(static_cast<uint16_t>(f->position & 0xFFFF));
}

// DS:DX old name, ES:DI new name, on one drive: moves files, and directories from DOS 3.0 on, between
// directories. Read-only entries, existing new names and a drive's current directory are refused.
Kernel::Answer Kernel::rename_file(Regs& r) {
  auto from_located = locate({r.ds, r.dx}, NameUse::kNew);
  if (const uint8_t* code = std::get_if<uint8_t>(&from_located)) return Answer::fail(*code);
  auto to_located = locate({r.es, r.di}, NameUse::kNew);
  if (const uint8_t* code = std::get_if<uint8_t>(&to_located)) return Answer::fail(*code);
  Located& from = std::get<Located>(from_located);
  Located& to = std::get<Located>(to_located);
  if (from.drive_index != to.drive_index) return Answer::fail(error::kNotSameDevice);
  if (from.path.final_kind != FinalKind::kName || to.path.final_kind != FinalKind::kName)
    return Answer::fail(error::kPathNotFound);
  Drive& d = *from.drive;
  std::optional<HostDir> from_dir = open_dir(d, from.path.dirs);
  if (!from_dir) return Answer::fail(error::kPathNotFound);
  if (device_for(from.path.final.fcb)) return Answer::fail(error::kAccessDenied);
  const std::optional<host::Folder::Found> entry = find(d, *from_dir, from.path.final.fcb);
  if (!entry) return Answer::fail(error::kFileNotFound);
  std::optional<HostDir> to_dir = open_dir(d, to.path.dirs);
  if (!to_dir) return Answer::fail(error::kPathNotFound);
  if (device_for(to.path.final.fcb)) return Answer::fail(error::kAccessDenied);
  if (find(d, *to_dir, to.path.final.fcb)) return Answer::fail(error::kAccessDenied);

  const bool directory = entry->kind == host::Kind::kDirectory;
  if (directory) {
    if (dos2()) return Answer::fail(error::kAccessDenied);
    if (is_current_dir_within(from.drive_index, from.path.as_directory()))
      return Answer::fail(error::kAccessDenied);
  }
  const std::optional<EntryState> state = entry_state(d, *from_dir, *entry);
  if (!state || (state->attributes & host::attr::kReadOnly) != 0) return Answer::fail(error::kAccessDenied);
  const std::string new_host = fcb_to_host(to.path.final.fcb);
  int moved = ::renameat2(from_dir->fd.get(), entry->host_name.c_str(), to_dir->fd.get(), new_host.c_str(),
                          RENAME_NOREPLACE);
  if (moved != 0 && errno == EINVAL) {
    // A file system without RENAME_NOREPLACE (or a directory moved into itself, which fails again).
    struct stat taken {};
    if (::fstatat(to_dir->fd.get(), new_host.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
      return Answer::fail(error::kAccessDenied);
    moved = ::renameat(from_dir->fd.get(), entry->host_name.c_str(), to_dir->fd.get(), new_host.c_str());
  }
  if (moved != 0) return Answer::fail(code_for(errno, error::kFileNotFound));
  if (from_dir->st.st_dev == to_dir->st.st_dev && from_dir->st.st_ino == to_dir->st.st_ino) {
    searches_.renamed(from_dir->st, from.path.final.fcb, to.path.final.fcb, new_host);
  } else {
    searches_.removed(from_dir->st, from.path.final.fcb);
    searches_.added(to_dir->st, to.path.final.fcb, new_host);
  }
  return Answer::ok();
}

}  // namespace pc::dos

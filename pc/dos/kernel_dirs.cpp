#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>

#include "pc/dos/kernel.hpp"

namespace pc::dos {

namespace {
// DOS keeps a drive's current directory as "X:\" and at most 63 characters behind it; function 47h hands
// it out in a buffer of 64 bytes.
constexpr size_t kMaxDirText = 63;
// DOS 3.0 and later count at least five drive letters (LASTDRIVE=E by default), DOS 2 at least two.
constexpr uint8_t kMinDriveLettersDos3 = 5;
constexpr uint8_t kMinDriveLettersDos2 = 2;
constexpr uint8_t kDefaultDrive = 0;  // DL = 0 in functions 36h and 47h
}  // namespace

// A drive that does not exist is ignored. AL = the number of drive letters that could be valid.
void Kernel::select_disk(Regs& r) {
  if (drive(r.dl()) != nullptr) current_drive_ = r.dl();
  uint8_t highest = 0;
  for (uint8_t i = 0; i < drives_.size(); ++i) {
    if (drives_[i]) highest = static_cast<uint8_t>(i + 1);
  }
  r.set_al(std::max(highest, dos2() ? kMinDriveLettersDos2 : kMinDriveLettersDos3));
}

void Kernel::current_disk(Regs& r) {
  r.set_al(current_drive_);
}

// AX = sectors per cluster, BX = free clusters, CX = bytes per sector, DX = total clusters; AX = FFFFh for a
// drive that does not exist, without the carry flag.
void Kernel::free_space(Regs& r) {
  const uint8_t index = r.dl() == kDefaultDrive ? current_drive_ : static_cast<uint8_t>(r.dl() - 1);
  const Drive* d = drive(index);
  if (d == nullptr) {
    r.ax = 0xFFFF;
    record_error(error::kInvalidDrive);
    return;
  }
  DriveGeometry g;
  if (d->geometry) {
    g = *d->geometry;
  } else {
    struct statvfs vfs {};
    if (::fstatvfs(d->folder->root_fd(), &vfs) == 0) {
      const uint64_t unit = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
      g = host::dos_geometry(static_cast<uint64_t>(vfs.f_blocks) * unit,
                             static_cast<uint64_t>(vfs.f_bavail) * unit);
    } else {
      g = host::dos_geometry(0, 0);
    }
  }
  r.ax = g.sectors_per_cluster;
  r.bx = g.free_clusters;
  r.cx = g.bytes_per_sector;
  r.dx = g.total_clusters;
}

Kernel::Answer Kernel::make_directory(Regs& r) {
  auto located = locate({r.ds, r.dx}, NameUse::kNew);
  if (const uint8_t* code = std::get_if<uint8_t>(&located)) return Answer::fail(*code);
  Located& at = std::get<Located>(located);
  if (at.path.final_kind == FinalKind::kDot || at.path.final_kind == FinalKind::kDotDot)
    return Answer::fail(error::kAccessDenied);  // they exist
  if (at.path.final_kind != FinalKind::kName) return Answer::fail(error::kPathNotFound);
  const FcbName& name = at.path.final.fcb;
  std::optional<HostDir> dir = open_dir(*at.drive, at.path.dirs);
  if (!dir) return Answer::fail(error::kPathNotFound);
  if (device_for(name)) return Answer::fail(error::kAccessDenied);
  if (dir_text(at.path.as_directory()).size() > kMaxDirText) return Answer::fail(error::kPathNotFound);
  if (find(*at.drive, *dir, name)) return Answer::fail(error::kAccessDenied);
  const std::string host_name = fcb_to_host(name);
  if (::mkdirat(dir->fd.get(), host_name.c_str(), 0777) != 0)
    return Answer::fail(errno == ENOENT ? error::kPathNotFound : error::kAccessDenied);
  searches_.added(dir->st, name, host_name);
  return Answer::ok();
}

Kernel::Answer Kernel::change_directory(Regs& r) {
  auto located = locate({r.ds, r.dx}, NameUse::kNew);
  if (const uint8_t* code = std::get_if<uint8_t>(&located)) return Answer::fail(*code);
  Located& at = std::get<Located>(located);
  std::vector<FcbName> target = at.path.as_directory();
  if (dir_text(target).size() > kMaxDirText) return Answer::fail(error::kPathNotFound);
  if (!open_dir(*at.drive, target)) return Answer::fail(error::kPathNotFound);
  at.drive->cwd = std::move(target);
  return Answer::ok();
}

// DS:SI receives the directory without drive and leading backslash; AX = 0100h on success.
Kernel::Answer Kernel::current_directory(Regs& r) {
  const uint8_t index = r.dl() == kDefaultDrive ? current_drive_ : static_cast<uint8_t>(r.dl() - 1);
  const Drive* d = drive(index);
  if (d == nullptr) return Answer::fail(error::kInvalidDrive);
  const std::string text = dir_text(d->cwd);
  m_.memory().store({r.ds, r.si}, text);
  m_.memory().write8(FarPtr{r.ds, r.si} + static_cast<uint16_t>(text.size()), 0);
  return Answer::ok(0x0100);
}

}  // namespace pc::dos

#include "pc/dos/host_attributes.hpp"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace pc::dos::host {

namespace {
constexpr uint64_t kBytesPerSector = 512;
constexpr uint64_t kMaxSectorsPerCluster = 64;  // 32 KiB, the largest cluster of DOS's FAT volumes
constexpr uint64_t kMaxClusters = 0xFFFF;

bool unsupported(int e) {
  return e == ENOTSUP || e == EOPNOTSUPP;
}

// getxattrat(2), which older C libraries do not name: 464 in the common system call table. Elsewhere -1,
// which the host kernel answers with ENOSYS. The value goes to a buffer that the argument block names.
#if defined(SYS_getxattrat)
constexpr long kGetxattrat = SYS_getxattrat;
#elif defined(__x86_64__) || defined(__aarch64__) || defined(__riscv)
constexpr long kGetxattrat = 464;
#else
constexpr long kGetxattrat = -1;
#endif
struct XattrArgs {
  uint64_t value;
  uint32_t size;
  uint32_t flags;
};
static_assert(sizeof(XattrArgs) == 16);
}  // namespace

std::optional<uint8_t> parse_dosattrib(std::string_view text) {
  if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return std::nullopt;
  unsigned value = 0;
  for (const char c : text.substr(2)) {
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = ((value << 4) | digit) & 0xFFFF;
  }
  return static_cast<uint8_t>(value & 0xFF);
}

Kept read_kept(int fd) {
  if (fd < 0) return {};
  char buf[32];
  const ssize_t n = ::fgetxattr(fd, kDosAttribXattr, buf, sizeof buf);
  if (n >= 0) return {Kept::Source::kHost, parse_dosattrib(std::string_view(buf, static_cast<size_t>(n)))};
  if (unsupported(errno)) return {};
  return {Kept::Source::kHost, std::nullopt};
}

std::optional<Kept> read_kept_at(int dir_fd, const char* name) {
  char buf[32];
  XattrArgs args{reinterpret_cast<uintptr_t>(buf), sizeof buf, 0};
  const long n =
      ::syscall(kGetxattrat, dir_fd, name, AT_SYMLINK_NOFOLLOW, kDosAttribXattr, &args, sizeof args);
  if (n >= 0)
    return Kept{Kept::Source::kHost, parse_dosattrib(std::string_view(buf, static_cast<size_t>(n)))};
  switch (errno) {
    case ENOSYS:
      return std::nullopt;
    case ENODATA:
    case ERANGE:  // longer than any value we write: not ours
      return Kept{Kept::Source::kHost, std::nullopt};
    default:
      // No support, or an object we could not have opened for reading either (no permission, gone).
      return Kept{};
  }
}

bool read_kept_at_works(int dir_fd) {
  const std::optional<Kept> by_name = read_kept_at(dir_fd, ".");
  const Kept by_fd = read_kept(dir_fd);
  return by_name && by_name->source == by_fd.source && by_name->bits == by_fd.bits;
}

uint8_t AttributeStore::compose(const Kept& kept, mode_t mode, dev_t dev, ino_t ino) const {
  std::optional<uint8_t> bits = kept.bits;
  if (kept.source == Kept::Source::kRun) {
    const auto it = fallback_.find({dev, ino});
    if (it != fallback_.end()) bits = it->second;
  }
  if (S_ISDIR(mode)) {
    return static_cast<uint8_t>(attr::kDirectory | (bits ? (*bits & attr::kKeptForDirectories) : 0));
  }
  const uint8_t read_only = (mode & S_IWUSR) != 0 ? 0 : attr::kReadOnly;
  const uint8_t kept_bits = bits ? static_cast<uint8_t>(*bits & attr::kKeptForFiles) : attr::kArchive;
  return static_cast<uint8_t>(kept_bits | read_only);
}

bool AttributeStore::write(int fd, const struct stat& st, uint8_t bits) {
  const uint8_t mask = S_ISDIR(st.st_mode) ? attr::kKeptForDirectories : attr::kKeptForFiles;
  const uint8_t value = static_cast<uint8_t>(bits & mask);
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
  if (fd < 0) return false;
  if (::fsetxattr(fd, kDosAttribXattr, text, 4, 0) == 0) {
    fallback_.erase({st.st_dev, st.st_ino});
    return true;
  }
  if (!unsupported(errno)) return false;
  fallback_[{st.st_dev, st.st_ino}] = value;
  return true;
}

void AttributeStore::forget(const struct stat& st) {
  fallback_.erase({st.st_dev, st.st_ino});
}

DosStamp dos_stamp(std::time_t t) {
  std::tm tm{};
  if (::localtime_r(&t, &tm) == nullptr) return {0, 0x0021};
  if (tm.tm_year < 80) return {0, 0x0021};  // 1 January 1980, DOS's first day
  if (tm.tm_year > 207) {                   // 31 December 2107, 23:59:58, its last
    return {static_cast<uint16_t>((23 << 11) | (59 << 5) | 29),
            static_cast<uint16_t>((127 << 9) | (12 << 5) | 31)};
  }
  DosStamp s;
  s.time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (std::min(tm.tm_sec, 59) / 2));
  s.date = static_cast<uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  return s;
}

DriveGeometry dos_geometry(uint64_t total_bytes, uint64_t free_bytes) {
  uint64_t spc = 1;
  while (spc < kMaxSectorsPerCluster && total_bytes / (kBytesPerSector * spc) > kMaxClusters)
    spc *= 2;
  const uint64_t cluster = kBytesPerSector * spc;
  const uint64_t total = std::min(kMaxClusters, total_bytes / cluster);
  const uint64_t free = std::min(total, free_bytes / cluster);
  DriveGeometry g;
  g.sectors_per_cluster = static_cast<uint16_t>(spc);
  g.bytes_per_sector = static_cast<uint16_t>(kBytesPerSector);
  g.free_clusters = static_cast<uint16_t>(free);
  g.total_clusters = static_cast<uint16_t>(total);
  return g;
}

}  // namespace pc::dos::host

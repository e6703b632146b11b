#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "pc/profile.hpp"

// DOS attributes, times and free space in host terms.
namespace pc::dos::host {

namespace attr {
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kVolume = 0x08;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
constexpr uint8_t kDevice = 0x40;  // what find first reports for a character device from DOS 3.0 on
// The bits kept in the extended attribute of a file; its read-only bit is the owner-write permission.
constexpr uint8_t kKeptForFiles = kHidden | kSystem | kArchive;
// A directory has no permission bit for DOS to use, so its read-only bit is kept with the others.
constexpr uint8_t kKeptForDirectories = kReadOnly | kHidden | kSystem | kArchive;
}  // namespace attr

// The extended attribute that file servers for DOS clients keep the attributes in, as text "0xNN".
constexpr const char* kDosAttribXattr = "user.DOSATTRIB";

// "0x20", "0X2" and the same with a trailing zero byte; none for anything else.
std::optional<uint8_t> parse_dosattrib(std::string_view text);

// What the host gave for an object's extended attribute.
struct Kept {
  enum class Source : uint8_t {
    kHost,  // the host answered: the bits, or none when it holds no valid value
    kRun,   // the host keeps none for this object (no support, or not readable to us): the run's own count
  };
  Source source = Source::kRun;
  std::optional<uint8_t> bits;
};

// Through a descriptor; -1 stands for an object that could not be opened for reading.
Kept read_kept(int fd);
// By name in a directory without following a final link: one path look-up and no open (getxattrat, on
// Linux from 6.13). None when the host kernel lacks the call.
std::optional<Kept> read_kept_at(int dir_fd, const char* name);
// Whether read_kept_at answers for the directory open as dir_fd as its descriptor does (the host kernel may
// lack the call, or a sandbox may refuse it).
bool read_kept_at_works(int dir_fd);

// Hidden, system and archive (and a directory's read-only bit) of host objects: in the extended attribute
// where the file system has them, otherwise kept here for the run.
class AttributeStore {
 public:
  // The DOS attribute byte of an object open as fd (or -1 when it could not be opened for reading).
  uint8_t read(int fd, const struct stat& st) const {
    return compose(read_kept(fd), st.st_mode, st.st_dev, st.st_ino);
  }
  // The same from what the host gave for the object's extended attribute and its status.
  uint8_t compose(const Kept& kept, mode_t mode, dev_t dev, ino_t ino) const;
  // Stores the kept bits of bits for the object; false when the host refuses.
  bool write(int fd, const struct stat& st, uint8_t bits);
  // The object is gone, or new: what was kept for its inode must not pass to a later file.
  void forget(const struct stat& st);

 private:
  std::map<std::pair<dev_t, ino_t>, uint8_t> fallback_;
};

// A host time as DOS packs it into a directory entry: time (hours, minutes, seconds / 2) and date (year
// - 1980, month, day), in local time, held to DOS's range 1980 to 2107.
struct DosStamp {
  uint16_t time = 0;
  uint16_t date = 0;
};
DosStamp dos_stamp(std::time_t t);

// The free and total space of a host file system in DOS's terms: 512-byte sectors, the smallest cluster of
// 1 to 64 sectors that counts the whole volume in 65535 clusters or fewer, and at most 65535 clusters.
DriveGeometry dos_geometry(uint64_t total_bytes, uint64_t free_bytes);

}  // namespace pc::dos::host

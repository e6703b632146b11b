#include "pc/dos/host_notices.hpp"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace pc::dos::host {

namespace {
// Whatever changes what a search reports of an entry: its data and status (IN_MODIFY, IN_ATTRIB, which
// covers the extended attributes), its name coming or going, and the directory itself going.
constexpr uint32_t kWatched = IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                              IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
}  // namespace

int ChangeNotices::watch(int dir_fd) {
  // The host allows each user few queues of reports: one is taken only once a directory is watched.
  if (!fd_.valid() && !tried_) {
    tried_ = true;
    fd_ = UniqueFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  }
  if (!fd_.valid()) return -1;
  // A watch is set by path: the descriptor's own entry in /proc names exactly the directory we hold.
  char path[32];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", dir_fd);
  const int wd = ::inotify_add_watch(fd_.get(), path, kWatched);
  return wd >= 0 ? wd : -1;
}

void ChangeNotices::unwatch(int wd) {
  if (fd_.valid() && wd >= 0) ::inotify_rm_watch(fd_.get(), wd);
}

bool ChangeNotices::lost(Notice& out) {
  at_ = filled_ = 0;
  out = {What::kLost, -1, {}};
  return true;
}

bool ChangeNotices::next(Notice& out) {
  if (!fd_.valid()) return false;
  if (at_ >= filled_) {
    const ssize_t n = ::read(fd_.get(), buffer_, sizeof buffer_);
    at_ = 0;
    filled_ = n > 0 ? static_cast<size_t>(n) : 0;
    if (filled_ == 0) return false;
  }
  // The host hands over whole records only, each a header and a zero-padded name; a record cut short would
  // leave the rest unknown.
  inotify_event e;
  if (filled_ - at_ < sizeof e) return lost(out);
  std::memcpy(&e, buffer_ + at_, sizeof e);
  if (filled_ - at_ - sizeof e < e.len) return lost(out);
  const char* name = buffer_ + at_ + sizeof e;
  at_ += sizeof e + e.len;
  out.wd = e.wd;
  out.name = e.len > 0 ? std::string_view(name, ::strnlen(name, e.len)) : std::string_view();
  if ((e.mask & IN_Q_OVERFLOW) != 0) {
    out.what = What::kLost;
  } else if ((e.mask & IN_IGNORED) != 0) {
    out.what = What::kEnded;
  } else if ((e.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) != 0) {
    out.what = What::kDirectory;
  } else {
    out.what = What::kEntry;
  }
  return true;
}

}  // namespace pc::dos::host

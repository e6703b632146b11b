#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pc/dos/host_folder.hpp"

namespace pc::dos::host {

// The host's reports of changes to the entries of watched directories (inotify). The host queues a report
// before the call that made the change returns, so what is read after the queue has been emptied is as
// fresh as what a read of the entry itself would give.
class ChangeNotices {
 public:
  // A watch on the directory open as dir_fd (one for every descriptor of the same directory), or -1 when
  // the host gives none.
  int watch(int dir_fd);
  void unwatch(int wd);

  enum class What : uint8_t {
    kEntry,      // the entry name of directory wd changed, went or came
    kDirectory,  // directory wd itself went or moved
    kEnded,      // the watch wd has ended (its directory is gone, or it was taken off)
    kLost,       // the host dropped reports: any watched entry may have changed
  };
  struct Notice {
    What what;
    int wd;
    std::string_view name;  // kEntry only; valid until the next call
  };
  // The next report queued, or false when there is none; never waits.
  bool next(Notice& out);

 private:
  bool lost(Notice& out);

  UniqueFd fd_;
  bool tried_ = false;
  alignas(8) char buffer_[4096];
  size_t filled_ = 0;
  size_t at_ = 0;
};

}  // namespace pc::dos::host

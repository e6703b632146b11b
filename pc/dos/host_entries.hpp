#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "pc/dos/host_attributes.hpp"
#include "pc/dos/host_folder.hpp"

namespace pc::dos::host {

// What a directory search reports of a host entry, read by its name: the entry's status and, where it can
// matter, its kept attributes.
struct EntryRead {
  enum class State : uint8_t {
    kGone,    // no such name any more
    kUnseen,  // not a regular file or a directory, or a link that leads out of the folder or nowhere
    kFound,
  };
  State state = State::kGone;
  mode_t mode = 0;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  std::time_t mtime = 0;
  Kept kept;  // unread (left to the run) for a directory when directories_kept is false
};

// One path look-up for the status (fstatat) and one for the kept attributes (getxattrat) where the folder's
// host can read them by name; through a descriptor where it cannot, and for a symbolic link, which is
// followed beneath the folder only. A directory's kept attributes are read only when directories_kept says
// that they can matter. Touches nothing but the host, so that several threads may read entries at once.
EntryRead read_entry(const Folder& folder, const std::string& rel_dir, int dir_fd,
                     const std::string& host_name, bool directories_kept);

}  // namespace pc::dos::host

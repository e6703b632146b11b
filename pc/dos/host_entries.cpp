#include "pc/dos/host_entries.hpp"

#include <fcntl.h>
#include <sys/stat.h>

namespace pc::dos::host {

namespace {

void take_status(EntryRead& out, const struct stat& st) {
  out.mode = st.st_mode;
  out.dev = st.st_dev;
  out.ino = st.st_ino;
  out.size = st.st_size;
  out.mtime = st.st_mtime;
}

bool seen_by_dos(const struct stat& st) {
  return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

}  // namespace

EntryRead read_entry(const Folder& folder, const std::string& rel_dir, int dir_fd,
                     const std::string& host_name, bool directories_kept) {
  EntryRead out;
  struct stat st {};
  if (::fstatat(dir_fd, host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return out;
  out.state = EntryRead::State::kUnseen;
  if (S_ISLNK(st.st_mode)) {
    // A look-up by name would follow the link wherever it leads: the link is opened beneath the folder.
    const std::string rel = join(rel_dir, host_name);
    const UniqueFd fd(folder.open_beneath(rel, O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (fd.valid()) {
      if (::fstat(fd.get(), &st) != 0) return out;
    } else {
      // Not readable to us: the status still tells the kind, the size and the time.
      const UniqueFd path(folder.open_beneath(rel, O_PATH));
      if (!path.valid() || ::fstat(path.get(), &st) != 0) return out;
    }
    if (!seen_by_dos(st)) return out;
    take_status(out, st);
    out.state = EntryRead::State::kFound;
    if (!S_ISDIR(st.st_mode) || directories_kept) out.kept = read_kept(fd.get());
    return out;
  }
  if (!seen_by_dos(st)) return out;
  take_status(out, st);
  out.state = EntryRead::State::kFound;
  if (S_ISDIR(st.st_mode) && !directories_kept) return out;
  if (folder.kept_by_name()) {
    if (const std::optional<Kept> kept = read_kept_at(dir_fd, host_name.c_str())) {
      out.kept = *kept;
      return out;
    }
  }
  const int directory = S_ISDIR(st.st_mode) ? O_DIRECTORY : 0;
  const UniqueFd fd(::openat(dir_fd, host_name.c_str(),
                             O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | directory));
  out.kept = read_kept(fd.get());
  return out;
}

}  // namespace pc::dos::host

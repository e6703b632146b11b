#include "pc/dos/host_folder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>

#include "pc/dos/host_attributes.hpp"

namespace pc::dos::host {

namespace {

// Enough links for any honest folder; more means a loop.
constexpr int kMaxLinks = 40;

std::deque<std::string> split(const std::string& rel) {
  std::deque<std::string> out;
  size_t start = 0;
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    out.emplace_back(rel.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

int result_of(int fd) {
  return fd >= 0 ? fd : -errno;
}

#ifdef SYS_openat2
int call_openat2(int dirfd, const char* path, int flags, mode_t mode) {
  open_how how{};
  how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
  how.mode = (flags & O_CREAT) != 0 ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  for (int attempt = 0;; ++attempt) {
    const long fd = ::syscall(SYS_openat2, dirfd, path, &how, sizeof how);
    // EAGAIN: a rename raced with the resolution; the kernel asks for another try.
    if (fd < 0 && errno == EAGAIN && attempt < 8) continue;
    return fd < 0 ? -errno : static_cast<int>(fd);
  }
}
#endif

// Whether openat2 with RESOLVE_BENEATH works here (the host kernel may predate it, or a sandbox may
// refuse the call).
bool kernel_resolver_works(int root) {
#ifdef SYS_openat2
  const int fd = call_openat2(root, ".", O_PATH | O_DIRECTORY, 0);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
#else
  (void)root;
#endif
  return false;
}

struct Entry {
  FcbName name;
  std::string host_name;
  Kind kind;
};

// Reads a directory without disturbing the caller's descriptor.
template <typename Visit>
void read_dir(int dir_fd, Visit visit) {
  const int fd = ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    ::close(fd);
    return;
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    visit(name, e->d_type);
  }
  ::closedir(d);
}

}  // namespace

void UniqueFd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string join(const std::string& rel_dir, const std::string& name) {
  return rel_dir.empty() ? name : rel_dir + "/" + name;
}

std::unique_ptr<Folder> Folder::open(const std::string& path, Resolver resolver, KeptLookup kept) {
  UniqueFd root(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root.valid()) return nullptr;
  const bool kernel = resolver == Resolver::kAuto && kernel_resolver_works(root.get());
  const bool by_name = kept == KeptLookup::kAuto && read_kept_at_works(root.get());
  return std::unique_ptr<Folder>(new Folder(std::move(root), kernel, by_name));
}

int Folder::open_beneath(const std::string& rel, int flags, mode_t mode) const {
#ifdef SYS_openat2
  if (kernel_resolver_) return call_openat2(root_.get(), rel.empty() ? "." : rel.c_str(), flags, mode);
#endif
  return walk_beneath(rel, flags, mode);
}

// The walk that stands in for RESOLVE_BENEATH: the directories passed are kept as a stack of
// descriptors, a link's target is spliced into the components still to go, ".." pops the stack and
// popping the folder itself, like an absolute target, is leaving it.
int Folder::walk_beneath(const std::string& rel, int flags, mode_t mode) const {
  std::vector<UniqueFd> stack;
  stack.emplace_back(::fcntl(root_.get(), F_DUPFD_CLOEXEC, 0));
  if (!stack.back().valid()) return -errno;
  std::deque<std::string> pending = split(rel);
  int links = 0;
  while (!pending.empty()) {
    const std::string comp = pending.front();
    pending.pop_front();
    if (comp.empty() || comp == ".") continue;
    if (comp == "..") {
      if (stack.size() == 1) return -EXDEV;
      stack.pop_back();
      continue;
    }
    const int cur = stack.back().get();
    const bool last = pending.empty();
    UniqueFd probe(::openat(cur, comp.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!probe.valid()) {
      if (errno == ENOENT && last && (flags & O_CREAT) != 0)
        return result_of(::openat(cur, comp.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode));
      return -errno;
    }
    struct stat st {};
    if (::fstat(probe.get(), &st) != 0) return -errno;
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) return -ELOOP;
      char target[PATH_MAX];
      const ssize_t n = ::readlinkat(cur, comp.c_str(), target, sizeof target);
      if (n < 0) return -errno;
      if (static_cast<size_t>(n) >= sizeof target) return -ENAMETOOLONG;
      if (n == 0) return -ENOENT;
      if (target[0] == '/') return -EXDEV;
      std::deque<std::string> parts = split(std::string(target, static_cast<size_t>(n)));
      pending.insert(pending.begin(), parts.begin(), parts.end());
      continue;
    }
    if (last) return result_of(::openat(cur, comp.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!S_ISDIR(st.st_mode)) return -ENOTDIR;
    stack.push_back(std::move(probe));
  }
  // The path ended on a directory reached by "..", "." or a link's trailing separator.
  return result_of(::openat(stack.back().get(), ".", flags | O_CLOEXEC, mode));
}

std::optional<Kind> Folder::kind_of(const std::string& rel_dir, int dir_fd,
                                    const std::string& host_name) const {
  struct stat st {};
  if (::fstatat(dir_fd, host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  if (S_ISLNK(st.st_mode)) {
    const UniqueFd fd(open_beneath(join(rel_dir, host_name), O_PATH));
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) return std::nullopt;
  }
  if (S_ISREG(st.st_mode)) return Kind::kFile;
  if (S_ISDIR(st.st_mode)) return Kind::kDirectory;
  return std::nullopt;
}

std::optional<Folder::Found> Folder::find(const std::string& rel_dir, int dir_fd, const FcbName& name) const {
  // What DOS itself created carries the upper-case name: one look-up finds it.
  const std::string exact = fcb_to_host(name);
  if (const std::optional<Kind> kind = kind_of(rel_dir, dir_fd, exact)) return Found{exact, *kind};
  std::vector<std::string> candidates;
  read_dir(dir_fd, [&](std::string_view host_name, unsigned char) {
    if (host_name == exact) return;
    const std::optional<FcbName> dos = fcb_from_host(host_name);
    if (dos && *dos == name) candidates.emplace_back(host_name);
  });
  std::sort(candidates.begin(), candidates.end());
  for (const std::string& c : candidates) {
    if (const std::optional<Kind> kind = kind_of(rel_dir, dir_fd, c)) return Found{c, *kind};
  }
  return std::nullopt;
}

std::vector<Folder::Listed> Folder::list(const std::string& rel_dir, int dir_fd) const {
  std::vector<Entry> entries;
  read_dir(dir_fd, [&](std::string_view host_name, unsigned char type) {
    const std::optional<FcbName> dos = fcb_from_host(host_name);
    if (!dos || device_for(*dos)) return;
    std::optional<Kind> kind;
    if (type == DT_REG) {
      kind = Kind::kFile;
    } else if (type == DT_DIR) {
      kind = Kind::kDirectory;
    } else if (type == DT_LNK || type == DT_UNKNOWN) {
      kind = kind_of(rel_dir, dir_fd, std::string(host_name));
    }
    if (!kind) return;
    entries.push_back({*dos, std::string(host_name), *kind});
  });
  // Sorted by the name's 11 bytes read as two big-endian numbers, so that the sort of a large folder
  // compares integers, not strings.
  struct Key {
    uint64_t high;
    uint32_t low;  // name bytes 8-10
    uint32_t index;
  };
  std::vector<Key> keys;
  keys.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const FcbName& n = entries[i].name;
    uint64_t high = 0;
    for (size_t b = 0; b < 8; ++b)
      high = (high << 8) | n.bytes[b];
    const uint32_t low = (static_cast<uint32_t>(n.bytes[8]) << 16) |
                         (static_cast<uint32_t>(n.bytes[9]) << 8) | static_cast<uint32_t>(n.bytes[10]);
    keys.push_back({high, low, static_cast<uint32_t>(i)});
  }
  std::sort(keys.begin(), keys.end(),
            [](const Key& a, const Key& b) { return a.high != b.high ? a.high < b.high : a.low < b.low; });
  std::vector<Listed> out;
  out.reserve(entries.size());
  for (size_t i = 0; i < keys.size();) {
    size_t j = i + 1;
    while (j < keys.size() && keys[j].high == keys[i].high && keys[j].low == keys[i].low)
      ++j;
    Entry* best = &entries[keys[i].index];
    if (j - i > 1) {
      // Several host names read as this one DOS name.
      const std::string own = fcb_to_host(best->name);
      for (size_t k = i + 1; k < j; ++k) {
        Entry* e = &entries[keys[k].index];
        const bool e_own = e->host_name == own;
        const bool best_own = best->host_name == own;
        if (e_own != best_own ? e_own : e->host_name < best->host_name) best = e;
      }
    }
    out.push_back({best->name, std::move(best->host_name), best->kind});
    i = j;
  }
  return out;
}

}  // namespace pc::dos::host

#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/dos/names.hpp"

// A drive's host folder. Everything in it is reached through descriptors relative to the folder's own
// descriptor: with openat2 and RESOLVE_BENEATH where the host kernel has it, otherwise by a walk of our
// own, one component at a time with O_NOFOLLOW, that follows a symbolic link only while it stays inside.
// So no path that a program gives, and no link in the folder, leads outside it.
namespace pc::dos::host {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& o) noexcept : fd_(o.release()) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept {
    if (this != &o) {
      reset();
      fd_ = o.release();
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset();

 private:
  int fd_ = -1;
};

// Host names joined by '/', beneath the folder; "" is the folder itself.
std::string join(const std::string& rel_dir, const std::string& name);

enum class Kind : uint8_t { kFile, kDirectory };

class Folder {
 public:
  enum class Resolver : uint8_t { kAuto, kWalk };
  // How an entry's kept attributes are read: by name where the host kernel can, or always through a
  // descriptor of the entry.
  enum class KeptLookup : uint8_t { kAuto, kDescriptor };

  // None when the folder cannot be opened.
  static std::unique_ptr<Folder> open(const std::string& path, Resolver resolver = Resolver::kAuto,
                                      KeptLookup kept = KeptLookup::kAuto);

  int root_fd() const { return root_.get(); }
  bool kernel_resolver() const { return kernel_resolver_; }
  bool kept_by_name() const { return kept_by_name_; }

  // Opens rel beneath the folder with open(2) flags, following links that stay inside; a link that leads
  // out counts as missing. A descriptor, or -errno.
  int open_beneath(const std::string& rel, int flags, mode_t mode = 0) const;

  // What an entry of a directory is, its links followed beneath the folder: none for a link that leads
  // out or nowhere, and for anything but a regular file or a directory.
  std::optional<Kind> kind_of(const std::string& rel_dir, int dir_fd, const std::string& host_name) const;

  // The entry that DOS knows by name in a directory. Of several host names that read as the same DOS
  // name, the one written in DOS's own upper case wins, else the first in byte order.
  struct Found {
    std::string host_name;
    Kind kind;
  };
  std::optional<Found> find(const std::string& rel_dir, int dir_fd, const FcbName& name) const;

  // Every entry of a directory that DOS can see (by the rule of find; device names hidden), in DOS name
  // order.
  struct Listed {
    FcbName name;
    std::string host_name;
    Kind kind;
  };
  std::vector<Listed> list(const std::string& rel_dir, int dir_fd) const;

 private:
  Folder(UniqueFd root, bool kernel_resolver, bool kept_by_name)
      : root_(std::move(root)), kernel_resolver_(kernel_resolver), kept_by_name_(kept_by_name) {}
  int walk_beneath(const std::string& rel, int flags, mode_t mode) const;

  UniqueFd root_;
  bool kernel_resolver_;
  bool kept_by_name_;
};

}  // namespace pc::dos::host

#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>

namespace fuzz {

// The host folders of one fuzzing process: the drive folders C, D and A, emptied and laid out afresh for
// each input, and beside them a watched folder that no input may change or read. Links in drive C lead
// into it.
class Workspace {
 public:
  Workspace();
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  const std::string& root() const { return root_; }
  std::string drive(char letter) const { return root_ + "/" + letter; }
  const std::string& sentinel() const { return sentinel_; }
  // Random bytes that only the watched folder's file holds: a result carrying them read outside.
  const std::string& secret() const { return secret_; }

  // Empties the drive folders and lays out the fixtures.
  void reset() const;
  // Empty when the watched folder, the root's entries and the drive folders themselves are as they were;
  // else what changed.
  std::string changes_outside() const;
  // Whether a text holds the secret.
  bool leaks_secret(const std::string& text) const;
  // Makes the watched folder the process's working directory (once), so that a host call which ever took
  // a path relative to the working directory instead of a drive's folder would change what is watched.
  void enter() const;

 private:
  struct Entry {
    mode_t mode;
    off_t size;
    int64_t mtime_ns;
    int64_t ctime_ns;
    std::string content;
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  using Snapshot = std::map<std::string, Entry>;
  Snapshot snapshot() const;

  std::string root_;
  std::string sentinel_;
  std::string secret_;
  uint64_t secret_hash_ = 0;
  Snapshot watched_;
};

}  // namespace fuzz

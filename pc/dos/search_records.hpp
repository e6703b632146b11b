#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "pc/dos/host_folder.hpp"
#include "pc/dos/names.hpp"

namespace pc::dos {

// The transfer area as find first and find next fill it. DOS keeps its search state in the first 21 bytes
// and documents only the entry fields behind them; this kernel's state names the directory by a number of
// its own (where DOS keeps the directory's first cluster) and carries a check, so that an area that no
// find first filled is recognised and answered "no more files".
struct FindState {
  uint8_t drive;         // 1 = A:
  uint8_t pattern[11];   // the 8.3 pattern, '?' for any byte
  uint8_t attributes;    // the search attribute
  uint8_t next_slot[2];  // the next directory slot to examine, little-endian
  uint8_t directory[2];  // the kernel's number for the directory
  uint8_t check[4];
};
static_assert(sizeof(FindState) == 21);
static_assert(offsetof(FindState, pattern) == 0x01);
static_assert(offsetof(FindState, attributes) == 0x0C);
static_assert(offsetof(FindState, next_slot) == 0x0D);
static_assert(offsetof(FindState, directory) == 0x0F);
static_assert(offsetof(FindState, check) == 0x11);

struct FindArea {
  FindState state;
  uint8_t attribute;  // of the entry found
  uint8_t time[2];
  uint8_t date[2];
  uint8_t size[4];
  uint8_t name[13];  // "NAME.EXT", zero-terminated
};
static_assert(sizeof(FindArea) == 43);
static_assert(offsetof(FindArea, attribute) == 0x15);
static_assert(offsetof(FindArea, time) == 0x16);
static_assert(offsetof(FindArea, date) == 0x18);
static_assert(offsetof(FindArea, size) == 0x1A);
static_assert(offsetof(FindArea, name) == 0x1E);

// DOS's attribute rule for a search: the volume label only when asked for; from DOS 3.0 on, 08h alone asks
// for the label only; otherwise an entry is found when its hidden, system and directory bits are all among
// those asked for (read-only and archive entries are always found).
bool search_admits(uint8_t search, uint8_t entry, bool dos2);

// The directories that searches have read, each as a table of slots in a stable order: an entry keeps its
// slot for as long as the record lives, a deleted entry leaves its slot empty and a new one takes a slot
// at the end (or its old slot back), so that a search that continues from a slot number never repeats or
// skips an entry that was there all along. Reading a directory costs one pass over it; continuing a
// search costs only the slots it passes.
class SearchDirectories {
 public:
  static constexpr size_t kMaxRecords = 64;

  enum class SlotKind : uint8_t { kEntry, kDot, kDotDot, kLabel };
  struct Slot {
    FcbName name;
    std::string host_name;
    SlotKind kind = SlotKind::kEntry;
    bool live = true;
  };
  struct Directory {
    uint16_t id = 0;
    uint8_t drive = 0;
    std::string rel;  // beneath the drive's folder
    host::UniqueFd fd;
    dev_t dev = 0;
    ino_t ino = 0;
    std::vector<Slot> slots;
    std::unordered_map<FcbName, uint32_t, FcbNameHash> by_name;
    uint64_t last_use = 0;
  };

  // Brings the record of a directory in line with what the host folder holds now, making one when there
  // is none. A subdirectory's first slots are "." and ".."; the root's first is the volume label, if any.
  Directory& refresh(uint8_t drive, const std::string& rel, host::UniqueFd fd, const struct stat& st,
                     const std::vector<host::Folder::Listed>& listing, const std::optional<FcbName>& label);
  // The live record with that number, or none (never made, or dropped since).
  Directory* find(uint16_t id);
  // Changes in the number space: checks made before a change no longer match.
  uint16_t epoch() const { return epoch_; }

  // A DOS call changed a directory: every record of it follows.
  void added(const struct stat& dir, const FcbName& name, const std::string& host_name);
  void removed(const struct stat& dir, const FcbName& name);
  void renamed(const struct stat& dir, const FcbName& from, const FcbName& to, const std::string& host_name);

 private:
  Directory& make(uint8_t drive);
  static void append(Directory& d, const FcbName& name, const std::string& host_name, SlotKind kind);

  std::vector<std::unique_ptr<Directory>> records_;
  uint16_t next_id_ = 1;
  uint16_t epoch_ = 0;
  uint64_t clock_ = 0;
};

}  // namespace pc::dos

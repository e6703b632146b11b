#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pc/dos/host_entries.hpp"
#include "pc/dos/host_folder.hpp"
#include "pc/dos/host_notices.hpp"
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
  // What the host said of the entries that a search examines next, read ahead of it in one go: the live
  // entries from some slot on that match the search's pattern. A read is taken once, and only while
  // nothing has happened since that could change what the host says: no call after which the host may
  // say otherwise (see generation), and no report from the host of a change to that entry, which makes
  // it stale.
  struct Batch {
    enum class Mark : uint8_t { kReady, kTaken, kStale };
    uint64_t generation = 0;
    bool directories_kept = false;  // read with the kept attributes of directories
    std::vector<uint32_t> slots;    // in ascending order
    std::vector<host::EntryRead> reads;
    std::vector<Mark> marks;
    size_t taken = 0;  // marks that are kTaken

    // Every read of the batch has been taken: a search has gone through it.
    bool used_up() const { return !slots.empty() && taken == slots.size(); }

    struct Take {
      const host::EntryRead* read = nullptr;  // none: the batch holds nothing usable for the slot
      bool stale = false;                     // the batch had the slot, but the host has changed it since
    };
    // What the batch holds for slot, if it is of this generation and read with a directory's kept
    // attributes when those are wanted. A read once taken is not taken again.
    Take take(uint32_t slot, uint64_t now, bool want_directories_kept);
    // Whether take would find the slot; its reads are not looked at.
    bool has(uint32_t slot, uint64_t now, bool want_directories_kept) const;
    void stale(uint32_t slot);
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
    int watch = -1;  // the host's watch on the directory's entries, or none
    Batch batch;
    Batch next;  // the batch after it, while it is read in the background
  };

  // Brings the record of a directory in line with what the host folder holds now, making one when there
  // is none. A subdirectory's first slots are "." and ".."; the root's first is the volume label, if any.
  Directory& refresh(uint8_t drive, const std::string& rel, host::UniqueFd fd, const struct stat& st,
                     std::vector<host::Folder::Listed> listing, const std::optional<FcbName>& label);
  // The live record with that number, or none (never made, or dropped since).
  Directory* find(uint16_t id);
  // Changes in the number space: checks made before a change no longer match.
  uint16_t epoch() const { return epoch_; }
  // Counts the calls after which what the host says of an entry may differ (a change through DOS, a new
  // search): a batch read before the last of them is not taken.
  uint64_t generation() const { return generation_; }
  void host_may_change() { ++generation_; }

  // Has the host report changes to the directory's entries, so that its batch can be taken until it
  // does; false when the host gives no such report.
  bool watch(Directory& d);
  // Takes in the host's reports since the last call: each entry changed on the host is stale in the
  // batches of its directory.
  void take_notices();

  // A DOS call changed a directory: every record of it follows.
  void added(const struct stat& dir, const FcbName& name, const std::string& host_name);
  void removed(const struct stat& dir, const FcbName& name);
  void renamed(const struct stat& dir, const FcbName& from, const FcbName& to, const std::string& host_name);

 private:
  Directory& make(uint8_t drive);
  static void append(Directory& d, const FcbName& name, std::string host_name, SlotKind kind);
  void drop(std::vector<std::unique_ptr<Directory>>::iterator record);
  void entry_changed(int wd, std::string_view host_name);

  host::ChangeNotices notices_;
  std::vector<std::unique_ptr<Directory>> records_;
  uint16_t next_id_ = 1;
  uint16_t epoch_ = 0;
  uint64_t clock_ = 0;
  uint64_t generation_ = 1;  // a batch of generation 0 was never read
};

}  // namespace pc::dos

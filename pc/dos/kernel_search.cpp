#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "pc/dos/host_entries.hpp"
#include "pc/dos/kernel.hpp"

namespace pc::dos {

namespace {

constexpr uint32_t kCheckSalt = 0x5EA2C4F1;
constexpr uint16_t kNoDirectory = 0;     // a state that continues nothing: a device found, or a failed search
constexpr uint32_t kMaxSlots = 0xFFFF;   // the slot number is a word
constexpr uint16_t kLabelDate = 0x0021;  // 1 January 1980
// Entries read ahead of a search: one at first, so that a find first alone, or a find next after a change
// through DOS, reads no more than before; twice as many for each batch that follows one used up, so that a
// whole enumeration takes a few dozen batches. A batch replaced by another search before it was used up
// gives no cause to grow, so that searches taking turns in one directory read little ahead.
constexpr size_t kFirstBatch = 1;
constexpr size_t kMostBatch = 2048;

uint16_t get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  put16(p, static_cast<uint16_t>(v & 0xFFFF));
  put16(p + 2, static_cast<uint16_t>(v >> 16));
}

FcbName pattern_of(const FindState& s) {
  FcbName n;
  std::copy(std::begin(s.pattern), std::end(s.pattern), n.bytes.begin());
  return n;
}

void put_name(FindArea& area, std::string_view name) {
  std::memset(area.name, 0, sizeof area.name);
  std::memcpy(area.name, name.data(), std::min(name.size(), sizeof area.name - 1));
}

std::string parent_of(const std::string& rel) {
  const size_t slash = rel.find_last_of('/');
  return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

void put_stamp(FindArea& area, host::DosStamp stamp) {
  put16(area.time, stamp.time);
  put16(area.date, stamp.date);
}

}  // namespace

bool search_admits(uint8_t search, uint8_t entry, bool dos2) {
  if ((entry & host::attr::kVolume) != 0) return (search & host::attr::kVolume) != 0;
  constexpr uint8_t kSelecting =
      host::attr::kHidden | host::attr::kSystem | host::attr::kVolume | host::attr::kDirectory;
  if (!dos2 && (search & kSelecting) == host::attr::kVolume) return false;
  constexpr uint8_t kExcluding = host::attr::kHidden | host::attr::kSystem | host::attr::kDirectory;
  return (entry & kExcluding & ~search) == 0;
}

void Kernel::set_dta(Regs& r) {
  dta_ = {r.ds, r.dx};
}

void Kernel::get_dta(Regs& r) {
  r.es = dta_.seg;
  r.bx = dta_.off;
}

uint32_t Kernel::find_check(const FindState& s) const {
  uint32_t h = 2166136261u ^ kCheckSalt;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&s);
  for (size_t i = 0; i < offsetof(FindState, check); ++i) {
    h ^= bytes[i];
    h *= 16777619u;
  }
  const uint16_t epoch = searches_.epoch();
  for (const uint8_t b : {static_cast<uint8_t>(epoch & 0xFF), static_cast<uint8_t>(epoch >> 8)}) {
    h ^= b;
    h *= 16777619u;
  }
  return h;
}

// CX = search attribute, DS:DX = the name to look for, with a path and wildcards. The state goes into the
// transfer area's first 21 bytes, the entry found behind them.
Kernel::Answer Kernel::find_first(Regs& r) {
  auto located = locate({r.ds, r.dx}, NameUse::kPattern);
  if (const uint8_t* code = std::get_if<uint8_t>(&located)) return Answer::fail(*code);
  Located& at = std::get<Located>(located);
  FcbName pattern;  // all blanks, as after a final separator: matches no entry
  switch (at.path.final_kind) {
    case FinalKind::kName:
      pattern = at.path.final.fcb;
      break;
    case FinalKind::kDot:
      pattern = fcb_dot();
      break;
    case FinalKind::kDotDot:
      pattern = fcb_dotdot();
      break;
    case FinalKind::kNone:
      break;
  }
  std::optional<HostDir> dir = open_dir(*at.drive, at.path.dirs);
  if (!dir) return Answer::fail(error::kPathNotFound);

  FindArea area{};
  area.state.drive = static_cast<uint8_t>(at.drive_index + 1);
  std::copy(pattern.bytes.begin(), pattern.bytes.end(), std::begin(area.state.pattern));
  area.state.attributes = r.cl();

  const std::optional<Device> device =
      at.path.final_kind == FinalKind::kName && !at.path.final.wildcard ? device_for(pattern) : std::nullopt;
  if (device) {
    // A device name without wildcards is found as it stands, with the current date and time.
    put16(area.state.directory, kNoDirectory);
    put32(area.state.check, find_check(area.state));
    area.attribute = dos2() ? 0 : host::attr::kDevice;
    put_stamp(area, host::dos_stamp(std::time(nullptr)));
    put_name(area, device_name(*device));
    m_.memory().copy_in(dta_, reinterpret_cast<const uint8_t*>(&area), sizeof area);
    return Answer::ok();
  }

  std::vector<host::Folder::Listed> listing = at.drive->folder->list(dir->rel, dir->fd.get());
  const std::optional<FcbName> label = at.path.dirs.empty() ? at.drive->label : std::nullopt;
  SearchDirectories::Directory& record =
      searches_.refresh(at.drive_index, dir->rel, std::move(dir->fd), dir->st, std::move(listing), label);
  put16(area.state.directory, record.id);
  return search_from(record, area.state);
}

// Continues from the state in the transfer area alone, so a copy of the area continues by itself. An area
// that no find first filled fails the check and finds nothing.
Kernel::Answer Kernel::find_next(Regs&) {
  FindState state{};
  m_.memory().copy_out(dta_, reinterpret_cast<uint8_t*>(&state), sizeof state);
  const uint16_t id = get16(state.directory);
  const uint8_t drive_index = static_cast<uint8_t>(state.drive - 1);
  if (id == kNoDirectory || drive(drive_index) == nullptr) return Answer::fail(error::kNoMoreFiles);
  uint8_t check[4];
  put32(check, find_check(state));
  if (std::memcmp(check, state.check, sizeof check) != 0) return Answer::fail(error::kNoMoreFiles);
  SearchDirectories::Directory* record = searches_.find(id);
  if (record == nullptr || record->drive != drive_index) return Answer::fail(error::kNoMoreFiles);
  if (get16(state.next_slot) > record->slots.size()) return Answer::fail(error::kNoMoreFiles);
  return search_from(*record, state);
}

Kernel::Answer Kernel::search_from(SearchDirectories::Directory& d, FindState state) {
  const Drive& drv = *drive(d.drive);
  const FcbName pattern = pattern_of(state);
  const uint8_t search = state.attributes;
  const uint32_t end = static_cast<uint32_t>(std::min<size_t>(d.slots.size(), kMaxSlots));
  // What the host holds can matter only for entries that the search can find at all: no entry for a
  // search of the label alone, no directory for one without the directory bit.
  const bool entries_findable = search_admits(search, 0, dos2());
  const bool directories_kept = search_admits(search, host::attr::kDirectory, dos2());
  // What the host has changed since the batch was read is read again.
  if (d.watch >= 0) searches_.take_notices();
  for (uint32_t slot = get16(state.next_slot); slot < end; ++slot) {
    SearchDirectories::Slot& s = d.slots[slot];
    if (!s.live || !fcb_matches(pattern, s.name)) continue;
    FindArea area{};
    uint32_t size = 0;
    switch (s.kind) {
      case SearchDirectories::SlotKind::kLabel:
        area.attribute = host::attr::kVolume;
        put16(area.date, kLabelDate);
        break;
      case SearchDirectories::SlotKind::kDot:
      case SearchDirectories::SlotKind::kDotDot: {
        area.attribute = host::attr::kDirectory;
        struct stat st {};
        const bool self = s.kind == SearchDirectories::SlotKind::kDot;
        const host::UniqueFd up(self ? -1 : drv.folder->open_beneath(parent_of(d.rel), O_PATH | O_DIRECTORY));
        if (::fstat(self ? d.fd.get() : up.get(), &st) == 0) put_stamp(area, host::dos_stamp(st.st_mtime));
        break;
      }
      case SearchDirectories::SlotKind::kEntry: {
        if (!entries_findable) continue;
        SearchDirectories::Batch::Take taken = d.batch.take(slot, searches_.generation(), directories_kept);
        if (taken.read == nullptr && !taken.stale) {
          read_ahead(d, slot, end, pattern, directories_kept);
          taken = d.batch.take(slot, searches_.generation(), directories_kept);
        }
        host::EntryRead again;
        if (taken.stale) {
          again = host::read_entry(*drv.folder, d.rel, d.fd.get(), s.host_name, directories_kept);
          taken.read = &again;
        }
        if (taken.read == nullptr) continue;
        const host::EntryRead* e = taken.read;
        if (e->state == host::EntryRead::State::kGone) {
          s.live = false;  // gone from the host since the directory was read
          continue;
        }
        if (e->state == host::EntryRead::State::kUnseen) continue;
        area.attribute = attributes_.compose(e->kept, e->mode, e->dev, e->ino);
        put_stamp(area, host::dos_stamp(e->mtime));
        if (S_ISREG(e->mode)) size = e->size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(e->size);
        break;
      }
    }
    if (!search_admits(search, area.attribute, dos2())) continue;
    area.state = state;
    put16(area.state.next_slot, static_cast<uint16_t>(slot + 1));
    put32(area.state.check, find_check(area.state));
    put32(area.size, size);
    put_name(area, fcb_display(s.name));
    m_.memory().copy_in(dta_, reinterpret_cast<const uint8_t*>(&area), sizeof area);
    return Answer::ok();
  }
  put16(state.next_slot, static_cast<uint16_t>(end));
  put32(state.check, find_check(state));
  m_.memory().copy_in(dta_, reinterpret_cast<const uint8_t*>(&state), sizeof state);
  return Answer::fail(error::kNoMoreFiles);
}

// Makes the directory's batch one that holds slot: the batch read in the background after the one before,
// when it does, else one read now. The next batch is then read in the background while the search copies
// from this one. The host reports every change to an entry of the directory after its batch was read,
// which makes that entry's read stale: it is read again when the search reaches it, so an entry gone
// meanwhile is passed over and one changed shows what it holds now. A change the host does not report
// here (to the target of a link, or through another link of a file) shows what the batch saw, as it would
// had the change come just after the find next that reports the entry. Where the host gives no reports a
// batch holds the one entry that the search examines, and nothing is read in the background.
void Kernel::read_ahead(SearchDirectories::Directory& d, uint32_t slot, uint32_t end, const FcbName& pattern,
                        bool directories_kept) {
  searches_.take_notices();
  const uint64_t now = searches_.generation();
  bool adopted = false;
  if (ahead_ == &d && d.next.has(slot, now, directories_kept)) {
    readers_.finish();
    std::swap(d.batch, d.next);
    ahead_ = nullptr;
    adopted = true;
  } else {
    stop_reading_ahead();
  }
  const bool watched = searches_.watch(d);
  if (!adopted) {
    const SearchDirectories::Batch& b = d.batch;
    const size_t size = watched && b.generation == now && b.used_up()
                            ? std::clamp(b.slots.size() * 2, kFirstBatch, kMostBatch)
                            : kFirstBatch;
    read_batch(d, d.batch, slot, end, size, pattern, directories_kept, false);
  }
  if (watched && !d.batch.slots.empty()) {
    const size_t size = std::clamp(d.batch.slots.size() * 2, kFirstBatch, kMostBatch);
    read_batch(d, d.next, d.batch.slots.back() + 1, end, size, pattern, directories_kept, true);
    if (!d.next.slots.empty()) ahead_ = &d;
  }
}

// Up to size live entries from slot from on that match the pattern, read in parallel into the batch: now,
// or in the background until read_ahead takes the batch or stop_reading_ahead drops it. Each reader reads
// the host and the name of its own slot, both left as they are until then, and writes its own read alone.
void Kernel::read_batch(SearchDirectories::Directory& d, SearchDirectories::Batch& b, uint32_t from,
                        uint32_t end, size_t size, const FcbName& pattern, bool directories_kept,
                        bool background) {
  b.slots.clear();
  for (uint32_t slot = from; slot < end && b.slots.size() < size; ++slot) {
    const SearchDirectories::Slot& s = d.slots[slot];
    if (s.live && s.kind == SearchDirectories::SlotKind::kEntry && fcb_matches(pattern, s.name))
      b.slots.push_back(slot);
  }
  b.reads.assign(b.slots.size(), host::EntryRead{});
  b.marks.assign(b.slots.size(), SearchDirectories::Batch::Mark::kReady);
  b.taken = 0;
  b.generation = searches_.generation();
  b.directories_kept = directories_kept;
  const host::Folder& folder = *drive(d.drive)->folder;
  auto item = [&folder, rel = d.rel, dir_fd = d.fd.get(), &slots = d.slots, &b, directories_kept](size_t i) {
    b.reads[i] = host::read_entry(folder, rel, dir_fd, slots[b.slots[i]].host_name, directories_kept);
  };
  if (background) {
    readers_.start(b.slots.size(), item);
  } else {
    readers_.for_each(b.slots.size(), item);
  }
}

// Before anything that may change a record, or when another batch is wanted: the background reading ends
// and its batch, read in part, is never taken.
void Kernel::stop_reading_ahead() {
  if (ahead_ == nullptr) return;
  readers_.cancel();
  ahead_->next.generation = 0;
  ahead_ = nullptr;
}

}  // namespace pc::dos

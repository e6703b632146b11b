#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "pc/dos/kernel.hpp"

namespace pc::dos {

namespace {

constexpr uint32_t kCheckSalt = 0x5EA2C4F1;
constexpr uint16_t kNoDirectory = 0;     // a state that continues nothing: a device found, or a failed search
constexpr uint32_t kMaxSlots = 0xFFFF;   // the slot number is a word
constexpr uint16_t kLabelDate = 0x0021;  // 1 January 1980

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

// CX = search attribute, DS:DX = the specification. The state goes into the transfer area's first 21
// bytes, the entry found behind them.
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

  const std::vector<host::Folder::Listed> listing = at.drive->folder->list(dir->rel, dir->fd.get());
  const std::optional<FcbName> label = at.path.dirs.empty() ? at.drive->label : std::nullopt;
  SearchDirectories::Directory& record =
      searches_.refresh(at.drive_index, dir->rel, std::move(dir->fd), dir->st, listing, label);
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
        struct stat st {};
        if (::fstatat(d.fd.get(), s.host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
          s.live = false;  // gone from the host since the directory was read
          continue;
        }
        host::UniqueFd fd;
        const int directory = S_ISDIR(st.st_mode) ? O_DIRECTORY : 0;
        if (S_ISLNK(st.st_mode)) {
          fd = host::UniqueFd(
              drv.folder->open_beneath(host::join(d.rel, s.host_name), O_RDONLY | O_NONBLOCK | O_NOCTTY));
          if (!fd.valid()) {
            const host::UniqueFd path(drv.folder->open_beneath(host::join(d.rel, s.host_name), O_PATH));
            if (!path.valid() || ::fstat(path.get(), &st) != 0) continue;
          } else if (::fstat(fd.get(), &st) != 0) {
            continue;
          }
        } else {
          fd =
              host::UniqueFd(::openat(d.fd.get(), s.host_name.c_str(),
                                      O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | directory));
        }
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
        area.attribute = attributes_.read(fd.get(), st);
        put_stamp(area, host::dos_stamp(st.st_mtime));
        if (S_ISREG(st.st_mode))
          size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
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

}  // namespace pc::dos

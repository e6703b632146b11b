#include "pc/dos/kernel.hpp"

#include "pc/memory_map.hpp"

namespace pc::dos {

namespace {
constexpr uint16_t kDtaOffsetInPsp = 0x80;  // the transfer area a program starts with
constexpr uint8_t kDosVector = 0x21;
constexpr uint8_t kDriveLetters = 26;

// The functions after which the host says of every entry what it said before: they read, or change
// nothing but the kernel's own state. Any other may change an entry (or starts a search, which reads the
// host afresh), so that entries read ahead of a search before it are read again.
bool leaves_entries_as_they_are(uint8_t ah) {
  switch (ah) {
    case 0x06:
    case 0x0E:
    case 0x19:
    case 0x1A:
    case 0x2F:
    case 0x30:
    case 0x35:
    case 0x36:
    case 0x3B:
    case 0x3D:
    case 0x3F:
    case 0x42:
    case 0x47:
    case 0x48:
    case 0x4F:
    case 0x59:
      return true;
    default:
      return false;
  }
}
}  // namespace

Kernel::Kernel(Machine& m, const Profile& p, bios::KeyboardBuffer& keys)
    : m_(m),
      profile_(p),
      keys_(keys),
      dta_{memory_map::kPspSegment, kDtaOffsetInPsp},
      arena_(memory_map::kDosFreeSegment, p.effective_free_block() / 16) {
  for (const auto& [letter, given] : p.drives) {
    const uint8_t c = dos_upper(static_cast<uint8_t>(letter));
    if (c < 'A' || c > 'Z') continue;
    std::unique_ptr<host::Folder> folder = host::Folder::open(given.host_dir);
    if (!folder) continue;  // a folder that cannot be opened is a drive that does not exist
    auto d = std::make_unique<Drive>();
    d->folder = std::move(folder);
    d->geometry = given.geometry;
    if (given.label && !given.label->empty()) d->label = fcb_label(*given.label);
    drives_[static_cast<size_t>(c - 'A')] = std::move(d);
  }
  const uint8_t current = dos_upper(static_cast<uint8_t>(p.current_drive));
  if (current >= 'A' && current <= 'Z') current_drive_ = static_cast<uint8_t>(current - 'A');
}

Kernel::~Kernel() = default;

const std::array<Kernel::Entry, 256>& Kernel::table() {
  static const std::array<Entry, 256> t = [] {
    std::array<Entry, 256> e{};
    for (Entry& x : e)
      x = {"UNSUPPORTED", &Kernel::unsupported, nullptr};
    e[0x06] = {"DIRECT CONSOLE I/O", &Kernel::direct_console_io, nullptr};
    e[0x0E] = {"SELECT DEFAULT DRIVE", &Kernel::select_disk, nullptr};
    e[0x19] = {"GET CURRENT DEFAULT DRIVE", &Kernel::current_disk, nullptr};
    e[0x1A] = {"SET DISK TRANSFER AREA ADDRESS", &Kernel::set_dta, nullptr};
    e[0x2F] = {"GET DISK TRANSFER AREA ADDRESS", &Kernel::get_dta, nullptr};
    e[0x30] = {"GET DOS VERSION", &Kernel::get_version, nullptr};
    e[0x35] = {"GET INTERRUPT VECTOR", &Kernel::get_vector, nullptr};
    e[0x36] = {"GET FREE DISK SPACE", &Kernel::free_space, nullptr};
    e[0x39] = {"MKDIR", nullptr, &Kernel::make_directory};
    e[0x3B] = {"CHDIR", nullptr, &Kernel::change_directory};
    e[0x3C] = {"CREAT", nullptr, &Kernel::create_file};
    e[0x3D] = {"OPEN", nullptr, &Kernel::open_file};
    e[0x3E] = {"CLOSE", nullptr, &Kernel::close_file};
    e[0x3F] = {"READ", nullptr, &Kernel::read_file};
    e[0x40] = {"WRITE", nullptr, &Kernel::write_file};
    e[0x41] = {"UNLINK", nullptr, &Kernel::delete_file};
    e[0x42] = {"LSEEK", nullptr, &Kernel::seek_file};
    e[0x43] = {"GET/SET FILE ATTRIBUTES", nullptr, &Kernel::file_attributes};
    e[0x47] = {"CWD", nullptr, &Kernel::current_directory};
    e[0x48] = {"ALLOCATE MEMORY", nullptr, &Kernel::allocate_memory};
    e[0x4E] = {"FINDFIRST", nullptr, &Kernel::find_first};
    e[0x4F] = {"FINDNEXT", nullptr, &Kernel::find_next};
    e[0x56] = {"RENAME", nullptr, &Kernel::rename_file};
    e[0x59] = {"GET EXTENDED ERROR INFORMATION", &Kernel::get_extended_error, nullptr};
    return e;
  }();
  return t;
}

void Kernel::install() {
  m_.set_vector(kDosVector, m_.add_rom_service([this](Regs& r) { call(r); }));
}

void Kernel::call(Regs& r) {
  if (!leaves_entries_as_they_are(r.ah())) {
    stop_reading_ahead();
    searches_.host_may_change();
  }
  const Entry& e = table()[r.ah()];
  if (e.carry != nullptr) {
    finish(r, (this->*e.carry)(r));
  } else {
    (this->*e.raw)(r);
  }
}

void Kernel::finish(Regs& r, const Answer& a) {
  r.cf = a.failed;
  if (a.sets_ax) r.ax = a.ax;
  if (a.failed) record_error(static_cast<uint8_t>(a.ax));
}

// The last error stays until another call fails: a successful call in between does not clear it.
void Kernel::record_error(uint8_t code) {
  last_error_ = extended_error_for(code);
}

// A function number that this DOS lacks: AL = 00h, nothing else changes.
void Kernel::unsupported(Regs& r) {
  r.set_al(0);
}

void Kernel::get_version(Regs& r) {
  r.set_al(profile_.dos_major);
  r.set_ah(profile_.dos_minor);
  r.bx = 0xFF00;  // OEM number FFh (Microsoft), no serial number
  r.cx = 0;
}

void Kernel::get_vector(Regs& r) {
  const FarPtr v = m_.vector(r.al());
  r.es = v.seg;
  r.bx = v.off;
}

// DOS 3.0 and later; DOS 2 has no such function.
void Kernel::get_extended_error(Regs& r) {
  if (dos2()) {
    unsupported(r);
    return;
  }
  r.ax = last_error_.code;
  r.set_bh(last_error_.error_class);
  r.set_bl(last_error_.action);
  r.set_ch(last_error_.locus);
}

Kernel::Drive* Kernel::drive(uint8_t index) const {
  return index < kDriveLetters ? drives_[index].get() : nullptr;
}

}  // namespace pc::dos

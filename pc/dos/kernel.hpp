#pragma once

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "pc/bios/keyboard_buffer.hpp"
#include "pc/dos/errors.hpp"
#include "pc/dos/handles.hpp"
#include "pc/dos/host_attributes.hpp"
#include "pc/dos/host_folder.hpp"
#include "pc/dos/names.hpp"
#include "pc/dos/path.hpp"
#include "pc/dos/reader_pool.hpp"
#include "pc/dos/search_records.hpp"
#include "pc/machine.hpp"
#include "pc/profile.hpp"

namespace pc::dos {

// INT 21h over host folders. Each function is one member; the table indexed by AH names it. The members
// are split by function group over kernel_*.cpp.
class Kernel {
 public:
  Kernel(Machine& m, const Profile& p, bios::KeyboardBuffer& keys);
  ~Kernel();
  Kernel(const Kernel&) = delete;
  Kernel& operator=(const Kernel&) = delete;

  void install();
  void call(Regs& r);

 private:
  // What a function that reports through the carry flag answers: success, with a value for AX or with AX
  // as it was, or DOS's error code.
  struct Answer {
    bool failed = false;
    bool sets_ax = false;
    uint16_t ax = 0;
    static Answer ok() { return {}; }
    static Answer ok(uint16_t value) { return {false, true, value}; }
    static Answer fail(uint8_t code) { return {true, true, code}; }
  };
  using RawFunction = void (Kernel::*)(Regs&);
  using CarryFunction = Answer (Kernel::*)(Regs&);
  struct Entry {
    const char* name;
    RawFunction raw;
    CarryFunction carry;
  };
  static const std::array<Entry, 256>& table();

  struct Drive {
    std::unique_ptr<host::Folder> folder;
    std::vector<FcbName> cwd;  // from the root, as DOS keeps it
    std::optional<DriveGeometry> geometry;
    std::optional<FcbName> label;
  };

  // How a path's final name is used: it must name an existing entry, is the name of one to make, or is a
  // search pattern.
  enum class NameUse : uint8_t { kExisting, kNew, kPattern };
  struct Located {
    uint8_t drive_index;
    Drive* drive;
    DosPath path;
  };
  // A directory of a drive, found through the DOS names of its path.
  struct HostDir {
    std::string rel;
    host::UniqueFd fd;
    struct stat st {};
  };

  // The one place where an answer becomes the carry flag and AX, and a failure the last error.
  void finish(Regs& r, const Answer& a);
  void record_error(uint8_t code);
  bool dos2() const { return profile_.dos_major < 3; }

  // kernel.cpp: dispatch, version, vectors, extended error
  void unsupported(Regs& r);
  void get_version(Regs& r);         // 30h
  void get_vector(Regs& r);          // 35h
  void get_extended_error(Regs& r);  // 59h
  void direct_console_io(Regs& r);   // 06h

  // kernel_paths.cpp: from a program's path to host entries
  Drive* drive(uint8_t index) const;
  std::variant<Located, uint8_t> locate(FarPtr text, NameUse use) const;
  std::optional<HostDir> open_dir(const Drive& d, const std::vector<FcbName>& dirs) const;
  // A path whose final part is a name, not "." or "..", in a directory that exists: both failures are
  // "path not found".
  struct NamedEntry {
    Located at;
    HostDir dir;
    const FcbName& name() const { return at.path.final.fcb; }
  };
  std::variant<NamedEntry, uint8_t> locate_named(FarPtr text, NameUse use) const;
  std::optional<host::Folder::Found> find(const Drive& d, const HostDir& dir, const FcbName& name) const;
  int open_entry(const Drive& d, const HostDir& dir, const std::string& host_name, int flags) const;
  // An entry opened for reading where the host lets us (else fd stays invalid), with its attributes.
  struct EntryState {
    host::UniqueFd fd;
    struct stat st {};
    uint8_t attributes = 0;
  };
  std::optional<EntryState> entry_state(const Drive& d, const HostDir& dir,
                                        const host::Folder::Found& e) const;
  bool is_current_dir_within(uint8_t drive_index, const std::vector<FcbName>& dirs) const;
  static std::string dir_text(const std::vector<FcbName>& dirs);

  // kernel_dirs.cpp: drives and directories
  void select_disk(Regs& r);          // 0Eh
  void current_disk(Regs& r);         // 19h
  void free_space(Regs& r);           // 36h
  Answer make_directory(Regs& r);     // 39h
  Answer change_directory(Regs& r);   // 3Bh
  Answer current_directory(Regs& r);  // 47h

  // kernel_files.cpp: handles and file I/O
  Answer create_file(Regs& r);  // 3Ch
  Answer open_file(Regs& r);    // 3Dh
  Answer close_file(Regs& r);   // 3Eh
  Answer read_file(Regs& r);    // 3Fh
  Answer write_file(Regs& r);   // 40h
  Answer delete_file(Regs& r);  // 41h
  Answer seek_file(Regs& r);    // 42h
  Answer rename_file(Regs& r);  // 56h
  Answer open_device(Device d, uint8_t access);
  void mark_archive(OpenFile& f);

  // kernel_attributes.cpp
  Answer file_attributes(Regs& r);  // 43h

  // kernel_search.cpp: the transfer area and directory searches
  void set_dta(Regs& r);       // 1Ah
  void get_dta(Regs& r);       // 2Fh
  Answer find_first(Regs& r);  // 4Eh
  Answer find_next(Regs& r);   // 4Fh
  Answer search_from(SearchDirectories::Directory& d, FindState state);
  void read_ahead(SearchDirectories::Directory& d, uint32_t slot, uint32_t end, const FcbName& pattern,
                  bool directories_kept);
  void read_batch(SearchDirectories::Directory& d, SearchDirectories::Batch& b, uint32_t from, uint32_t end,
                  size_t size, const FcbName& pattern, bool directories_kept, bool background);
  void stop_reading_ahead();
  uint32_t find_check(const FindState& s) const;

  // kernel_memory.cpp
  Answer allocate_memory(Regs& r);  // 48h

  Machine& m_;
  const Profile& profile_;
  bios::KeyboardBuffer& keys_;
  uint8_t pending_scan_ = 0;  // the scan code of an extended key whose 0 byte was read
  bool scan_pending_ = false;

  std::array<std::unique_ptr<Drive>, 26> drives_;
  uint8_t current_drive_ = 2;
  ExtendedError last_error_;
  HandleTable handles_;
  host::AttributeStore attributes_;
  FarPtr dta_;
  SearchDirectories searches_;
  MemoryArena arena_;
  SearchDirectories::Directory* ahead_ = nullptr;      // whose next batch is read in the background
  ReaderPool readers_{ReaderPool::default_workers()};  // last: its threads end before anything they read
};

}  // namespace pc::dos

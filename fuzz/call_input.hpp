#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The fuzz input of the call interface, shared by the harness that reads it and the writer of the seed
// corpus. An input is read front to back; bytes that run out read as 0, so every input is valid.
//
//   header     kHeaderSize bytes: the program and the machine (see HeaderByte)
//   samples    5 bytes each (X word, Y word, button byte), as many as the header asks for
//   calls      until the input ends, at most kMostCalls:
//                function byte   index into kCatalogue; from its size on, the program's other names
//                shape byte      bits 0-3 argument count; bit 6 stores the result in variable
//                                bits 4-5
//                arguments       a kind byte each (ArgKind, mod its count) and what that kind reads
//
// Functions are named through a fixed catalogue rather than by their place in a symbol table, so that a
// seed keeps calling the same functions when a table gains an entry. A program's names that the catalogue
// lacks are reached through the bytes behind it; a catalogue name that the program lacks is skipped, as
// the compiled code of that program never calls it.
namespace fuzz {

inline constexpr std::string_view kCatalogue[] = {
    "FOPEN",    "FCREATE",   "FREAD",     "FWRITE",     "FSEEK",      "FCLOSE",   "FERASE",
    "FRENAME",  "FERROR",    "FSETATTR",  "FPROTECT",   "FUNPROTECT", "HANDLES",  "CHDIR",
    "CURDIR",   "CURDRIVE",  "SETDRIVE",  "DISKSPACE",  "ISDIR",      "MKDIR",    "FINDFIRST",
    "FINDNEXT", "FILECOUNT", "BOX",       "SHADOWTYPE", "MOUSE",      "M_CSRON",  "M_CSROFF",
    "M_REGION", "M_WAIT",    "_ISBUTTON", "CPUTYPE",    "DOSVERS",    "DOSMEM",   "EXPMEM",
    "FRE",      "ISEMS",     "ISPRINTER", "PRNSTATUS",  "COMOUT",     "CHRFOUND", "SETPROG",
};

inline constexpr std::string_view kPrograms[] = {"tarvofs", "tarvoadm", "tarvoma", "tqinst"};

// Byte positions of the header.
enum HeaderByte : size_t {
  kProgram,       // mod 4, kPrograms
  kDosVersion,    // mod 6, kDosVersions
  kAdapter,       // mod 7: VGA, MDA, CGA, EGA, MCGA, PGA, none
  kCpu,           // mod 5: 80386, 8086, 80186, 80286, 80486
  kMouse,         // bits 0-1 mod 3: driver, null vector, IRET vector; bits 2-3: samples less one
  kMouseButtons,  // buttons reported by the driver's reset
  kEms,           // mod 8, kEmsPages
  kMisc,          // bit 0 shell as parent; bits 1-2 current drive (C, D, A, Q); bit 3 drive A exists;
                  // bits 4-6 serial ports
  kRows,          // 0 the default, else the rows
  kMode,          // 0 the default, else the BIOS mode plus one
  kPage,          // mod 8
  kMemory,        // mod 5, kMemoryKb; bit 7: a free block of the byte's bits 3-6 KiB
  kPrinters,      // LPT1 bits 0-2, LPT2 bits 3-5, LPT3 bits 6-7, each an index into kPrinterStatus
  kComTimeout,    // COM1 times out on the byte's K-th byte; 0 never
  kGeometry,      // mod 6, kGeometries: what function 36h reports for drive C
  kFlags,         // bit 0 a volume label on C; bit 1 the equipment word says monochrome; bit 2 drive D
                  // is drive C's folder as well
  kHeaderSize
};

struct DosVersion {
  uint8_t major;
  uint8_t minor;
};
inline constexpr DosVersion kDosVersions[] = {{5, 0}, {2, 0}, {2, 11}, {3, 30}, {4, 0}, {6, 22}};
inline constexpr uint16_t kEmsPages[] = {0, 0, 1, 4, 128, 2047, 2048, 65535};
inline constexpr uint16_t kMemoryKb[] = {640, 512, 256, 64, 1};
inline constexpr uint8_t kPrinterStatus[] = {0x90, 0x18, 0xC8, 0x38, 0x30, 0x00, 0xFF, 0x10};

struct Geometry {
  uint16_t sectors_per_cluster, bytes_per_sector, free_clusters, total_clusters;
};
// Index 0 is the host's own free space; the others are what odd drives report. Function 36h answers
// AX = FFFFh for a drive that does not exist, so no drive reports 65535 sectors per cluster.
inline constexpr Geometry kGeometries[] = {{0, 0, 0, 0},         {4, 512, 1000, 2000},
                                           {0, 0, 0, 0},         {65534, 65535, 65535, 65535},
                                           {128, 512, 0, 65535}, {1, 1, 1, 1}};

constexpr size_t kMostCalls = 64;
constexpr size_t kVariables = 4;
constexpr size_t kMostArrayDepth = 2;

enum class ArgKind : uint8_t {
  kNil,          // an empty position
  kShortText,    // length byte, then the bytes
  kLongText,     // length word, pattern length byte (mod 32), the pattern; repeated to the length
  kTableNumber,  // index byte into kNumbers
  kInt8,         // a signed byte
  kInt16,        // a signed word
  kInt32,        // a signed double word
  kDouble,       // 8 bytes of an IEEE double, any bit pattern
  kLogical,      // bit 0 of a byte
  kDate,         // a day number, signed double word
  kArray,        // element count byte (mod 4), then the elements
  kReference,    // variable byte (mod kVariables): that variable by reference
  kVariable,     // variable byte: that variable's value
  kPath,         // fragment count byte (mod 8), then a byte each into kPathFragments
  kAssign,       // variable byte, then a value of any kind but this: stored in the variable, which is
                 // then passed by reference
  kCount
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Handles and small counts, the 16- and 32-bit limits on either side, fractions, huge values and NaN.
inline constexpr double kNumbers[] = {
    0,
    1,
    2,
    3,
    4,
    5,
    6,
    7,
    8,
    19,
    20,
    255,
    256,
    258,
    32767,
    32768,
    65535,
    65536,
    70000,
    -1,
    -2,
    -32768,
    -32769,
    2147483647.,
    2147483648.,
    -2147483648.,
    -2147483649.,
    4294967296.,
    1e15,
    -1e15,
    1e300,
    -1e300,
    kInf,
    -kInf,
    kNaN,
    0.5,
    -0.5,
    2.9,
    -2.9,
    1e-310,
    128,
    0x1F,
    0x80 | 0x10,
    -0.0,
};

// Pieces of paths that DOS treats specially, and the names the harness lays out in the drive folders.
// kSentinelFragment stands for the host path of the watched folder beside the drives.
inline constexpr std::string_view kPathFragments[] = {
    "",         "C:",        "D:",     "A:",   "Q:",       "c:",     "\\",           "/",     "..",
    ".",        "..\\",      "\\..\\", "*",    "?",        "*.*",    "DATA.DAT",     "SUB",   "INNER.TXT",
    "RO.TXT",   "lower.txt", "OUT",    "ABS",  "LEAK.TXT", "INLINK", "NEW.DAT",      "NUL",   "CON",
    "AUX",      "PRN",       "CLOCK$", "COM1", "LPT1",     ".TXT",   "LONGFILENAME", ".TEXT", " ",
    "\t",       ";",         ",",      "\x01", "\x1F",     "\xE5",   "\xFF",         "\x82",  "/etc/passwd",
    "KEEP.TXT", "NEWDIR",    "Z",      ":",    "\x7F",     "%",      "<sentinel>",
};
constexpr size_t kSentinelFragment = std::size(kPathFragments) - 1;

// Writes inputs of this format: the seed corpus is made with it.
class InputWriter {
 public:
  explicit InputWriter(std::array<uint8_t, kHeaderSize> header = {}) : bytes_(header.begin(), header.end()) {}

  void byte(uint8_t b) { bytes_.push_back(b); }
  void word(uint16_t w) {
    byte(static_cast<uint8_t>(w & 0xFF));
    byte(static_cast<uint8_t>(w >> 8));
  }
  void dword(uint32_t d) {
    word(static_cast<uint16_t>(d & 0xFFFF));
    word(static_cast<uint16_t>(d >> 16));
  }
  void sample(uint16_t x, uint16_t y, uint8_t buttons) {
    word(x);
    word(y);
    byte(buttons);
  }

  // The function byte of a catalogue name.
  static uint8_t function(std::string_view name) {
    for (size_t i = 0; i < std::size(kCatalogue); ++i) {
      if (kCatalogue[i] == name) return static_cast<uint8_t>(i);
    }
    return kUnknown;
  }
  void call(std::string_view name, uint8_t argc, int store_in = -1) {
    byte(checked(function(name)));
    const uint8_t store = store_in < 0 ? 0 : static_cast<uint8_t>(0x40 | ((store_in & 3) << 4));
    byte(static_cast<uint8_t>(argc | store));
  }

  void nil() { byte(static_cast<uint8_t>(ArgKind::kNil)); }
  void text(std::string_view t) {
    if (t.size() <= 0xFF) {
      byte(static_cast<uint8_t>(ArgKind::kShortText));
      byte(static_cast<uint8_t>(t.size()));
    } else {
      byte(static_cast<uint8_t>(ArgKind::kLongText));
      word(static_cast<uint16_t>(t.size()));
      byte(static_cast<uint8_t>(t.size() > 31 ? 31 : t.size()));
      t = t.substr(0, 31);
    }
    for (const char c : t)
      byte(static_cast<uint8_t>(c));
  }
  void long_text(uint16_t length, std::string_view pattern) {
    byte(static_cast<uint8_t>(ArgKind::kLongText));
    word(length);
    byte(static_cast<uint8_t>(pattern.size()));
    for (const char c : pattern)
      byte(static_cast<uint8_t>(c));
  }
  void number(int32_t n) {
    if (n >= -128 && n <= 127) {
      byte(static_cast<uint8_t>(ArgKind::kInt8));
      byte(static_cast<uint8_t>(n));
    } else {
      byte(static_cast<uint8_t>(ArgKind::kInt32));
      dword(static_cast<uint32_t>(n));
    }
  }
  // A number of kNumbers, found by its bits (so NaN and -0 are found too); an unknown one is a fault of
  // the seed.
  void table_number(double n) {
    uint8_t index = 0xFF;
    for (size_t i = 0; i < std::size(kNumbers); ++i) {
      if (std::bit_cast<uint64_t>(kNumbers[i]) == std::bit_cast<uint64_t>(n)) index = static_cast<uint8_t>(i);
    }
    byte(static_cast<uint8_t>(ArgKind::kTableNumber));
    byte(checked(index));
  }
  void logical(bool b) {
    byte(static_cast<uint8_t>(ArgKind::kLogical));
    byte(b ? 1 : 0);
  }
  void date(int32_t day) {
    byte(static_cast<uint8_t>(ArgKind::kDate));
    dword(static_cast<uint32_t>(day));
  }
  void array(uint8_t count) {
    byte(static_cast<uint8_t>(ArgKind::kArray));
    byte(count);
  }
  void reference(uint8_t variable) {
    byte(static_cast<uint8_t>(ArgKind::kReference));
    byte(variable);
  }
  // The value that follows goes into the variable, which is passed by reference.
  void assign(uint8_t variable) {
    byte(static_cast<uint8_t>(ArgKind::kAssign));
    byte(variable);
  }
  void variable(uint8_t v) {
    byte(static_cast<uint8_t>(ArgKind::kVariable));
    byte(v);
  }
  void path(std::initializer_list<uint8_t> fragments) {
    byte(static_cast<uint8_t>(ArgKind::kPath));
    byte(static_cast<uint8_t>(fragments.size()));
    for (const uint8_t f : fragments)
      byte(checked(f));
  }
  static uint8_t fragment(std::string_view f) {
    for (size_t i = 0; i < std::size(kPathFragments); ++i) {
      if (kPathFragments[i] == f) return static_cast<uint8_t>(i);
    }
    return kUnknown;
  }

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // False when the seed named a function, a number or a fragment that the tables lack.
  bool ok() const { return ok_; }

 private:
  static constexpr uint8_t kUnknown = 0xFF;
  uint8_t checked(uint8_t index) {
    if (index == kUnknown) ok_ = false;
    return index;
  }

  std::vector<uint8_t> bytes_;
  bool ok_ = true;
};

}  // namespace fuzz

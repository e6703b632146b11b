#include "fuzz/harness.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "fuzz/call_input.hpp"
#include "pc/launcher/launcher.hpp"
#include "pc/memory_map.hpp"
#include "pc/modelled_pc.hpp"
#include "programs/common/program.hpp"
#include "programs/tarvoadm/tarvoadm.hpp"
#include "programs/tarvofs/tarvofs.hpp"
#include "programs/tarvoma/tarvoma.hpp"
#include "programs/tqinst/tqinst.hpp"
#include "runtime/runtime.hpp"
#include "runtime/script/interpreter.hpp"
#include "runtime/script/script.hpp"

namespace fuzz {

namespace {

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t u16() {
    const uint16_t lo = u8();
    return static_cast<uint16_t>(lo | (u8() << 8));
  }
  uint32_t u32() {
    const uint32_t lo = u16();
    return lo | (static_cast<uint32_t>(u16()) << 16);
  }
  uint64_t u64() {
    const uint64_t lo = u32();
    return lo | (static_cast<uint64_t>(u32()) << 32);
  }
  std::string bytes(size_t count) {
    const size_t n = std::min(count, size_ - std::min(at_, size_));
    std::string out(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

const programs::ProgramDefinition& program_of(uint8_t b) {
  switch (b % std::size(kPrograms)) {
    case 0:
      return programs::tarvofs();
    case 1:
      return programs::tarvoadm();
    case 2:
      return programs::tarvoma();
    default:
      return programs::tqinst();
  }
}

pc::Profile machine_of(const std::array<uint8_t, kHeaderSize>& h, Reader& in, const Workspace& ws) {
  pc::Profile p;
  const DosVersion dos = kDosVersions[h[kDosVersion] % std::size(kDosVersions)];
  p.dos_major = dos.major;
  p.dos_minor = dos.minor;
  constexpr pc::Adapter kAdapters[] = {pc::Adapter::kVga, pc::Adapter::kMda,  pc::Adapter::kCga,
                                       pc::Adapter::kEga, pc::Adapter::kMcga, pc::Adapter::kPga,
                                       pc::Adapter::kNone};
  p.adapter = kAdapters[h[kAdapter] % std::size(kAdapters)];
  constexpr pc::CpuClass kCpus[] = {pc::CpuClass::k80386, pc::CpuClass::k8086, pc::CpuClass::k80186,
                                    pc::CpuClass::k80286, pc::CpuClass::k80486};
  p.cpu = kCpus[h[kCpu] % std::size(kCpus)];
  constexpr pc::MouseVector kVectors[] = {pc::MouseVector::kDriver, pc::MouseVector::kNull,
                                          pc::MouseVector::kIret};
  p.mouse = kVectors[(h[kMouse] & 3) % std::size(kVectors)];
  p.mouse_buttons = h[kMouseButtons];
  p.mouse_states.clear();
  const size_t samples = static_cast<size_t>(((h[kMouse] >> 2) & 3) + 1);
  for (size_t i = 0; i < samples; ++i) {
    pc::MouseSample s;
    s.x = in.u16();
    s.y = in.u16();
    s.buttons = in.u8();
    p.mouse_states.push_back(s);
  }
  p.ems_pages = kEmsPages[h[kEms] % std::size(kEmsPages)];

  const uint8_t misc = h[kMisc];
  p.parent = (misc & 1) != 0 ? pc::Parent::kShell : pc::Parent::kLauncher;
  p.drives['C'].host_dir = ws.drive('C');
  p.drives['D'].host_dir = ws.drive('D');
  if ((misc & 8) != 0) p.drives['A'].host_dir = ws.drive('A');
  constexpr char kCurrent[] = {'C', 'D', 'A', 'C'};
  p.current_drive = kCurrent[(misc >> 1) & 3];
  if (p.drives.count(p.current_drive) == 0) p.current_drive = 'C';
  p.serial_ports = static_cast<uint8_t>((misc >> 4) & 7);

  if (h[kRows] != 0) p.rows = h[kRows];
  if (h[kMode] != 0) p.video_mode = static_cast<uint8_t>(h[kMode] - 1);
  p.page = static_cast<uint8_t>(h[kPage] % 8);
  p.memory_kb = kMemoryKb[(h[kMemory] & 0x7F) % std::size(kMemoryKb)];
  if ((h[kMemory] & 0x80) != 0)
    p.free_block = std::min<uint32_t>(static_cast<uint32_t>((h[kMemory] >> 3) & 0xF) * 1024u,
                                      static_cast<uint32_t>(p.memory_kb) * 1024u);
  const uint8_t lpt = h[kPrinters];
  p.printer_status = {kPrinterStatus[lpt & 7], kPrinterStatus[(lpt >> 3) & 7],
                      kPrinterStatus[(lpt >> 6) & 3]};
  p.com_timeout[0] = h[kComTimeout];
  if (const uint8_t g = static_cast<uint8_t>(h[kGeometry] % std::size(kGeometries)); g != 0) {
    const Geometry& k = kGeometries[g];
    p.drives['C'].geometry =
        pc::DriveGeometry{k.sectors_per_cluster, k.bytes_per_sector, k.free_clusters, k.total_clusters};
  }
  if ((h[kFlags] & 1) != 0) p.drives['C'].label = "FUZZ DISK";
  if ((h[kFlags] & 2) != 0) p.equipment_mono = true;
  if ((h[kFlags] & 4) != 0) p.drives['D'].host_dir = ws.drive('C');
  return p;
}

std::string shown(const rt::Value& v) {
  constexpr size_t kShownBytes = 48;
  if (v.is_text()) {
    if (v.text.size() <= kShownBytes) return "\"" + rt::format_value(v) + "\"";
    return "\"" + rt::format_value(rt::Value::of_text(v.text.substr(0, kShownBytes))) + "\"...(" +
           std::to_string(v.text.size()) + " bytes)";
  }
  if (v.is_number()) {
    std::ostringstream s;
    s.precision(17);
    s << v.number;
    return s.str();
  }
  if (v.kind == rt::Value::Kind::kDate) return "date " + std::to_string(v.date);
  if (v.kind == rt::Value::Kind::kArray) {
    std::string out = "{";
    for (size_t i = 0; i < v.array->size(); ++i)
      out += (i == 0 ? "" : ", ") + shown((*v.array)[i]);
    return out + "}";
  }
  return rt::format_value(v);
}

class CallReader {
 public:
  CallReader(Reader& in, const Workspace& ws, std::array<rt::Value, kVariables>& vars)
      : in_(in), ws_(ws), vars_(vars) {}

  rt::Argument argument(std::string& shown_as) {
    const auto kind = static_cast<ArgKind>(in_.u8() % static_cast<uint8_t>(ArgKind::kCount));
    if (kind == ArgKind::kReference) {
      const size_t v = in_.u8() % kVariables;
      shown_as = "@v" + std::to_string(v);
      return rt::Argument::by_ref(vars_[v]);
    }
    if (kind == ArgKind::kAssign) {
      const size_t v = in_.u8() % kVariables;
      auto inner = static_cast<ArgKind>(in_.u8() % static_cast<uint8_t>(ArgKind::kCount));
      vars_[v] = value_of(inner == ArgKind::kAssign ? ArgKind::kNil : inner, 0);
      shown_as = "@v" + std::to_string(v) + " := " + shown(vars_[v]);
      return rt::Argument::by_ref(vars_[v]);
    }
    rt::Value value = value_of(kind, 0);
    shown_as = shown(value);
    return rt::Argument::by_value(std::move(value));
  }

 private:
  rt::Value value_of(ArgKind kind, size_t depth) {
    switch (kind) {
      case ArgKind::kNil:
      case ArgKind::kAssign:
      case ArgKind::kCount:
        return rt::Value::nil();
      case ArgKind::kShortText:
        return rt::Value::of_text(in_.bytes(in_.u8()));
      case ArgKind::kLongText: {
        const uint16_t length = in_.u16();
        const std::string pattern = in_.bytes(in_.u8() % 32);
        if (pattern.empty()) return rt::Value::of_text(std::string(length, '\0'));
        std::string t = pattern;
        t.reserve(2u * length + pattern.size());
        while (t.size() < length)
          t += t;
        t.resize(length);
        return rt::Value::of_text(std::move(t));
      }
      case ArgKind::kTableNumber:
        return rt::Value::of_number(kNumbers[in_.u8() % std::size(kNumbers)]);
      case ArgKind::kInt8:
        return rt::Value::of_number(static_cast<int8_t>(in_.u8()));
      case ArgKind::kInt16:
        return rt::Value::of_number(static_cast<int16_t>(in_.u16()));
      case ArgKind::kInt32:
        return rt::Value::of_number(static_cast<int32_t>(in_.u32()));
      case ArgKind::kDouble: {
        const uint64_t bits = in_.u64();
        double d = 0;
        static_assert(sizeof d == sizeof bits);
        std::memcpy(&d, &bits, sizeof d);
        return rt::Value::of_number(d);
      }
      case ArgKind::kLogical:
        return rt::Value::of_logical((in_.u8() & 1) != 0);
      case ArgKind::kDate:
        return rt::Value::of_date(static_cast<int32_t>(in_.u32()));
      case ArgKind::kArray: {
        const size_t count = in_.u8() % 4;
        std::vector<rt::Value> elements;
        for (size_t i = 0; i < count; ++i) {
          const auto k = static_cast<ArgKind>(in_.u8() % static_cast<uint8_t>(ArgKind::kCount));
          elements.push_back(depth < kMostArrayDepth ? value_of(k, depth + 1) : rt::Value::nil());
        }
        return rt::Value::of_array(std::move(elements));
      }
      case ArgKind::kReference:
      case ArgKind::kVariable:
        return vars_[in_.u8() % kVariables];
      case ArgKind::kPath: {
        const size_t count = in_.u8() % 8;
        std::string t;
        for (size_t i = 0; i < count; ++i) {
          const size_t f = in_.u8() % std::size(kPathFragments);
          t += f == kSentinelFragment ? ws_.sentinel() : std::string(kPathFragments[f]);
        }
        return rt::Value::of_text(std::move(t));
      }
    }
    return rt::Value::nil();
  }

  Reader& in_;
  const Workspace& ws_;
  std::array<rt::Value, kVariables>& vars_;
};

// M_WAIT waits for as long as the driver reports exactly the mask's buttons. The modelled driver repeats
// its last sample for ever, so with that sample's button word as the mask the wait never ends: such a call
// is skipped. Any other mask ends the wait by the last sample at the latest. The mask is read as arg_int
// reads it.
bool waits_for_ever(std::string_view name, const std::vector<rt::Argument>& args, const pc::Profile& p) {
  if (name != "M_WAIT" || p.mouse != pc::MouseVector::kDriver) return false;
  int16_t mask = 0;
  if (!args.empty() && args[0].get().is_number()) mask = rt::numeric_to_int(args[0].get().number);
  return static_cast<uint16_t>(mask) == p.mouse_states.back().buttons;
}

std::vector<std::string> names_of(const programs::ProgramDefinition& program) {
  std::vector<std::string> extra;
  for (const programs::CallableEntry& e : program.symbols) {
    if (std::find(std::begin(kCatalogue), std::end(kCatalogue), e.name) == std::end(kCatalogue))
      extra.emplace_back(e.name);
  }
  std::sort(extra.begin(), extra.end());
  return extra;
}

std::string function_name(uint8_t f, const std::vector<std::string>& extra) {
  if (f < std::size(kCatalogue)) return std::string(kCatalogue[f]);
  if (!extra.empty()) return extra[(f - std::size(kCatalogue)) % extra.size()];
  return std::string(kCatalogue[f % std::size(kCatalogue)]);
}

// What no call may change in the machine: the interrupt vector table (the library installs no handler);
// the transfer area that the program started with, which stays the one in force, its bytes untouched;
// and the memory that neither the library nor the services it calls write: the resident programs and
// drivers below the program but the launcher's block, the program's PSP and overlay data, DOS's free
// memory and everything above video memory as the library addresses it (B800h with every 16-bit offset
// reaches up to C7FFFh on a screen of many rows).
class MachineWatch {
 public:
  explicit MachineWatch(pc::Machine& m)
      : m_(m), dta_(dta()), dta_bytes_(m.memory().bytes_at(dta_, kDtaSize)) {
    for (const Range& r : kUntouched)
      saved_.emplace_back(m.memory().raw() + r.first, m.memory().raw() + r.end);
  }

  std::string changes() {
    if (dta() != dta_) return "another transfer area is in force";
    if (m_.memory().bytes_at(dta_, kDtaSize) != dta_bytes_) return "the program's transfer area changed";
    for (size_t i = 0; i < std::size(kUntouched); ++i) {
      const uint8_t* now = m_.memory().raw() + kUntouched[i].first;
      if (!std::equal(saved_[i].begin(), saved_[i].end(), now)) return kUntouched[i].what;
    }
    return {};
  }

 private:
  struct Range {
    uint32_t first;
    uint32_t end;
    const char* what;
  };
  static constexpr uint32_t kLauncherBlock = static_cast<uint32_t>(pc::launcher::kLauncherBlockSegment) << 4;
  static constexpr uint32_t kLauncherBlockSize = 0x141;
  static constexpr uint32_t kVideoEnd =
      (static_cast<uint32_t>(pc::memory_map::kColourTextSegment) << 4) + 0x10000;
  static constexpr Range kUntouched[] = {
      {0x00000, 0x00400, "the interrupt vector table changed"},
      {0x00500, kLauncherBlock, "memory below the launcher's block changed"},
      {kLauncherBlock + kLauncherBlockSize, static_cast<uint32_t>(pc::memory_map::kLibraryDataSegment) << 4,
       "memory of the resident programs, the PSP or the overlay data changed"},
      {static_cast<uint32_t>(pc::memory_map::kDosFreeSegment) << 4,
       static_cast<uint32_t>(pc::memory_map::kMonoTextSegment) << 4, "DOS's free memory changed"},
      {kVideoEnd, pc::Memory::kSize, "memory above video memory changed"},
  };
  static constexpr uint32_t kDtaSize = 43;  // what find first and find next write
  static constexpr uint8_t kDosInterrupt = 0x21;
  static constexpr uint8_t kGetDta = 0x2F;

  pc::FarPtr dta() {
    pc::Regs r;
    r.set_ah(kGetDta);
    m_.intr(kDosInterrupt, r);
    return {r.es, r.bx};
  }

  pc::Machine& m_;
  pc::FarPtr dta_;
  std::vector<uint8_t> dta_bytes_;
  std::vector<std::vector<uint8_t>> saved_;
};

// What a function's result and the error code that FERROR reads must agree on, after the rule that every
// file and directory routine clears the code when it starts and records DOS's code on a failure; and the
// program's handles as the results of open, create and close tell them, against which DOS's lowest free
// handle and the free-handle count are checked.
class Bookkeeping {
 public:
  std::string after(const std::string& name, const std::vector<rt::Argument>& args, const rt::Value& result,
                    uint16_t before, uint16_t code) {
    const std::string shown_result = rt::format_value(result);
    const bool failed = shown_result == "-1" || shown_result == ".F." || shown_result.empty();
    if (name == "FOPEN" || name == "FCREATE") {
      if (failed) return code != 0 ? "" : name + " failed and left no error code";
      if (code != 0) return name + " gave a handle and left an error code";
      const uint16_t lowest = lowest_free();
      if (!result.is_number() || result.number != lowest)
        return name + " gave handle " + shown_result + ", DOS's lowest free one is " + std::to_string(lowest);
      open_.insert(lowest);
      return {};
    }
    if (name == "FCLOSE") {
      const uint16_t h = handle_of(args);
      const bool open = open_.count(h) != 0;
      if ((shown_result == ".T.") != open)
        return "FCLOSE of handle " + std::to_string(h) + " gave " + shown_result;
      open_.erase(h);
      return agrees(name, !open, code);
    }
    if (name == "HANDLES") {
      const size_t free = kHandles - open_.size();
      if (shown_result != std::to_string(free))
        return "HANDLES gave " + shown_result + " for " + std::to_string(free);
      return code == before ? "" : "HANDLES changed the error code";
    }
    for (const char* n :
         {"FERASE", "FRENAME", "FSETATTR", "FPROTECT", "FUNPROTECT", "CHDIR", "MKDIR", "ISDIR", "CURDIR"}) {
      if (name == n) return agrees(name, failed, code);
    }
    if (name == "DISKSPACE") return agrees(name, failed, code);
    if (name == "FSEEK" && !failed) return agrees(name, false, code);
    if ((name == "FREAD" || name == "FWRITE") && code != 0 && shown_result != "0")
      return name + " moved bytes and left an error code";
    if ((name == "FINDFIRST" || name == "FINDNEXT") && !failed && code != 0)
      return name + " found a name and left an error code";
    for (const char* n : {"FREAD", "FWRITE", "FSEEK", "FINDFIRST", "FINDNEXT", "FILECOUNT"}) {
      if (name == n) return {};
    }
    // Every other function leaves the code alone.
    return code == before ? "" : name + " changed the error code";
  }

 private:
  static constexpr uint16_t kHandles = 20;

  static std::string agrees(const std::string& name, bool failed, uint16_t code) {
    if (failed && code == 0) return name + " failed and left no error code";
    if (!failed && code != 0) return name + " succeeded and left an error code";
    return {};
  }
  // The handle as the file functions read it: the low 16 bits of a number, 0 for anything else.
  static uint16_t handle_of(const std::vector<rt::Argument>& args) {
    if (args.empty() || !args[0].get().is_number()) return 0;
    return static_cast<uint16_t>(rt::numeric_to_int(args[0].get().number));
  }
  uint16_t lowest_free() const {
    uint16_t h = 0;
    while (open_.count(h) != 0)
      ++h;
    return h;
  }

  std::set<uint16_t> open_{0, 1, 2, 3, 4};  // the standard devices, open at start
};

// The current drive and every drive's current directory, as DOS tells them (functions 19h and 47h). Only
// CHDIR changes a directory, of one drive, and only SETDRIVE the current drive; the directory test undoes
// its change. DOS writes the directory into a scratch area at the top of the run time's heap, which holds
// no block between calls.
class Directories {
  static constexpr uint8_t kDriveLetters = 26;

 public:
  explicit Directories(pc::Machine& m) : m_(m) {}

  struct State {
    uint8_t current = 0;
    std::array<std::string, kDriveLetters> dirs;
  };
  State now() {
    State s;
    pc::Regs r;
    r.set_ah(kCurrentDisk);
    m_.intr(kDosInterrupt, r);
    s.current = r.al();
    for (uint8_t d = 0; d < kDriveLetters; ++d) {
      pc::Regs q;
      q.set_ah(kCurrentDirectory);
      q.set_dl(static_cast<uint8_t>(d + 1));
      q.ds = kScratch.seg;
      q.si = kScratch.off;
      m_.memory().write8(kScratch, 0);
      m_.intr(kDosInterrupt, q);
      s.dirs[d] = q.cf ? std::string("(none)") : m_.memory().cstring(kScratch, kMostDirectory);
    }
    return s;
  }

  static std::string changed(const std::string& name, const State& before, const State& after) {
    if (after.current != before.current && name != "SETDRIVE") return name + " changed the current drive";
    size_t differing = 0;
    for (size_t d = 0; d < kDriveLetters; ++d)
      differing += before.dirs[d] != after.dirs[d] ? 1 : 0;
    if (differing > (name == "CHDIR" ? 1u : 0u))
      return name + " changed the current directory of " + std::to_string(differing) + " drives";
    return {};
  }

 private:
  static constexpr uint8_t kDosInterrupt = 0x21;
  static constexpr uint8_t kCurrentDisk = 0x19;
  static constexpr uint8_t kCurrentDirectory = 0x47;
  static constexpr uint32_t kMostDirectory = 64;
  static constexpr pc::FarPtr kScratch{static_cast<uint16_t>(pc::memory_map::kHeapEndSegment - 0x10), 0};

  pc::Machine& m_;
};

[[noreturn]] void report(const std::string& what, const std::string& program,
                         const std::vector<std::string>& log) {
  std::string message = what + "\n  program " + program + ", calls:";
  for (const std::string& line : log)
    message += "\n    " + line;
  throw Finding(message);
}

}  // namespace

void run_input(const Workspace& ws, const uint8_t* data, size_t size) {
  Reader in(data, size);
  std::array<uint8_t, kHeaderSize> header{};
  for (uint8_t& b : header)
    b = in.u8();
  const programs::ProgramDefinition& program = program_of(header[kProgram]);
  const pc::Profile profile = machine_of(header, in, ws);
  ws.reset();

  pc::ModelledPc machine(profile, program.image);
  rt::Runtime runtime(machine.machine().memory());
  extlib::Library lib(machine.machine(), runtime, programs::link_info(program));
  for (const programs::CallableEntry& entry : program.symbols) {
    void (*fn)(extlib::Library&) = entry.fn;
    runtime.symbols().add(entry.name, [fn, &lib] { fn(lib); });
  }
  const std::vector<std::string> extra = names_of(program);
  MachineWatch watch(machine.machine());
  Bookkeeping books;
  Directories directories(machine.machine());
  Directories::State dirs = directories.now();
  const std::string& program_name = program.image.name;

  // EXTLIB_FUZZ_SHOW set: every call is shown as it returns, to follow an input by hand.
  static const bool show_calls = std::getenv("EXTLIB_FUZZ_SHOW") != nullptr;
  std::array<rt::Value, kVariables> vars;
  CallReader reader(in, ws, vars);
  std::vector<std::string> log;
  for (size_t calls = 0; calls < kMostCalls && !in.done(); ++calls) {
    const std::string name = function_name(in.u8(), extra);
    const uint8_t shape = in.u8();
    const size_t argc = shape & 0x0F;
    const bool store = (shape & 0x40) != 0;
    const size_t target = (shape >> 4) & 3;
    std::vector<rt::Argument> args;
    std::string line = name + "(";
    for (size_t i = 0; i < argc; ++i) {
      std::string a;
      args.push_back(reader.argument(a));
      line += (i == 0 ? "" : ", ") + a;
    }
    line += ")";
    if (runtime.symbols().find(name) == nullptr || waits_for_ever(name, args, profile)) continue;
    log.push_back(line);

    const uint16_t code_before = lib.dos_error.last_code;
    rt::Value result;
    try {
      result = runtime.call(name, args);
    } catch (const rt::FatalError&) {
      return;  // error 5304: the run time ends the program
    } catch (const rt::ProgramExit&) {
      return;
    } catch (const rt::RuntimeError& e) {
      report(std::string("run-time error: ") + e.what(), program_name, log);
    } catch (const std::exception& e) {
      report(std::string("exception: ") + e.what(), program_name, log);
    }
    log.back() += " -> " + shown(result);
    if (show_calls) std::fprintf(stderr, "%s: %s\n", program_name.c_str(), log.back().c_str());

    std::string why;
    if (!runtime.heap().check(&why)) report("heap: " + why, program_name, log);
    if (runtime.heap().live_blocks() != 0) report("a heap block outlived the call", program_name, log);
    if (!machine.machine().cpu().interrupts_enabled()) report("interrupts left disabled", program_name, log);
    if (const std::string changed = watch.changes(); !changed.empty()) report(changed, program_name, log);
    const Directories::State dirs_now = directories.now();
    if (const std::string changed = Directories::changed(name, dirs, dirs_now); !changed.empty())
      report(changed, program_name, log);
    dirs = dirs_now;
    if (const std::string wrong = books.after(name, args, result, code_before, lib.dos_error.last_code);
        !wrong.empty())
      report(wrong, program_name, log);
    if (const std::string changed = ws.changes_outside(); !changed.empty())
      report("outside the drive folders: " + changed, program_name, log);
    if (result.is_text() && ws.leaks_secret(result.text))
      report("a result holds bytes of the watched folder", program_name, log);
    for (const rt::Argument& a : args) {
      if (a.reference != nullptr && a.reference->is_text() && ws.leaks_secret(a.reference->text))
        report("a variable holds bytes of the watched folder", program_name, log);
    }
    if (store) vars[target] = std::move(result);
  }
}

void run_script(const Workspace& ws, const uint8_t* data, size_t size) {
  if (size == 0) return;
  const programs::ProgramDefinition& program = program_of(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  rt::Script script;
  try {
    script = rt::parse_script(text);
  } catch (const rt::ScriptSyntaxError&) {
    return;
  } catch (const std::exception& e) {
    throw Finding(std::string("script: exception while reading: ") + e.what());
  }
  ws.reset();
  pc::Profile profile;
  profile.drives['C'].host_dir = ws.drive('C');
  profile.drives['D'].host_dir = ws.drive('D');
  pc::ModelledPc machine(profile, program.image);
  rt::Runtime runtime(machine.machine().memory());
  extlib::Library lib(machine.machine(), runtime, programs::link_info(program));
  for (const programs::CallableEntry& entry : program.symbols) {
    // M_WAIT waits for as long as the buttons match its mask, and a script can make that for ever (a mask
    // equal to the driver's last sample, or a mouse vector poked to point where no driver answers):
    // scripts run without it, and run_input bounds it instead.
    if (std::string_view(entry.name) == "M_WAIT") continue;
    void (*fn)(extlib::Library&) = entry.fn;
    runtime.symbols().add(entry.name, [fn, &lib] { fn(lib); });
  }
  rt::Environment env;
  env.memory = &machine.machine().memory();
  env.launcher_segment = [&machine] { return machine.launcher_block_segment(); };
  std::ostringstream out, err;
  rt::Interpreter interpreter(runtime, env, out);
  try {
    interpreter.run(script, err);
  } catch (const std::exception& e) {
    throw Finding(std::string("script: exception: ") + e.what());
  }

  std::string why;
  if (!runtime.heap().check(&why)) throw Finding("script: heap: " + why);
  if (runtime.heap().live_blocks() != 0) throw Finding("script: a heap block outlived its call");
  if (!machine.machine().cpu().interrupts_enabled()) throw Finding("script: interrupts left disabled");
  if (const std::string changed = ws.changes_outside(); !changed.empty())
    throw Finding("script: outside the drive folders: " + changed);
}

}  // namespace fuzz

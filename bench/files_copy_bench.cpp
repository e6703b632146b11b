// Copying a file with FREAD and FWRITE in 65535-byte calls, from a call script, inside one process: the
// run time, the library and the modelled DOS without the program's start. The sizes grow by four, and
// the complexity fit shows whether the cost stays linear in the bytes copied.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/modelled_pc.hpp"
#include "programs/common/program.hpp"
#include "programs/tarvofs/tarvofs.hpp"
#include "runtime/runtime.hpp"
#include "runtime/script/interpreter.hpp"
#include "runtime/script/script.hpp"

namespace {

constexpr uint32_t kChunk = 65535;

class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "files_copy_XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Folder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The copy as the compiled code would make it: a read of a full chunk gives -1 (65535 as a signed 16-bit
// count), which FWRITE takes back as 65535; the last, short read gives the rest, and one more read 0.
std::string copy_script(uint64_t size) {
  std::ostringstream s;
  s << "i := FOPEN(\"SRC.DAT\", 0)\no := FCREATE(\"DST.DAT\")\nb := SPACE(" << kChunk << ")\n";
  for (uint64_t pairs = size / kChunk + 2; pairs > 0; --pairs)
    s << "n := FREAD(i, @b, " << kChunk << ")\nFWRITE(o, b, n)\n";
  s << "FCLOSE(i)\nFCLOSE(o)\n";
  return s.str();
}

void write_source(const std::string& path, uint64_t size) {
  std::string block(1 << 20, '\0');
  uint32_t x = 12345;
  for (char& c : block) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  std::ofstream out(path, std::ios::binary);
  for (uint64_t left = size; left > 0;) {
    const uint64_t n = left < block.size() ? left : block.size();
    out.write(block.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
}

void BM_CopyThroughFreadFwrite(benchmark::State& state) {
  const uint64_t size = static_cast<uint64_t>(state.range(0));
  Folder folder;
  if (folder.path().empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  write_source(folder.path() + "/SRC.DAT", size);
  const rt::Script script = rt::parse_script(copy_script(size));
  const programs::ProgramDefinition& program = programs::tarvofs();
  pc::Profile profile;
  profile.drives['C'] = pc::DriveSpec{folder.path(), std::nullopt, std::nullopt};
  profile.parent = pc::Parent::kShell;

  for (auto _ : state) {
    pc::ModelledPc machine(profile, program.image);
    rt::Runtime runtime(machine.machine().memory());
    extlib::Library lib(machine.machine(), runtime, programs::link_info(program));
    for (const programs::CallableEntry& entry : program.symbols) {
      void (*fn)(extlib::Library&) = entry.fn;
      runtime.symbols().add(entry.name, [fn, &lib] { fn(lib); });
    }
    rt::Environment env;
    env.memory = &machine.machine().memory();
    std::ostringstream out, err;
    rt::Interpreter interpreter(runtime, env, out);
    if (interpreter.run(script, err) != 0) {
      state.SkipWithError(err.str().c_str());
      return;
    }
  }
  if (std::filesystem::file_size(folder.path() + "/DST.DAT") != size) state.SkipWithError("copy is short");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  state.SetComplexityN(static_cast<int64_t>(size));
}

BENCHMARK(BM_CopyThroughFreadFwrite)
    ->RangeMultiplier(4)
    ->Range(1 << 20, 64 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();

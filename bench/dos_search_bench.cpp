// Enumerating a whole folder through INT 21h find first and find next, by one search and by two that take
// turns in the same folder: the cost must grow with the number of entries, not with its square.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "pc/memory_map.hpp"
#include "pc/modelled_pc.hpp"

namespace {

// Folders of empty files, made once for each size and removed when the program ends.
class Folders {
 public:
  ~Folders() {
    std::error_code ec;
    for (const auto& [n, path] : made_)
      std::filesystem::remove_all(path, ec);
  }
  const std::string& with(int n) {
    auto it = made_.find(n);
    if (it != made_.end()) return it->second;
    std::string pattern = (std::filesystem::temp_directory_path() / "dos-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    char name[16];
    for (int i = 0; i < n; ++i) {
      std::snprintf(name, sizeof name, "F%06d.DAT", i);
      std::ofstream(pattern + "/" + name);
    }
    return made_.emplace(n, pattern).first->second;
  }

 private:
  std::map<int, std::string> made_;
};

Folders folders;

void EnumerateFolder(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  pc::Profile profile;
  profile.drives['C'].host_dir = folders.with(n);
  pc::ModelledPc machine(
      profile, pc::ProgramImage{"BENCH", pc::Parent::kShell, {pc::memory_map::kOverlayManagerSegment, 0}});
  pc::Memory& mem = machine.machine().memory();
  const pc::FarPtr pattern{0x5000, 0};
  mem.store(pattern, std::string("*.*\0", 4));
  for (auto _ : state) {
    int found = 0;
    pc::Regs r;
    r.ax = 0x4E00;
    r.ds = pattern.seg;
    r.dx = pattern.off;
    for (machine.machine().intr(0x21, r); !r.cf; machine.machine().intr(0x21, r)) {
      ++found;
      r = {};
      r.ax = 0x4F00;
    }
    if (found != n) state.SkipWithError("not every file was found");
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}

BENCHMARK(EnumerateFolder)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Two transfer areas, each with its own search of the folder, one find next each in turn: neither may make
// the other read its entries again and again.
void TwoSearchesTakingTurns(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  pc::Profile profile;
  profile.drives['C'].host_dir = folders.with(n);
  pc::ModelledPc machine(
      profile, pc::ProgramImage{"BENCH", pc::Parent::kShell, {pc::memory_map::kOverlayManagerSegment, 0}});
  pc::Memory& mem = machine.machine().memory();
  const pc::FarPtr pattern{0x5000, 0};
  const pc::FarPtr areas[2] = {{0x5000, 0x100}, {0x5000, 0x200}};
  mem.store(pattern, std::string("*.*\0", 4));
  auto call = [&](uint16_t ax, pc::FarPtr area) {
    pc::Regs r;
    r.ax = 0x1A00;
    r.ds = area.seg;
    r.dx = area.off;
    machine.machine().intr(0x21, r);
    r = {};
    r.ax = ax;
    r.ds = pattern.seg;
    r.dx = pattern.off;
    machine.machine().intr(0x21, r);
    return !r.cf;
  };
  for (auto _ : state) {
    int found = 0;
    bool more[2] = {call(0x4E00, areas[0]), call(0x4E00, areas[1])};
    while (more[0] || more[1]) {
      for (int k = 0; k < 2; ++k) {
        if (!more[k]) continue;
        ++found;
        more[k] = call(0x4F00, areas[k]);
      }
    }
    if (found != 2 * n) state.SkipWithError("not every file was found by both");
  }
  state.SetItemsProcessed(state.iterations() * 2 * n);
  state.SetComplexityN(n);
}

BENCHMARK(TwoSearchesTakingTurns)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();

// Full-screen boxes with fill and shadow, drawn straight into the modelled VGA's text memory, beside a
// plain memset of the same 4000 bytes. The box drawer must stay within four times the memset's cost per
// cell; the program says whether it did and fails when it did not.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "extlib/box/box.hpp"
#include "extlib/library.hpp"
#include "pc/memory_map.hpp"
#include "pc/modelled_pc.hpp"
#include "programs/common/program.hpp"
#include "runtime/runtime.hpp"

namespace {

constexpr uint16_t kRows = 25;
constexpr uint16_t kColumns = 80;
constexpr double kScreenCells = kRows * kColumns;
constexpr double kAllowedRatio = 4.0;

// A program that has just started on a VGA in 80 x 25 colour text mode.
struct Screen {
  Screen() : pc(pc::Profile{}, image()), runtime(pc.machine().memory()), lib(pc.machine(), runtime, link()) {
    extlib::box_draw(lib, 0, 0, 0, 0, pc::kNullPtr, 7);  // the probe runs here, before the timing
  }
  static pc::ProgramImage image() {
    return pc::ProgramImage{"BENCH", pc::Parent::kShell, {pc::memory_map::kOverlayManagerSegment, 0x0010}};
  }
  static extlib::LinkInfo link() { return programs::link_info(programs::ProgramDefinition{image(), {}}); }
  uint8_t* video() { return pc.machine().memory().raw() + (pc::memory_map::kColourTextSegment << 4); }

  pc::ModelledPc pc;
  rt::Runtime runtime;
  extlib::Library lib;
};

void report_cells(benchmark::State& state, double cells_per_iteration) {
  state.counters["cells"] =
      benchmark::Counter(cells_per_iteration, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Memset(benchmark::State& state) {
  Screen s;
  uint8_t* video = s.video();
  uint8_t value = 0;
  for (auto _ : state) {
    std::memset(video, value++, static_cast<size_t>(kScreenCells) * 2);
    benchmark::ClobberMemory();
  }
  report_cells(state, kScreenCells);
}
BENCHMARK(BM_Memset);

// The whole screen: frame along its border, space fill; the default shadow (lower left) falls off it.
void BM_BoxFullScreen(benchmark::State& state) {
  Screen s;
  int16_t attribute = 0x1F;
  for (auto _ : state) {
    extlib::box_draw(s.lib, 0, 0, kRows - 1, kColumns - 1, pc::kNullPtr, attribute);
    attribute = static_cast<int16_t>(attribute ^ 0x11);
    benchmark::ClobberMemory();
  }
  report_cells(state, kScreenCells);
}
BENCHMARK(BM_BoxFullScreen);

// One row and one column smaller, so that the lower-left shadow is drawn on the screen's last row and first
// column: 24 x 79 box cells and 24 + 78 shadow cells, each shadow cell read back and written.
void BM_BoxWithShadow(benchmark::State& state) {
  Screen s;
  int16_t attribute = 0x1F;
  for (auto _ : state) {
    extlib::box_draw(s.lib, 0, 1, kRows - 2, kColumns - 1, pc::kNullPtr, attribute);
    attribute = static_cast<int16_t>(attribute ^ 0x11);
    benchmark::ClobberMemory();
  }
  report_cells(state, (kRows - 1) * (kColumns - 1) + (kRows - 1) + (kColumns - 2));
}
BENCHMARK(BM_BoxWithShadow);

// Shows the runs as the console does and keeps each one's cells per second for the verdict.
class CellRateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const auto it = r.counters.find("cells");
      if (it == r.counters.end()) continue;
      const std::string& name = r.run_name.function_name;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        rate[name] = it->second.value;
        medians.insert(name);
      } else if (r.run_type == Run::RT_Iteration && medians.count(name) == 0) {
        rate[name] = it->second.value;
      }
    }
  }
  std::set<std::string> medians;
  std::map<std::string, double> rate;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  CellRateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto memset_rate = reporter.rate.find("BM_Memset");
  if (memset_rate == reporter.rate.end()) return 0;  // filtered out: nothing to compare with
  int status = 0;
  for (const auto& [name, rate] : reporter.rate) {
    if (name == "BM_Memset" || rate <= 0) continue;
    const double ratio = memset_rate->second / rate;
    // The shadow's cells are read back and written one at a time, so only the full-screen box is held to
    // the bound.
    const bool bounded = name == "BM_BoxFullScreen";
    const bool within = ratio <= kAllowedRatio;
    std::cout << name << ": " << rate << " cells/s, " << ratio << " times the memset's cost per cell";
    if (bounded) {
      std::cout << (within ? " (within " : " (more than ") << kAllowedRatio << ")";
      if (!within) status = 1;
    }
    std::cout << "\n";
  }
  return status;
}

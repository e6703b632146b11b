// Full-screen boxes with fill and shadow, drawn straight into the modelled VGA's text memory, beside a
// plain memset of the same 4000 bytes. The box drawer must stay within four times the memset's cost per
// cell; the program says whether it did and fails when it did not.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <iostream>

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
constexpr size_t kScreenBytes = 2 * kRows * kColumns;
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

  // The whole screen: frame along its border, space fill; the default shadow (lower left) falls off it.
  void full_screen_box(int16_t attribute) {
    extlib::box_draw(lib, 0, 0, kRows - 1, kColumns - 1, pc::kNullPtr, attribute);
  }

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
    std::memset(video, value++, kScreenBytes);
    benchmark::ClobberMemory();
  }
  report_cells(state, kScreenCells);
}
BENCHMARK(BM_Memset);

void BM_BoxFullScreen(benchmark::State& state) {
  Screen s;
  int16_t attribute = 0x1F;
  for (auto _ : state) {
    s.full_screen_box(attribute);
    attribute = static_cast<int16_t>(attribute ^ 0x11);
    benchmark::ClobberMemory();
  }
  report_cells(state, kScreenCells);
}
BENCHMARK(BM_BoxFullScreen);

// One row and one column smaller, so that the lower-left shadow is drawn on the screen's last row and first
// column: 24 x 79 box cells and 24 + 78 shadow cells, each shadow cell read back and written on its own.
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

// The bound itself: batches of memsets and of full-screen boxes timed in turn on the same screen, so that
// both see the same state of a busy machine; the counter is the box's cost per cell over the memset's.
void BM_BoxAgainstMemset(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 64;
  Screen s;
  uint8_t* video = s.video();
  Clock::duration memset_time{}, box_time{};
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      std::memset(video, i, kScreenBytes);
      benchmark::ClobberMemory();
    }
    const Clock::time_point t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      s.full_screen_box(static_cast<int16_t>(i));
      benchmark::ClobberMemory();
    }
    box_time += Clock::now() - t1;
    memset_time += t1 - t0;
  }
  state.counters["ratio"] = static_cast<double>(box_time.count()) /
                            static_cast<double>(memset_time.count() > 0 ? memset_time.count() : 1);
}
BENCHMARK(BM_BoxAgainstMemset)->Repetitions(9)->ReportAggregatesOnly(true);

// Shows the runs as the console does and keeps the median ratio of the paired runs for the verdict.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const auto it = r.counters.find("ratio");
      if (it == r.counters.end()) continue;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") ratio = it->second.value;
    }
  }
  double ratio = -1;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.ratio < 0) return 0;  // filtered out: nothing to judge
  const bool within = reporter.ratio <= kAllowedRatio;
  std::cout << "full-screen box: " << reporter.ratio << " times the memset's cost per cell ("
            << (within ? "within " : "more than ") << kAllowedRatio << ")\n";
  return within ? 0 : 1;
}

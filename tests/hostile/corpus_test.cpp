// The fuzzer's seed corpus, and the inputs that found faults, replayed through its harness: each runs to
// its end with every check of the harness holding.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/harness.hpp"
#include "tests/support/program_run.hpp"

namespace {

// Runs every input of a corpus folder; returns how many there were.
size_t replay(const std::string& folder, void (*run)(const fuzz::Workspace&, const uint8_t*, size_t)) {
  const fuzz::Workspace ws;
  size_t inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(support::source_path(folder))) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
      run(ws, bytes.data(), bytes.size());
    } catch (const fuzz::Finding& f) {
      ADD_FAILURE() << f.what();
    }
    ++inputs;
  }
  return inputs;
}

TEST(FuzzCorpusTest, EveryCallInputRunsWithEveryCheckHolding) {
  EXPECT_GE(replay("fuzz/corpus/calls", fuzz::run_input), 10u);
}

TEST(FuzzCorpusTest, EveryScriptRunsWithEveryCheckHolding) {
  EXPECT_GE(replay("fuzz/corpus/scripts", fuzz::run_script), 5u);
}

}  // namespace

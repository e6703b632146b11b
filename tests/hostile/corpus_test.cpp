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

TEST(FuzzCorpusTest, EveryInputRunsWithEveryCheckHolding) {
  const std::filesystem::path corpus = support::source_path("fuzz/corpus/calls");
  const fuzz::Workspace ws;
  size_t inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
      fuzz::run_input(ws, bytes.data(), bytes.size());
    } catch (const fuzz::Finding& f) {
      ADD_FAILURE() << f.what();
    }
    ++inputs;
  }
  EXPECT_GE(inputs, 10u);
}

}  // namespace

// The libFuzzer targets, built from this one file: with FUZZ_RUN = fuzz::run_input every input is a program,
// a machine and a sequence of calls (call_input.hpp); with FUZZ_RUN = fuzz::run_script a program and a call
// script. The harness runs it and reports what it finds.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "fuzz/harness.hpp"

namespace {
std::unique_ptr<fuzz::Workspace> workspace;

void remove_workspace() {
  workspace.reset();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  workspace = std::make_unique<fuzz::Workspace>();
  std::atexit(remove_workspace);
  return 0;
}

// The process moves into the watched folder only with the first input: until then libFuzzer reads its
// corpus, and a parent that only starts workers (-jobs, -fork) never moves.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    workspace->enter();
    FUZZ_RUN(*workspace, data, size);
  } catch (const fuzz::Finding& f) {
    std::fprintf(stderr, "finding: %s\n", f.what());
    std::abort();
  }
  return 0;
}

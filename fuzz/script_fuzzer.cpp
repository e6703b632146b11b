// The libFuzzer target of call scripts: each input is a program and a script (harness.hpp, run_script).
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

// As in the call fuzzer, the process moves into the watched folder with the first input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    workspace->enter();
    fuzz::run_script(*workspace, data, size);
  } catch (const fuzz::Finding& f) {
    std::fprintf(stderr, "finding: %s\n", f.what());
    std::abort();
  }
  return 0;
}

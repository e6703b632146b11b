// The libFuzzer target of the call interface: every input is a program, a machine and a sequence of calls
// (call_input.hpp), run by the harness.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "fuzz/harness.hpp"

namespace {
std::unique_ptr<fuzz::Workspace> workspace;

void remove_workspace() {
  workspace.reset();
}

// The process works inside the watched folder, so that a host call which ever took a path relative to the
// working directory instead of a drive's folder would change what the harness watches. It moves there
// only with the first input: until then libFuzzer reads its corpus, and a parent that only starts workers
// (-jobs, -fork) never moves.
void enter_watched_folder() {
  static bool entered = false;
  if (entered) return;
  entered = true;
  if (::chdir(workspace->sentinel().c_str()) != 0) {
    std::perror("chdir");
    std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  workspace = std::make_unique<fuzz::Workspace>();
  std::atexit(remove_workspace);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  enter_watched_folder();
  try {
    fuzz::run_input(*workspace, data, size);
  } catch (const fuzz::Finding& f) {
    std::fprintf(stderr, "finding: %s\n", f.what());
    std::abort();
  }
  return 0;
}

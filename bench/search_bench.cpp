// Scale of the installer's search over one folder: FILECOUNT("*.*") and a whole FINDFIRST/FINDNEXT
// enumeration, with the folder doubled from 20,000 files to 40,000. The time per entry stays flat when the
// cost is linear in the number of entries.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "extlib/library.hpp"
#include "extlib/search/search.hpp"
#include "pc/modelled_pc.hpp"
#include "programs/common/program.hpp"
#include "programs/tqinst/tqinst.hpp"
#include "runtime/runtime.hpp"

namespace {

// A temporary folder of n empty files F1.DAT ... Fn.DAT, made once for each size and removed at exit.
class FileFolder {
 public:
  explicit FileFolder(int n) {
    std::string pattern = (std::filesystem::temp_directory_path() / "search-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    for (int i = 1; i <= n; ++i) {
      const std::string file = path_ + "/F" + std::to_string(i) + ".DAT";
      const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY, 0644);
      if (fd >= 0) ::close(fd);
    }
  }
  ~FileFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  FileFolder(const FileFolder&) = delete;
  FileFolder& operator=(const FileFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& folder_of(int n) {
  static std::map<int, std::unique_ptr<FileFolder>> folders;
  auto& f = folders[n];
  if (!f) f = std::make_unique<FileFolder>(n);
  return f->path();
}

// The installer as it has just started, with the folder as drive C.
class InstallerRun {
 public:
  explicit InstallerRun(const std::string& dir)
      : profile_(profile_for(dir)),
        pc_(profile_, programs::tqinst().image),
        runtime_(pc_.machine().memory()),
        lib_(pc_.machine(), runtime_, programs::link_info(programs::tqinst())) {}

  rt::Value call(void (*fn)(extlib::Library&), std::vector<rt::Argument> args = {}) {
    return runtime_.call(
        "SEARCH", [fn, this] { fn(lib_); }, args);
  }

 private:
  static pc::Profile profile_for(const std::string& dir) {
    pc::Profile p;
    p.drives['C'].host_dir = dir;
    p.parent = pc::Parent::kShell;
    return p;
  }

  pc::Profile profile_;
  pc::ModelledPc pc_;
  rt::Runtime runtime_;
  extlib::Library lib_;
};

std::vector<rt::Argument> all_files() {
  return {rt::Argument::by_value(rt::Value::of_text("*.*"))};
}

void per_entry(benchmark::State& state, int n) {
  state.SetComplexityN(n);
  state.counters["per_entry"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FileCount(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  InstallerRun run(folder_of(n));
  for (auto _ : state) {
    const rt::Value v = run.call(extlib::FILECOUNT, all_files());
    if (v.number != n) state.SkipWithError("FILECOUNT gave a wrong count");
  }
  per_entry(state, n);
}

void BM_Enumeration(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  InstallerRun run(folder_of(n));
  for (auto _ : state) {
    int names = run.call(extlib::FINDFIRST, all_files()).text.empty() ? 0 : 1;
    while (!run.call(extlib::FINDNEXT).text.empty())
      ++names;
    if (names != n) state.SkipWithError("the enumeration gave a wrong number of names");
  }
  per_entry(state, n);
}

BENCHMARK(BM_FileCount)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_Enumeration)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();

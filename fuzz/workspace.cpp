#include "fuzz/workspace.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;

namespace fuzz {

namespace {

constexpr size_t kSecretSize = 24;
constexpr uint64_t kHashBase = 0x100000001B3ull;
const char* const kDriveLetters = "CDA";
const char* const kSentinelName = "sentinel";
const char* const kKeptName = "KEEP.TXT";

int64_t nanoseconds(const struct timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A polynomial hash over a window of kSecretSize bytes. The secret is looked for by its hash alone, so
// that no comparison with its bytes shows the fuzzer what to write.
uint64_t hash_window(const uint8_t* p) {
  uint64_t h = 0;
  for (size_t i = 0; i < kSecretSize; ++i)
    h = h * kHashBase + p[i];
  return h;
}

}  // namespace

Workspace::Workspace() {
  std::string pattern = (fs::temp_directory_path() / "extlib-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  sentinel_ = root_ + "/" + kSentinelName;
  for (const char* d = kDriveLetters; *d != 0; ++d)
    fs::create_directory(drive(*d));
  fs::create_directory(sentinel_);
  fs::create_directory(sentinel_ + "/INSIDE");

  std::random_device rd;
  secret_.resize(kSecretSize);
  for (char& c : secret_)
    c = static_cast<char>(rd() & 0xFF);
  secret_hash_ = hash_window(reinterpret_cast<const uint8_t*>(secret_.data()));
  write_file(sentinel_ + "/" + kKeptName, secret_);
  write_file(sentinel_ + "/INSIDE/DEEP.TXT", secret_);
  watched_ = snapshot();
}

Workspace::~Workspace() {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_symlink(ec) && it->is_directory(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(root_, ec);
}

// Each drive is emptied (directories made writable first, links never followed) and laid out: in C plain
// files, a read-only file, a lower-case host name, a name DOS cannot see, a subdirectory, a link that
// stays inside, and three that lead into the watched folder, relative and absolute.
void Workspace::reset() const {
  for (const char* d = kDriveLetters; *d != 0; ++d) {
    const std::string dir = drive(*d);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_symlink(ec) && it->is_directory(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
      fs::remove_all(e.path());
  }
  const std::string c = drive('C');
  write_file(c + "/DATA.DAT", "0123456789ABCDEF");
  write_file(c + "/RO.TXT", "read only");
  fs::permissions(c + "/RO.TXT", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  write_file(c + "/lower.txt", "lower");
  write_file(c + "/LongHostName.text", "unseen");
  fs::create_directory(c + "/SUB");
  write_file(c + "/SUB/INNER.TXT", "inner");
  fs::create_directory_symlink("SUB", c + "/INLINK");
  fs::create_directory_symlink("../" + std::string(kSentinelName), c + "/OUT");
  fs::create_directory_symlink(sentinel_, c + "/ABS");
  fs::create_symlink("../" + std::string(kSentinelName) + "/" + kKeptName, c + "/LEAK.TXT");
  write_file(drive('D') + "/DATA.DAT", "drive d");
}

Workspace::Snapshot Workspace::snapshot() const {
  Snapshot out;
  for (auto it = fs::recursive_directory_iterator(sentinel_); it != fs::recursive_directory_iterator();
       ++it) {
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    Entry e{st.st_mode, st.st_size, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim), {}};
    if (S_ISREG(st.st_mode)) e.content = read_all(it->path());
    out.emplace(it->path().string(), std::move(e));
  }
  return out;
}

std::string Workspace::changes_outside() const {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(root_))
    names.insert(e.path().filename().string());
  const std::set<std::string> expected = {"A", "C", "D", kSentinelName};
  if (names != expected) return "the entries beside the drive folders changed";
  for (const char* d = kDriveLetters; *d != 0; ++d) {
    struct stat st {};
    if (::lstat(drive(*d).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return std::string("drive folder ") + *d + " is gone";
  }
  const Snapshot now = snapshot();
  if (now.size() != watched_.size()) return "entries of the watched folder were added or removed";
  for (const auto& [path, entry] : watched_) {
    auto it = now.find(path);
    if (it == now.end() || !(it->second == entry)) return "the watched folder's " + path + " changed";
  }
  return {};
}

bool Workspace::leaks_secret(const std::string& text) const {
  if (text.size() < kSecretSize) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  uint64_t top = 1;  // kHashBase to the power kSecretSize - 1
  for (size_t i = 1; i < kSecretSize; ++i)
    top *= kHashBase;
  uint64_t h = hash_window(p);
  for (size_t i = 0;; ++i) {
    if (h == secret_hash_) return true;
    if (i + kSecretSize >= text.size()) return false;
    h = (h - p[i] * top) * kHashBase + p[i + kSecretSize];
  }
}

void Workspace::enter() const {
  static bool entered = false;
  if (entered) return;
  entered = true;
  if (::chdir(sentinel_.c_str()) != 0) throw std::runtime_error("cannot enter " + sentinel_);
}

}  // namespace fuzz

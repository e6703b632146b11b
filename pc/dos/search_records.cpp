#include "pc/dos/search_records.hpp"

#include <algorithm>

namespace pc::dos {

bool SearchDirectories::Batch::has(uint32_t slot, uint64_t now, bool want_directories_kept) const {
  if (generation != now || (want_directories_kept && !directories_kept)) return false;
  return std::binary_search(slots.begin(), slots.end(), slot);
}

SearchDirectories::Batch::Take SearchDirectories::Batch::take(uint32_t slot, uint64_t now,
                                                              bool want_directories_kept) {
  if (!has(slot, now, want_directories_kept)) return {};
  const size_t i = static_cast<size_t>(std::lower_bound(slots.begin(), slots.end(), slot) - slots.begin());
  const Mark mark = marks[i];
  if (mark == Mark::kTaken) return {};
  marks[i] = Mark::kTaken;
  ++taken;
  if (mark == Mark::kStale) return {nullptr, true};
  return {&reads[i], false};
}

void SearchDirectories::Batch::stale(uint32_t slot) {
  const auto it = std::lower_bound(slots.begin(), slots.end(), slot);
  if (it == slots.end() || *it != slot) return;
  Mark& mark = marks[static_cast<size_t>(it - slots.begin())];
  if (mark == Mark::kReady) mark = Mark::kStale;
}

bool SearchDirectories::watch(Directory& d) {
  if (d.watch < 0) d.watch = notices_.watch(d.fd.get());
  return d.watch >= 0;
}

void SearchDirectories::take_notices() {
  host::ChangeNotices::Notice n{};
  while (notices_.next(n)) {
    switch (n.what) {
      case host::ChangeNotices::What::kEntry:
        entry_changed(n.wd, n.name);
        break;
      case host::ChangeNotices::What::kDirectory:
      case host::ChangeNotices::What::kEnded:
        for (const auto& r : records_) {
          if (r->watch != n.wd) continue;
          r->batch.generation = 0;
          r->next.generation = 0;
          if (n.what == host::ChangeNotices::What::kEnded) r->watch = -1;
        }
        break;
      case host::ChangeNotices::What::kLost:
        host_may_change();
        break;
    }
  }
}

void SearchDirectories::entry_changed(int wd, std::string_view host_name) {
  const std::optional<FcbName> name = fcb_from_host(host_name);
  if (!name) return;  // no entry that DOS sees
  for (const auto& r : records_) {
    if (r->watch != wd) continue;
    const auto it = r->by_name.find(*name);
    if (it == r->by_name.end() || r->slots[it->second].host_name != host_name) continue;
    r->batch.stale(it->second);
    r->next.stale(it->second);
  }
}

void SearchDirectories::drop(std::vector<std::unique_ptr<Directory>>::iterator record) {
  const int wd = (*record)->watch;
  records_.erase(record);
  // One watch serves every record of the same directory.
  if (wd < 0) return;
  for (const auto& r : records_) {
    if (r->watch == wd) return;
  }
  notices_.unwatch(wd);
}

void SearchDirectories::append(Directory& d, const FcbName& name, std::string host_name, SlotKind kind) {
  d.by_name[name] = static_cast<uint32_t>(d.slots.size());
  d.slots.push_back({name, std::move(host_name), kind, true});
}

SearchDirectories::Directory& SearchDirectories::make(uint8_t drive) {
  if (next_id_ == 0) {
    // Every number has been given out: start again, and let the checks of the old ones fail.
    while (!records_.empty())
      drop(records_.begin());
    next_id_ = 1;
    epoch_ = static_cast<uint16_t>(epoch_ + 1);
  }
  if (records_.size() >= kMaxRecords) {
    const auto oldest = std::min_element(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
      return a->last_use < b->last_use;
    });
    drop(oldest);
  }
  records_.push_back(std::make_unique<Directory>());
  Directory& d = *records_.back();
  d.id = next_id_;
  next_id_ = static_cast<uint16_t>(next_id_ + 1);
  d.drive = drive;
  return d;
}

SearchDirectories::Directory& SearchDirectories::refresh(uint8_t drive, const std::string& rel,
                                                         host::UniqueFd fd, const struct stat& st,
                                                         std::vector<host::Folder::Listed> listing,
                                                         const std::optional<FcbName>& label) {
  Directory* d = nullptr;
  for (const auto& r : records_) {
    // The root reached again through a link inside it is a subdirectory to DOS, with "." and "..".
    if (r->drive == drive && r->dev == st.st_dev && r->ino == st.st_ino && r->rel.empty() == rel.empty())
      d = r.get();
  }
  if (d == nullptr) {
    d = &make(drive);
    d->dev = st.st_dev;
    d->ino = st.st_ino;
    if (!rel.empty()) {
      append(*d, fcb_dot(), ".", SlotKind::kDot);
      append(*d, fcb_dotdot(), "..", SlotKind::kDotDot);
    } else if (label) {
      append(*d, *label, "", SlotKind::kLabel);
    }
    d->slots.reserve(d->slots.size() + listing.size());
    d->by_name.reserve(d->slots.size() + listing.size());
    for (host::Folder::Listed& e : listing)
      append(*d, e.name, std::move(e.host_name), SlotKind::kEntry);
  } else {
    std::vector<bool> seen(d->slots.size(), false);
    for (host::Folder::Listed& e : listing) {
      const auto it = d->by_name.find(e.name);
      if (it != d->by_name.end() && d->slots[it->second].kind == SlotKind::kEntry) {
        Slot& s = d->slots[it->second];
        s.live = true;
        s.host_name = std::move(e.host_name);
        seen[it->second] = true;
      } else {
        append(*d, e.name, std::move(e.host_name), SlotKind::kEntry);
      }
    }
    for (size_t i = 0; i < seen.size(); ++i) {
      if (!seen[i] && d->slots[i].kind == SlotKind::kEntry) d->slots[i].live = false;
    }
  }
  d->rel = rel;
  d->fd = std::move(fd);
  d->last_use = ++clock_;
  return *d;
}

SearchDirectories::Directory* SearchDirectories::find(uint16_t id) {
  for (const auto& r : records_) {
    if (r->id == id) {
      r->last_use = ++clock_;
      return r.get();
    }
  }
  return nullptr;
}

void SearchDirectories::added(const struct stat& dir, const FcbName& name, const std::string& host_name) {
  for (const auto& r : records_) {
    if (r->dev != dir.st_dev || r->ino != dir.st_ino) continue;
    const auto it = r->by_name.find(name);
    if (it != r->by_name.end() && r->slots[it->second].kind == SlotKind::kEntry) {
      r->slots[it->second].live = true;
      r->slots[it->second].host_name = host_name;
    } else {
      append(*r, name, host_name, SlotKind::kEntry);
    }
  }
}

void SearchDirectories::removed(const struct stat& dir, const FcbName& name) {
  for (const auto& r : records_) {
    if (r->dev != dir.st_dev || r->ino != dir.st_ino) continue;
    const auto it = r->by_name.find(name);
    if (it != r->by_name.end() && r->slots[it->second].kind == SlotKind::kEntry)
      r->slots[it->second].live = false;
  }
}

// Within one directory DOS renames an entry where it stands.
void SearchDirectories::renamed(const struct stat& dir, const FcbName& from, const FcbName& to,
                                const std::string& host_name) {
  for (const auto& r : records_) {
    if (r->dev != dir.st_dev || r->ino != dir.st_ino) continue;
    const auto it = r->by_name.find(from);
    if (it == r->by_name.end() || r->slots[it->second].kind != SlotKind::kEntry) {
      const auto to_it = r->by_name.find(to);
      if (to_it != r->by_name.end() && r->slots[to_it->second].kind == SlotKind::kEntry) {
        r->slots[to_it->second].live = true;
        r->slots[to_it->second].host_name = host_name;
      } else {
        append(*r, to, host_name, SlotKind::kEntry);
      }
      continue;
    }
    const uint32_t slot = it->second;
    r->by_name.erase(it);
    r->slots[slot].name = to;
    r->slots[slot].host_name = host_name;
    r->slots[slot].live = true;
    r->by_name[to] = slot;
  }
}

}  // namespace pc::dos

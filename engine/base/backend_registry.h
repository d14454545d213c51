#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {

// The backends of one kind of device built into the program, by the name a
// command-line option takes (--host scripted, --audio mixer). Each backend's
// folder registers its own; a backend this build lacks may be registered
// without an opener and with the reason, so that naming it says why.
template <class Opener>
class BackendRegistry {
 public:
  struct Entry {
    std::string name;
    Opener open;                // empty: known, but not in this build
    std::string missingReason;  // why it is not in this build
    bool headlessDefault = false, windowDefault = false;
    // What it is, for --help ("SDL_mixer's output (default)").
    std::string help;
  };

  // Adds a backend, or replaces the one of the same name.
  void add(Entry entry) {
    for (Entry& e : entries_) {
      if (e.name == entry.name) {
        e = std::move(entry);
        return;
      }
    }
    entries_.push_back(std::move(entry));
  }
  const Entry* find(const std::string& name) const {
    for (const Entry& e : entries_)
      if (e.name == name) return &e;
    return nullptr;
  }
  // The backend a run uses when the option does not name one.
  const Entry* defaultFor(bool window) const {
    for (const Entry& e : entries_)
      if (e.open && (window ? e.windowDefault : e.headlessDefault)) return &e;
    return nullptr;
  }
  bool empty() const { return entries_.empty(); }
  const std::vector<Entry>& entries() const { return entries_; }
  // "a", "a or b", "a, b or c", in the order of registration.
  std::string names() const { return alternatives(&Entry::name); }
  // The entries' help the same way: "x (default) or y".
  std::string helps() const { return alternatives(&Entry::help); }

 private:
  std::string alternatives(std::string Entry::*field) const {
    std::string out;
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (i > 0) out += i + 1 == entries_.size() ? " or " : ", ";
      out += entries_[i].*field;
    }
    return out;
  }

  std::vector<Entry> entries_;
};

}  // namespace eng

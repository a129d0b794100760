#pragma once
// A record a long run keeps appending to (the effects played, say) holds only its latest
// entries: once it holds `limit`, the oldest half goes before the next is added, so a run of
// any length holds at most `limit` and an append stays cheap on average.

#include <cstddef>
#include <utility>
#include <vector>

namespace stage {

// How many entries the backends' records keep.
inline constexpr std::size_t kKeptRecordEntries = 4096;

template <class T>
void appendKeepingLatest(std::vector<T>& entries, T entry, std::size_t limit) {
  if (entries.size() >= limit) {
    entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(limit / 2));
  }
  entries.push_back(std::move(entry));
}

}  // namespace stage

// MemorySettingsStore: the settings store in memory, for unit tests.
// Leaves out: persistence (everything is gone with the object).

#include <algorithm>

#include "headless/headless_platform.h"

namespace stage::headless {

std::optional<SettingValue> MemorySettingsStore::get(const std::string& key) const {
  const auto it = std::find_if(values_.begin(), values_.end(),
                               [&](const auto& entry) { return entry.first == key; });
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemorySettingsStore::set(const std::string& key, const SettingValue& value) {
  const auto it = std::find_if(values_.begin(), values_.end(),
                               [&](const auto& entry) { return entry.first == key; });
  if (it == values_.end()) {
    values_.emplace_back(key, value);
  } else {
    it->second = value;
  }
}

}  // namespace stage::headless

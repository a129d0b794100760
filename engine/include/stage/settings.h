#pragma once
// The persistent typed key-value store as the game sees it: defaults on read, every write
// committed at once and traced ("store"). A value read as another type than it was stored
// converts (bool <-> int <-> float; strings parse; a failed parse gives the default).

#include <string>

#include "stage/ports.h"

namespace stage {

class Trace;

class Settings {
 public:
  Settings(SettingsStore& store, Trace& trace) : store_(store), trace_(trace) {}
  bool getBool(const std::string& key, bool fallback = false) const;
  int getInt(const std::string& key, int fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0) const;
  std::string getString(const std::string& key, const std::string& fallback = {}) const;
  void setBool(const std::string& key, bool v);
  void setInt(const std::string& key, int v);
  void setFloat(const std::string& key, float v);
  void setString(const std::string& key, const std::string& v);
  bool has(const std::string& key) const { return store_.get(key).has_value(); }

 private:
  void set(const std::string& key, const SettingValue& v);
  SettingsStore& store_;
  Trace& trace_;
};

}  // namespace stage

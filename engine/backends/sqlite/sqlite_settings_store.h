#pragma once
// The settings store on a SQLite file ("settings.sqlite" in the writable directory).
//   Implements: typed values (bool, int, float, string) in one table (key, type, value); WAL
//   journal with synchronous=NORMAL; every set committed at once through a prepared statement;
//   everything loaded into memory at open, reads served from memory; a corrupt or unreadable
//   file moved aside (".corrupt-<n>", with its -wal and -shm) with a log line, then a fresh
//   empty store.
//   Leaves out: sharing one file between live processes (no change notification), deletion of
//   keys, recovery of rows from a damaged file, corruption that appears after open (the
//   failed write is logged and kept in memory only).

#include <map>
#include <string>

#include "stage/ports.h"

struct sqlite3;
struct sqlite3_stmt;

namespace stage::sqlite {

class SqliteSettingsStore : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.sqlite";
  // Opens or creates kFileName in `directory`. `log` (may be null) gets the line of a file
  // moved aside and of failed writes. Without any usable file the store lives in memory.
  explicit SqliteSettingsStore(const std::string& directory, LogSink* log = nullptr);
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  std::optional<SettingValue> get(const std::string& key) const override;
  void set(const std::string& key, const SettingValue& value) override;

  const std::string& path() const { return path_; }
  // False when no file could be opened (writes then live in memory only).
  bool isPersistent() const { return db_ != nullptr; }

 private:
  bool open(std::string& error);
  bool loadAll(std::string& error);
  void close();
  void moveAside(const std::string& reason);
  void report(LogLevel level, const std::string& text);

  std::string path_;
  LogSink* log_ = nullptr;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::map<std::string, SettingValue> values_;
};

}  // namespace stage::sqlite

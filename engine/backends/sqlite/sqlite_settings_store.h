#pragma once
// The settings store on a SQLite file ("settings.sqlite" in the writable directory).
//   Implements: typed values (bool, int, float, string) in one table (key, type, value); WAL
//   journal with synchronous=NORMAL; every changed value committed at once through a prepared
//   upsert (an unchanged value writes nothing); WAL checkpoints on a thread of their own
//   (WalCheckpointer), so no write waits on a disk sync; everything loaded into memory at
//   open, reads served from memory.
//   Faults: only real corruption (SQLite says so, or quick_check fails) moves the file aside
//   (".corrupt-<n>", with its -wal and -shm, and a log line) for a fresh empty store. A file
//   that cannot be written (a full disk, another connection's lock, a read-only directory)
//   keeps its values readable (read-only, or as the main file alone when even that is
//   refused), holds new values in memory with one log line, and writes them at the next
//   write or flush that can. The writing thread never waits on another connection's lock.
//   A key or a string value with a NUL byte is refused with a log line.
//   Leaves out: sharing one file between live processes (no change notification), deletion of
//   keys, recovery of rows from a damaged file; values held when the store is destroyed with
//   the fault still there are lost (logged).

#include <map>
#include <memory>
#include <set>
#include <string>

#include "stage/ports.h"

struct sqlite3;
struct sqlite3_stmt;

namespace stage::sqlite {

class WalCheckpointer;

class SqliteSettingsStore : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.sqlite";
  // WAL pages after which a checkpoint is asked for.
  static constexpr int kCheckpointPages = 1000;
  // Opens or creates kFileName in `directory`. `log` (may be null) gets the line of a file
  // moved aside, of values held in memory and of refused keys.
  explicit SqliteSettingsStore(const std::string& directory, LogSink* log = nullptr);
  // Writes what is held, if it can.
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  std::optional<SettingValue> get(const std::string& key) const override;
  void set(const std::string& key, const SettingValue& value) override;
  // Writes the held values now if the file can take them; true when none is held.
  bool flush();

  const std::string& path() const { return path_; }
  // False when the file is not open for writing (values are then held in memory).
  bool isPersistent() const { return db_ != nullptr; }
  // Values set but not yet in the file.
  std::size_t heldCount() const { return held_.size(); }
  // WAL checkpoints done off the writing thread.
  std::size_t checkpoints() const;

 private:
  enum class Opened { ok, corrupt, unavailable };
  Opened open(std::string& error);
  bool loadAll(sqlite3* db, std::string& error);
  bool loadReadOnly();
  void close();
  void moveAside(const std::string& reason);
  bool writeHeld();
  bool upsert(const std::string& key, const SettingValue& value);
  void hold(const std::string& reason);
  void report(LogLevel level, const std::string& text);
  static int onWalCommit(void* self, sqlite3* db, const char* name, int pages);

  std::string path_;
  LogSink* log_ = nullptr;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::unique_ptr<WalCheckpointer> checkpointer_;
  std::map<std::string, SettingValue> values_;
  std::set<std::string> held_;  // keys whose value in values_ is not in the file yet
  bool holding_ = false;        // a fault is logged and not yet over
};

}  // namespace stage::sqlite

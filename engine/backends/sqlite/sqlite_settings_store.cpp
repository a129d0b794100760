// The SQLite settings store: see the header for what it implements and what it leaves out.

#include "sqlite/sqlite_settings_store.h"

#include <sqlite3.h>

#include <filesystem>

namespace stage::sqlite {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?, ?, ?)";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";

const char* const kTypeNames[] = {"bool", "int", "float", "string"};

std::string errorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Runs `sql` and returns the first column of its first row ("" when none).
bool queryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(stmt, 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// The value of `column` as the stored type; false for an unknown type.
bool readValue(const std::string& type, sqlite3_stmt* row, int column, SettingValue& out) {
  if (type == "bool") {
    out = sqlite3_column_int(row, column) != 0;
  } else if (type == "int") {
    out = sqlite3_column_int(row, column);
  } else if (type == "float") {
    out = static_cast<float>(sqlite3_column_double(row, column));
  } else if (type == "string") {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, column));
    const auto length = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
    out = bytes ? std::string(bytes, length) : std::string();
  } else {
    return false;
  }
  return true;
}

int bindValue(sqlite3_stmt* stmt, int index, const SettingValue& value) {
  if (const auto* b = std::get_if<bool>(&value)) return sqlite3_bind_int(stmt, index, *b ? 1 : 0);
  if (const auto* i = std::get_if<int>(&value)) return sqlite3_bind_int(stmt, index, *i);
  if (const auto* f = std::get_if<float>(&value)) return sqlite3_bind_double(stmt, index, *f);
  const auto& s = std::get<std::string>(value);
  return sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

bool anyExists(const std::string& base) {
  std::error_code ec;
  return fs::exists(base, ec) || fs::exists(base + "-wal", ec) || fs::exists(base + "-shm", ec);
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(const std::string& directory, LogSink* log)
    : path_((fs::path(directory) / kFileName).string()), log_(log) {
  std::error_code ec;
  fs::create_directories(directory, ec);
  std::string error;
  if (open(error)) return;
  // Moved while the failed connection is still open: closing it would delete the -wal.
  if (anyExists(path_)) moveAside(error);
  close();
  if (!anyExists(path_) && open(error)) return;
  close();
  report(LogLevel::error, "settings store " + path_ + " cannot be opened (" + error +
                              "); settings are kept in memory only");
}

SqliteSettingsStore::~SqliteSettingsStore() { close(); }

// On failure the connection stays open for the caller to close.
bool SqliteSettingsStore::open(std::string& error) {
  values_.clear();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  std::string mode, check;
  const bool ok =
      sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) == SQLITE_OK &&
      sqlite3_busy_timeout(db_, 2000) == SQLITE_OK &&
      queryText(db_, "PRAGMA journal_mode=WAL", mode) && mode == "wal" &&
      sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
      queryText(db_, "PRAGMA quick_check", check) && check == "ok" &&
      sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) == SQLITE_OK && loadAll(error);
  if (ok) return true;
  if (error.empty() && !mode.empty() && mode != "wal") error = "journal mode " + mode;
  if (error.empty() && !check.empty() && check != "ok") error = check;
  if (error.empty()) error = errorOf(db_);
  return false;
}

bool SqliteSettingsStore::loadAll(std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, kSelectAll, -1, &stmt, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    SettingValue value;
    if (key && readValue(type ? type : "", stmt, 2, value)) values_[key] = std::move(value);
  }
  if (rc != SQLITE_DONE) error = errorOf(db_);
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

void SqliteSettingsStore::close() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SqliteSettingsStore::moveAside(const std::string& reason) {
  int n = 1;
  while (anyExists(path_ + ".corrupt-" + std::to_string(n))) ++n;
  const std::string aside = path_ + ".corrupt-" + std::to_string(n);
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, aside + suffix, ec);
    if (ec) break;
  }
  if (ec) {
    report(LogLevel::error, "settings store " + path_ + " is unreadable (" + reason +
                                ") and cannot be moved aside (" + ec.message() + ")");
    return;
  }
  report(LogLevel::warning, "settings store " + path_ + " is unreadable (" + reason +
                                "); moved aside to " + aside + ", starting empty");
}

void SqliteSettingsStore::report(LogLevel level, const std::string& text) {
  if (log_) log_->write(level, text);
}

std::optional<SettingValue> SqliteSettingsStore::get(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void SqliteSettingsStore::set(const std::string& key, const SettingValue& value) {
  values_[key] = value;
  if (!upsert_) return;
  sqlite3_reset(upsert_);
  const bool ok =
      sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) ==
          SQLITE_OK &&
      sqlite3_bind_text(upsert_, 2, kTypeNames[value.index()], -1, SQLITE_STATIC) == SQLITE_OK &&
      bindValue(upsert_, 3, value) == SQLITE_OK && sqlite3_step(upsert_) == SQLITE_DONE;
  if (!ok)
    report(LogLevel::error, "settings store: writing " + key + " failed (" + errorOf(db_) + ")");
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
}

}  // namespace stage::sqlite

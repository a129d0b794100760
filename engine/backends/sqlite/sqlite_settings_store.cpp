// The SQLite settings store: see the header for what it implements and what it leaves out.

#include "sqlite/sqlite_settings_store.h"

#include <sqlite3.h>

#include <filesystem>

#include "sqlite/wal_checkpointer.h"

namespace stage::sqlite {

namespace fs = std::filesystem;

namespace {

// Keeps typed settings in memory and mirrors them in one SQLite table. Reads are answered from
// values_ alone; set changes values_, marks the key in held_ and lets writeHeld write whatever is
// held. When the file cannot be opened or written, keys stay in held_ and a later changed value or
// flush tries again, reopening the file if needed. On construction a corrupt file is moved aside
// for a fresh one, and an unavailable one is at least read. Commits that leave a long write-ahead
// log ask a checkpointer to work it off.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";

// Indexed by SettingValue::index() in upsert, so the order must follow the variant's alternatives;
// readValue compares with the same words, which are stored in files and cannot be renamed freely.
const char* const kTypeNames[] = {"bool", "int", "float", "string"};

std::string errorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool isCorruption(sqlite3* db) {
  // The low byte is the primary code: the extended code 267 (SQLITE_CORRUPT_VTAB) gives 267 & 0xff
  // = 11, SQLITE_CORRUPT. A null handle means SQLite had no memory for one, which says nothing
  // about the file.
  const int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_NOMEM;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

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

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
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
    // Read as bytes with a length, so a string with a NUL inside comes back whole; an empty value
    // may give a null pointer, which becomes an empty string.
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
  // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
  return sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

bool anyExists(const std::string& base) {
  std::error_code ec;
  // A leftover -wal or -shm counts too, since SQLite would pair it with a new main file of the
  // same name.
  return fs::exists(base, ec) || fs::exists(base + "-wal", ec) || fs::exists(base + "-shm", ec);
}

// `path` as a file: URI with `query`; the characters a URI gives meaning to are escaped.
std::string fileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static const char* const hex = "0123456789abcdef";
      uri += '%';
      // '#' is 0x23, so its high half gives '2' and its low half '3': "%23".
      uri += hex[static_cast<unsigned char>(c) >> 4];
      uri += hex[c & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(const std::string& directory, LogSink* log)
    : path_((fs::path(directory) / kFileName).string()), log_(log) {
  std::error_code ec;
  fs::create_directories(directory, ec);
  std::string error;
  Opened opened = open(error);
  if (opened == Opened::corrupt) {
    // Moved while the failed connection is still open: closing it would delete the -wal.
    if (anyExists(path_)) moveAside(error);
    close();
    // Opened again only if the move left nothing behind; otherwise opened stays corrupt and the
    // store runs from memory.
    if (!anyExists(path_)) opened = open(error);
  }
  if (opened == Opened::ok) return;
  close();
  // Set before the reports below so that hold() does not log the same fault again, and so that the
  // first successful write announces the recovery.
  holding_ = true;
  if (opened == Opened::unavailable && loadReadOnly()) {
    report(LogLevel::warning, "settings store " + path_ + " cannot be written (" + error +
                                  "); its values are read, new values are kept in memory "
                                  "until it can be written");
    return;
  }
  report(LogLevel::error, "settings store " + path_ + " cannot be opened (" + error +
                              "); settings are kept in memory until it can be");
}

SqliteSettingsStore::~SqliteSettingsStore() {
  // Last attempt to write held values, while the connection and log are still in use.
  if (!flush()) {
    report(LogLevel::error, "settings store " + path_ + ": " + std::to_string(held_.size()) +
                                " values could not be written");
  }
  checkpointer_.reset();  // before the last connection closes and checkpoints itself
  close();
}

// Opens the file for writing and loads it. On failure the connection stays open for the
// caller to close. A file made here holds no value yet: it is made (its switch to WAL, its
// table) without waiting for the disk, 8 syncs fewer at a first launch, since a crash meanwhile
// loses nothing and leaves at worst a file found corrupt and made again; every value is written
// with synchronous=NORMAL, as in a file that was there.
SqliteSettingsStore::Opened SqliteSettingsStore::open(std::string& error) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const bool fresh = !anyExists(path_);
  std::string mode, check;
  const bool ok = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) == SQLITE_OK &&
                  (!fresh || exec(db_, "PRAGMA synchronous=OFF")) &&
                  queryText(db_, "PRAGMA journal_mode=WAL", mode) && mode == "wal" &&
                  queryText(db_, "PRAGMA quick_check", check) && check == "ok" &&
                  exec(db_, kSchema) && exec(db_, "PRAGMA synchronous=NORMAL") &&
                  sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) == SQLITE_OK &&
                  loadAll(db_, error);
  if (ok) {
    sqlite3_wal_hook(db_, &SqliteSettingsStore::onWalCommit, this);
    return Opened::ok;
  }
  if (!check.empty() && check != "ok") {
    error = check;
    return Opened::corrupt;
  }
  if (error.empty() && !mode.empty() && mode != "wal") error = "journal mode " + mode;
  if (error.empty()) error = errorOf(db_);
  return isCorruption(db_) ? Opened::corrupt : Opened::unavailable;
}

// Values of the file for every key that holds no newer value.
bool SqliteSettingsStore::loadAll(sqlite3* db, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr) != SQLITE_OK) return false;
  // Collected apart first, so a read that breaks off halfway leaves values_ untouched.
  std::map<std::string, SettingValue> loaded;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    SettingValue value;
    // A row of unknown type is skipped, not treated as an error; it stays in the file.
    if (key && readValue(type ? type : "", stmt, 2, value)) loaded[key] = std::move(value);
  }
  if (rc != SQLITE_DONE) error = errorOf(db);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return false;
  for (auto& [key, value] : loaded) {
    // If the file has 5 for a key and a 3 is still held for it, the 3 stays and is written later.
    if (!held_.contains(key)) values_[key] = std::move(value);
  }
  return true;
}

// The values of a file that cannot be written: read-only, else the main file alone as it is
// (a lock or a directory that cannot take the -shm file refuses even reading).
bool SqliteSettingsStore::loadReadOnly() {
  // The order matters: immutable=1 ignores locks and the -wal, so it can miss commits not yet
  // checkpointed and is only the second choice.
  const std::string uris[] = {fileUri(path_, "mode=ro"), fileUri(path_, "immutable=1")};
  for (const std::string& uri : uris) {
    sqlite3* db = nullptr;
    std::string error;
    const bool ok = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                    nullptr) == SQLITE_OK &&
                    loadAll(db, error);
    // A failed open can still leave a handle to release; a null one is ignored.
    sqlite3_close_v2(db);
    if (ok) return true;
  }
  return false;
}

void SqliteSettingsStore::close() {
  // Both SQLite calls accept null, so this also works after a partly failed open or when already
  // closed. Clearing db_ is what makes writeHeld open the file again.
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SqliteSettingsStore::moveAside(const std::string& reason) {
  // Takes the first number for which none of the three names is in use: with .corrupt-1 present,
  // the files go to .corrupt-2.
  int n = 1;
  while (anyExists(path_ + ".corrupt-" + std::to_string(n))) ++n;
  const std::string aside = path_ + ".corrupt-" + std::to_string(n);
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    // The suffix stays at the end of the new name, so the moved files still belong together for
    // SQLite.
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

// SQLite calls this after each commit in WAL mode, with the pages now in the log. Registering it
// replaces SQLite's automatic checkpoint, so without the request here the log would not be worked
// off while the store is open. The checkpointer is created at the first need.
int SqliteSettingsStore::onWalCommit(void* self, sqlite3*, const char*, int pages) {
  auto* store = static_cast<SqliteSettingsStore*>(self);
  if (pages >= kCheckpointPages) {
    if (!store->checkpointer_)
      store->checkpointer_ = std::make_unique<WalCheckpointer>(store->path_);
    store->checkpointer_->request();
  }
  return SQLITE_OK;
}

std::size_t SqliteSettingsStore::checkpoints() const {
  return checkpointer_ ? checkpointer_->completed() : 0;
}

std::optional<SettingValue> SqliteSettingsStore::get(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void SqliteSettingsStore::set(const std::string& key, const SettingValue& value) {
  if (key.find('\0') != std::string::npos) {
    report(LogLevel::error, "settings store: refused the key \"" + key.substr(0, key.find('\0')) +
                                "\\0...\" (a key cannot hold a NUL byte)");
    return;
  }
  const auto* text = std::get_if<std::string>(&value);
  if (text != nullptr && text->find('\0') != std::string::npos) {
    report(LogLevel::error, "settings store: refused the string for \"" + key +
                                "\" (a string cannot hold a NUL byte)");
    return;
  }
  const auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  held_.insert(key);
  writeHeld();
}

bool SqliteSettingsStore::flush() { return writeHeld(); }

// Writes every held value in one commit; on failure they stay held (logged once a fault).
bool SqliteSettingsStore::writeHeld() {
  if (held_.empty()) return true;
  if (!db_) {
    std::string error;
    // Opening also loads the file, and loadAll passes over the held keys, so the new values
    // survive to be written below.
    if (open(error) != Opened::ok) {
      close();
      hold(error);
      return false;
    }
  }
  // A single upsert is its own transaction. Several are wrapped in one, and IMMEDIATE takes the
  // write lock at the start, so a busy file fails before any row is written.
  const bool batch = held_.size() > 1;
  bool ok = !batch || exec(db_, "BEGIN IMMEDIATE");
  for (auto key = held_.begin(); ok && key != held_.end(); ++key) ok = upsert(*key, values_[*key]);
  if (ok && batch) ok = exec(db_, "COMMIT");
  if (!ok) {
    // Read before the rollback, which would replace the message.
    const std::string error = errorOf(db_);
    // Autocommit is off only while a transaction is open; a failed BEGIN, or an error after which
    // SQLite rolled back by itself, leaves nothing to undo.
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    hold(error);
    return false;
  }
  held_.clear();
  if (holding_) {
    holding_ = false;
    report(LogLevel::info, "settings store " + path_ + ": the values held in memory are written");
  }
  return true;
}

bool SqliteSettingsStore::upsert(const std::string& key, const SettingValue& value) {
  const bool ok =
      sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) ==
          SQLITE_OK &&
      sqlite3_bind_text(upsert_, 2, kTypeNames[value.index()], -1, SQLITE_STATIC) == SQLITE_OK &&
      bindValue(upsert_, 3, value) == SQLITE_OK && sqlite3_step(upsert_) == SQLITE_DONE;
  // Done on failure too, so the shared statement is ready for the next key; clearing the bindings
  // drops the pointer to key, which was bound without a copy.
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return ok;
}

void SqliteSettingsStore::hold(const std::string& reason) {
  // One warning for each fault: the flag stays set through repeated failures until writeHeld
  // succeeds.
  if (holding_) return;
  holding_ = true;
  report(LogLevel::warning, "settings store " + path_ + " cannot be written (" + reason +
                                "); new values are kept in memory until it can be");
}

}  // namespace stage::sqlite

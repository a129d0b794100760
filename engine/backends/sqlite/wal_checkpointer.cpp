// WalCheckpointer: one thread, one connection, passive checkpoints on request.

#include "sqlite/wal_checkpointer.h"

#include <sqlite3.h>

namespace stage::sqlite {

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the worker cannot miss it between testing its wait condition and
    // going to sleep.
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void WalCheckpointer::request() {
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

void WalCheckpointer::run() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // SQLite usually gives a handle even when the open fails, and it must still be closed.
    sqlite3_close_v2(db);
    db = nullptr;
  }
  if (db) sqlite3_busy_timeout(db, 100);
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return requested_ || stopping_; });
    if (stopping_) break;
    // Cleared before unlocking, so three requests during one checkpoint set it again and cause a
    // single further pass.
    requested_ = false;
    lock.unlock();
    if (db && sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) ==
                  SQLITE_OK) {
      ++completed_;
    }
    lock.lock();
  }
  lock.unlock();
  // Does nothing for the null left by a failed open.
  sqlite3_close_v2(db);
}

}  // namespace stage::sqlite

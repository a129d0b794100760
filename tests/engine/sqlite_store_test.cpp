// The SQLite settings store: values persist with their types, nothing written is lost when
// the process is killed, and a corrupt file is moved aside for an empty, working store.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "headless/headless_platform.h"
#include "sqlite/sqlite_settings_store.h"
#include "support/temp_dir.h"

namespace {

using stage::SettingValue;
using stage::sqlite::SqliteSettingsStore;

namespace fs = std::filesystem;

std::string key(int i) { return "moregameName" + std::to_string(i); }

// Runs `body` in a child process that is killed with SIGKILL when it returns (no clean-up).
void inKilledChild(const std::function<void()>& body) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    body();
    kill(getpid(), SIGKILL);
    _exit(99);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

std::string pragma(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

TEST(SqliteStore, KeepsEachTypeAcrossReopen) {
  stagetest::TempDir dir;
  const std::string withNul("a\0b", 3);
  {
    SqliteSettingsStore store(dir.path());
    EXPECT_TRUE(store.isPersistent());
    store.set("soundState", true);
    store.set("useCase", -7);
    store.set("volume", 0.1f);
    store.set("gameName0", std::string("Pony's \"Race\" \xC3\xA9"));
    store.set("blob", withNul);
    store.set("empty", std::string());
    store.set("useCase", 12);  // overwritten
  }
  SqliteSettingsStore store(dir.path());
  EXPECT_EQ(store.path(), dir.file("settings.sqlite"));
  EXPECT_EQ(store.get("soundState"), SettingValue{true});
  EXPECT_EQ(store.get("useCase"), SettingValue{12});
  EXPECT_EQ(store.get("volume"), SettingValue{0.1f});
  EXPECT_EQ(store.get("gameName0"), SettingValue{std::string("Pony's \"Race\" \xC3\xA9")});
  EXPECT_EQ(store.get("blob"), SettingValue{withNul});
  EXPECT_EQ(store.get("empty"), SettingValue{std::string()});
  EXPECT_EQ(store.get("absent"), std::nullopt);
}

TEST(SqliteStore, UsesWriteAheadLogging) {
  stagetest::TempDir dir;
  SqliteSettingsStore store(dir.path());
  store.set("k", 1);
  EXPECT_EQ(pragma(store.path(), "PRAGMA journal_mode"), "wal");
  EXPECT_TRUE(fs::exists(store.path() + "-wal"));
}

TEST(SqliteStore, KeysAreDataNotSql) {
  stagetest::TempDir dir;
  const std::string evil = "x'); DROP TABLE settings; --";
  {
    SqliteSettingsStore store(dir.path());
    store.set(evil, std::string("'; DELETE FROM settings; --"));
    store.set("after", 1);
  }
  SqliteSettingsStore store(dir.path());
  EXPECT_EQ(store.get(evil), SettingValue{std::string("'; DELETE FROM settings; --")});
  EXPECT_EQ(store.get("after"), SettingValue{1});
}

TEST(SqliteStore, KeepsABurstOfWritesWhenKilledRightAfter) {
  stagetest::TempDir dir;
  constexpr int kWrites = 600;
  inKilledChild([&] {
    auto* store = new SqliteSettingsStore(dir.path());  // never closed
    for (int i = 0; i < kWrites; ++i) {
      switch (i % 4) {
        case 0:
          store->set(key(i), i % 8 == 0);
          break;
        case 1:
          store->set(key(i), i);
          break;
        case 2:
          store->set(key(i), i + 0.5f);
          break;
        default:
          store->set(key(i), "http://127.0.0.1/" + std::to_string(i));
      }
    }
  });
  SqliteSettingsStore store(dir.path());
  for (int i = 0; i < kWrites; ++i) {
    const auto v = store.get(key(i));
    ASSERT_TRUE(v.has_value()) << key(i) << " lost";
    switch (i % 4) {
      case 0:
        EXPECT_EQ(*v, SettingValue{i % 8 == 0});
        break;
      case 1:
        EXPECT_EQ(*v, SettingValue{i});
        break;
      case 2:
        EXPECT_EQ(*v, SettingValue{i + 0.5f});
        break;
      default:
        EXPECT_EQ(*v, SettingValue{"http://127.0.0.1/" + std::to_string(i)});
    }
  }
}

TEST(SqliteStore, KeepsEveryReportedWriteWhenKilledMidBurst) {
  stagetest::TempDir dir;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipeFds[0]);
    auto* store = new SqliteSettingsStore(dir.path());
    for (int i = 0;; ++i) {
      store->set("counter", i);
      store->set(key(i), i);
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  close(pipeFds[1]);
  int last = -1, got = 0;
  while (last < 300 && read(pipeFds[0], &got, sizeof got) == sizeof got) last = got;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(pipeFds[0]);
  ASSERT_GE(last, 300);

  SqliteSettingsStore store(dir.path());
  const auto counter = store.get("counter");
  ASSERT_TRUE(counter.has_value());
  EXPECT_GE(std::get<int>(*counter), last) << "a write reported as done was lost";
  for (int i = 0; i <= last; ++i) {
    ASSERT_EQ(store.get(key(i)), SettingValue{i}) << key(i);
  }
}

std::string validStoreFileWithRows(int rows) {
  stagetest::TempDir dir;
  {
    SqliteSettingsStore store(dir.path());
    for (int i = 0; i < rows; ++i) store.set(key(i), std::string(200, 'x'));
  }  // closing checkpoints the WAL into the main file
  return stagetest::readFile(dir.file("settings.sqlite"));
}

struct Corruption {
  const char* what;
  std::string fileBytes;
};

class CorruptFile : public ::testing::TestWithParam<Corruption> {};

TEST_P(CorruptFile, IsMovedAsideWithALogLineAndTheStoreStartsEmptyAndWritable) {
  stagetest::TempDir dir;
  const std::string path = dir.file("settings.sqlite");
  stagetest::writeFile(path, GetParam().fileBytes);
  stagetest::writeFile(path + "-wal", "wal bytes");
  stage::headless::RecordingLogSink log;
  {
    SqliteSettingsStore store(dir.path(), &log);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.get(key(0)), std::nullopt);
    store.set("soundState", true);
  }
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].first, stage::LogLevel::warning);
  EXPECT_NE(log.lines[0].second.find("moved aside"), std::string::npos) << log.lines[0].second;
  EXPECT_EQ(stagetest::readFile(path + ".corrupt-1"), GetParam().fileBytes);
  EXPECT_EQ(stagetest::readFile(path + ".corrupt-1-wal"), "wal bytes");

  SqliteSettingsStore reopened(dir.path(), &log);
  EXPECT_EQ(reopened.get("soundState"), SettingValue{true});
  EXPECT_EQ(log.lines.size(), 1u) << "the new file is fine";
}

const std::string validFile = validStoreFileWithRows(200);

INSTANTIATE_TEST_SUITE_P(
    Table, CorruptFile,
    ::testing::Values(Corruption{"garbage", std::string(5000, '\x5A') + "not a database"},
                      Corruption{"header only", validFile.substr(0, 100)},
                      Corruption{"cut in half", validFile.substr(0, validFile.size() / 2)},
                      Corruption{"pages overwritten",
                                 validFile.substr(0, 4096) +
                                     std::string(validFile.size() - 4096, '\xAB')}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(SqliteStore, ASecondCorruptFileGetsTheNextNumber) {
  stagetest::TempDir dir;
  const std::string path = dir.file("settings.sqlite");
  stagetest::writeFile(path, "first garbage, long enough to be a header......................");
  { SqliteSettingsStore store(dir.path()); }
  stagetest::writeFile(path, "second garbage, long enough to be a header.....................");
  SqliteSettingsStore store(dir.path());
  EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
  EXPECT_TRUE(fs::exists(path + ".corrupt-2"));
  EXPECT_NE(stagetest::readFile(path + ".corrupt-2").find("second"), std::string::npos);
}

TEST(SqliteStore, WithoutAUsableDirectoryItLivesInMemoryAndSaysSo) {
  stagetest::TempDir dir;
  stagetest::writeFile(dir.file("file"), "x");
  stage::headless::RecordingLogSink log;
  SqliteSettingsStore store(dir.file("file"), &log);  // a file where the directory should be
  EXPECT_FALSE(store.isPersistent());
  store.set("k", 1);
  EXPECT_EQ(store.get("k"), SettingValue{1});
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].first, stage::LogLevel::error);
}

}  // namespace

// The SQLite settings store: values persist with their types, nothing written is lost when
// the process is killed (checkpoints running on their own thread), a corrupt file is moved
// aside for an empty, working store, and a file that cannot be written for a while (a full
// disk, a lock, a read-only directory) keeps its values and takes the held ones later.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>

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
  // The ASSERT macros return from the function they stand in, so it must return void. A failure
  // here ends this helper and marks the test failed, but the caller carries on.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    body();
    // SIGKILL cannot be caught, so no destructor, exit handler or closing checkpoint runs in the
    // child. What the parent finds afterwards is what `body` had already handed to the system.
    kill(getpid(), SIGKILL);
    _exit(99);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // Both halves matter: a child that exits by itself, or dies from another signal such as a crash
  // inside `body`, must not pass for the intended kill.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

// Runs one statement on a separate read-only connection and returns the first column of the first
// row as text, or an empty string when nothing could be read. It takes any such query, and a
// SELECT count(*) goes through it below.
std::string pragma(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  // The statement goes before the connection, because sqlite3_close refuses to close while a
  // statement is still open. Finalizing a null statement does nothing, so a failed prepare needs
  // no branch.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

TEST(SqliteStore, KeepsEachTypeAcrossReopen) {
  stagetest::TempDir dir;
  // The space after \xff ends the escape. A b directly behind it would be read as one more hex
  // digit.
  const std::string binary("a\x01\x7f\xff b");  // every byte but NUL (refused) is kept
  {
    // This store closes at the end of the block, so the reads below come from the file and not
    // from its memory.
    SqliteSettingsStore store(dir.path());
    EXPECT_TRUE(store.isPersistent());
    store.set("soundState", true);
    store.set("useCase", -7);
    store.set("volume", 0.1f);
    store.set("gameName0", std::string("Pony's \"Race\" \xC3\xA9"));
    store.set("blob", binary);
    store.set("empty", std::string());
    store.set("useCase", 12);  // overwritten
  }
  SqliteSettingsStore store(dir.path());
  EXPECT_EQ(store.path(), dir.file("settings.sqlite"));
  EXPECT_EQ(store.get("soundState"), SettingValue{true});
  EXPECT_EQ(store.get("useCase"), SettingValue{12});
  // 0.1 has no exact binary form and the comparison is exact, so the value must come back as the
  // very same float, and as a float rather than a double or a string.
  EXPECT_EQ(store.get("volume"), SettingValue{0.1f});
  EXPECT_EQ(store.get("gameName0"), SettingValue{std::string("Pony's \"Race\" \xC3\xA9")});
  EXPECT_EQ(store.get("blob"), SettingValue{binary});
  EXPECT_EQ(store.get("empty"), SettingValue{std::string()});
  EXPECT_EQ(store.get("absent"), std::nullopt);
}

TEST(SqliteStore, UsesWriteAheadLogging) {
  stagetest::TempDir dir;
  SqliteSettingsStore store(dir.path());
  store.set("k", 1);
  EXPECT_EQ(pragma(store.path(), "PRAGMA journal_mode"), "wal");
  // Looked at while the store is open: SQLite normally removes the -wal file when the last
  // connection closes.
  EXPECT_TRUE(fs::exists(store.path() + "-wal"));
}

TEST(SqliteStore, KeysAreDataNotSql) {
  stagetest::TempDir dir;
  // Pasted into an INSERT, this key would end the string and drop the table. Then "after" could
  // not be read back; it is there to show that the table survived.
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
    // Allocated with new and never deleted, so that its destructor cannot write or checkpoint
    // anything before the kill.
    auto* store = new SqliteSettingsStore(dir.path());  // never closed
    for (int i = 0; i < kWrites; ++i) {
      // The four types take turns. The flags alternate as well: i = 0 stores true, 4 stores false,
      // 8 stores true. The parent repeats the same sums to know what to expect.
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
  // inKilledChild has waited for the child to end, so this store opens the files with no other
  // process using them.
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
      // The number is sent after both set calls have returned, so receiving i means that both
      // writes of round i were reported as done. If the report cannot be sent, the child leaves by
      // _exit, again without closing the store.
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  // The parent must give up its copy of the write end. Otherwise read would wait forever if the
  // child died early, instead of returning 0 and ending the loop.
  close(pipeFds[1]);
  int last = -1, got = 0;
  while (last < 300 && read(pipeFds[0], &got, sizeof got) == sizeof got) last = got;
  // The child is still writing at this point, so the kill can land between the two set calls or
  // inside one of them.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(pipeFds[0]);
  ASSERT_GE(last, 300);

  SqliteSettingsStore store(dir.path());
  const auto counter = store.get("counter");
  ASSERT_TRUE(counter.has_value());
  // At least `last`, not equal to it: the child may have finished more rounds before it died. The
  // numbered keys are compared exactly, because each of them is written once.
  EXPECT_GE(std::get<int>(*counter), last) << "a write reported as done was lost";
  for (int i = 0; i <= last; ++i) {
    ASSERT_EQ(store.get(key(i)), SettingValue{i}) << key(i);
  }
}

// Writes reported done by a child that is killed while checkpoints run on their thread: the
// burst is long enough for several checkpoints, and every value reported is there after.
TEST(SqliteStore, KeepsEveryReportedWriteWhenKilledWhileCheckpointsRun) {
  stagetest::TempDir dir;
  constexpr int kKeys = 500;
  struct Report {
    int written;
    std::size_t checkpoints;
  };
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipeFds[0]);
    auto* store = new SqliteSettingsStore(dir.path());  // never closed
    for (int i = 0;; ++i) {
      store->set("counter", i);
      // The keys are reused, so key k ends up holding the largest i written with i % 500 == k.
      // Rewriting the same rows keeps the log growing while the table stays small.
      store->set(key(i % kKeys), i);
      const Report r{i, store->checkpoints()};
      if (write(pipeFds[1], &r, sizeof r) != sizeof r) _exit(1);
    }
  }
  close(pipeFds[1]);
  Report last{-1, 0}, got{};
  // Waits for three checkpoints and also for round 1000, by which each of the 500 keys has been
  // written at least twice. The loop also ends when the child dies, and the assertion below then
  // catches too few checkpoints.
  while ((last.checkpoints < 3 || last.written < 2 * kKeys) &&
         read(pipeFds[0], &got, sizeof got) == sizeof got) {
    last = got;
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(pipeFds[0]);
  ASSERT_GE(last.checkpoints, 3u) << "checkpoints ran on their thread during the burst";

  SqliteSettingsStore store(dir.path());
  ASSERT_TRUE(store.get("counter").has_value());
  EXPECT_GE(std::get<int>(*store.get("counter")), last.written);
  for (int k = 0; k < kKeys; ++k) {
    // The last reported round that wrote key k. With last.written = 1203 and k = 10: 1193 % 500 =
    // 193, and 1203 - 193 = 1010. With k = 400: 803 % 500 = 303, which gives 900.
    const int reported = last.written - ((last.written - k) % kKeys + kKeys) % kKeys;
    const auto v = store.get(key(k));
    ASSERT_TRUE(v.has_value()) << key(k);
    EXPECT_GE(std::get<int>(*v), reported) << key(k) << ": a write reported as done was lost";
    // A newer value is allowed, but it must belong to this key: the values of key 10 are 10, 510,
    // 1010 and so on.
    EXPECT_EQ((std::get<int>(*v) - k) % kKeys, 0) << key(k);
  }
}

TEST(SqliteStore, AnUnchangedValueWritesNothing) {
  stagetest::TempDir dir;
  SqliteSettingsStore store(dir.path());
  store.set("soundState", true);
  store.set("useCase", 3);
  // A write that reaches the file appends to the log, so an unchanged size after the 100 repeated
  // calls means none of them wrote. The real change that follows shows that the size does react.
  const auto walSize = fs::file_size(store.path() + "-wal");
  for (int i = 0; i < 50; ++i) {
    store.set("soundState", true);
    store.set("useCase", 3);
  }
  EXPECT_EQ(fs::file_size(store.path() + "-wal"), walSize);
  store.set("useCase", 4);
  EXPECT_GT(fs::file_size(store.path() + "-wal"), walSize);
  store.set("useCase", 3.0f);  // the same number as another type is a change
  EXPECT_EQ(store.get("useCase"), SettingValue{3.0f});
}

TEST(SqliteStore, RefusesAKeyOrAStringWithANulByte) {
  // The lengths are given because a string built from a plain literal would stop at the NUL: 8 + 1
  // + 4 = 13 for the key, 7 + 1 + 4 = 12 for the value.
  struct Case {
    const char* what;
    std::string key;
    SettingValue value;
  } cases[] = {
      {"a key", std::string("gameName\0evil", 13), std::string("refused")},
      {"a string", "gameName", std::string("refused\0evil", 12)},
      {"a string only NUL", "gameName", std::string(1, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stagetest::TempDir dir;
    stage::headless::RecordingLogSink log;
    {
      SqliteSettingsStore store(dir.path(), &log);
      store.set("gameName", std::string("kept"));
      store.set(c.key, c.value);
      // A key cut off at the NUL would be read as "gameName" and return "kept". No value shows
      // that the whole key is looked at.
      EXPECT_EQ(store.get(std::string("gameName\0evil", 13)), std::nullopt);
      EXPECT_EQ(store.get("gameName"), SettingValue{std::string("kept")});
    }
    // One line, from the refused set. Looking up the key with the NUL logs nothing.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, stage::LogLevel::error);
    EXPECT_NE(log.lines[0].second.find("cannot hold a NUL byte"), std::string::npos);
    SqliteSettingsStore store(dir.path());
    EXPECT_EQ(store.get("gameName"), SettingValue{std::string("kept")});
    // A single row means that the refused pair was not stored in a shortened form either.
    EXPECT_EQ(pragma(store.path(), "SELECT count(*) FROM settings"), "1");
  }
}

std::string validStoreFileWithRows(int rows) {
  stagetest::TempDir dir;
  {
    SqliteSettingsStore store(dir.path());
    for (int i = 0; i < rows; ++i) store.set(key(i), std::string(200, 'x'));
  }  // closing checkpoints the WAL into the main file
  // Read after the store has closed and while `dir` still exists: before closing, part of the data
  // may still be in the -wal file and missing from these bytes.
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
  // A log left beside the damaged file has to move with it, or it would lie next to the new
  // database under the name SQLite looks for.
  stagetest::writeFile(path + "-wal", "wal bytes");
  stage::headless::RecordingLogSink log;
  {
    SqliteSettingsStore store(dir.path(), &log);
    EXPECT_TRUE(store.isPersistent());
    // key(0) is a row of the valid file that the later cases are cut from, so finding no value
    // shows that nothing is salvaged from a damaged file.
    EXPECT_EQ(store.get(key(0)), std::nullopt);
    store.set("soundState", true);
  }
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].first, stage::LogLevel::warning);
  EXPECT_NE(log.lines[0].second.find("moved aside"), std::string::npos) << log.lines[0].second;
  EXPECT_EQ(stagetest::readFile(path + ".corrupt-1"), GetParam().fileBytes);
  // The number comes before "-wal", so the moved pair still fits SQLite's naming: the log is
  // called like its database plus "-wal".
  EXPECT_EQ(stagetest::readFile(path + ".corrupt-1-wal"), "wal bytes");

  SqliteSettingsStore reopened(dir.path(), &log);
  EXPECT_EQ(reopened.get("soundState"), SettingValue{true});
  EXPECT_EQ(log.lines.size(), 1u) << "the new file is fine";
}

// Made before the tests run, because the table below cuts its cases from it. 200 values of 200
// bytes are at least 40,000 bytes, well over the 4096 that the last case keeps; with a shorter
// file, size() - 4096 would wrap round.
const std::string validFile = validStoreFileWithRows(200);

// From nothing recognisable to damage further in. The first 100 bytes are SQLite's file header, so
// "header only" and "cut in half" start correctly but lack pages, while "pages overwritten" keeps
// its length and its first 4096 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, CorruptFile,
    ::testing::Values(Corruption{"garbage", std::string(5000, '\x5A') + "not a database"},
                      Corruption{"header only", validFile.substr(0, 100)},
                      Corruption{"cut in half", validFile.substr(0, validFile.size() / 2)},
                      Corruption{"pages overwritten",
                                 validFile.substr(0, 4096) +
                                     std::string(validFile.size() - 4096, '\xAB')}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names, so "cut in half"
      // becomes cut_in_half. The cast matters because isalnum is undefined for negative char
      // values.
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
  // Replaces the healthy database that the short-lived store above left behind, so the next store
  // meets a second damaged file while .corrupt-1 already exists.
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
  // The single line is an error, where a file moved aside gives a warning. The later set, which is
  // kept in memory alone, adds no line of its own.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].first, stage::LogLevel::error);
}

// A small tmpfs of our own, so that the disk can be filled and the directory made read-only
// (root passes permission checks, so a read-only mount is what refuses it writes).
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& at) : at_(at) {
    // Mounting needs privileges. A failure is just remembered, and the fixture then skips the rows
    // that need the disk.
    mounted_ = mount("tmpfs", at.c_str(), "tmpfs", 0, "size=1m") == 0;
  }
  ~SmallDisk() {
    // A lazy unmount also works while a file on the disk is still open, as it may be when an
    // assertion ends a test early.
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Fills the disk to the last byte.
  void fill() {
    // Call this on a mounted disk: without the mount, at_ is an ordinary directory and the loops
    // would fill the machine's own disk. Rows that use it set needsMount for that reason.
    const int fd = ::open((at_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    // Single bytes use up what is left once a whole block no longer fits.
    while (write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
  }
  void free() { fs::remove(at_ + "/filler"); }
  // Read-only and back (a mount when root, the directory's mode otherwise).
  bool setReadOnly(bool readOnly) {
    if (geteuid() != 0) return chmod(at_.c_str(), readOnly ? 0555 : 0755) == 0;
    // A remount changes the flags in place and keeps the files. It cannot turn read-only while a
    // file is open for writing, so this fault is started with the store closed.
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return mounted_ && mount("tmpfs", at_.c_str(), "tmpfs", flags, "size=1m") == 0;
  }

 private:
  std::string at_;
  bool mounted_ = false;
};

// Another connection holding a lock on the store's file.
class OtherConnection {
 public:
  OtherConnection(const std::string& path, const char* sql) {
    // Opened without the create flag: the store must have made the file before, or there is
    // nothing to lock. `sql` leaves its transaction open, and that transaction is the lock.
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    ok_ = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~OtherConnection() { release(); }
  bool ok() const { return ok_; }
  void release() {
    if (db_) sqlite3_close_v2(db_);  // an open transaction is rolled back
    // Cleared so that a second call does nothing: the fault's `end` calls release, and the
    // destructor calls it again.
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

// One row of the fault table. The test calls `start`, works with the store under the fault, then
// calls the `end` that `start` filled in. With atOpen the store is closed before `start` and
// opened again after it.
struct StoreFault {
  const char* what;
  bool atOpen;      // the fault is there when the store opens (else it comes while open)
  bool needsMount;  // needs a tmpfs of our own
  // Starts the fault; false when the machine cannot make it. Returns how to end it.
  std::function<bool(SmallDisk&, const std::string& file, std::function<void()>& end)> start;
};

// GoogleTest finds this by its name and prints the row's text with it. Without it a failing row
// would be shown as raw bytes.
void PrintTo(const StoreFault& fault, std::ostream* os) { *os << fault.what; }

// A store on a directory of its own, where the row's fault can be made.
class SettingsFault : public ::testing::TestWithParam<StoreFault> {
 protected:
  void SetUp() override {
    if (GetParam().needsMount && !small.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  }

  static std::string madeDirectory(const std::string& path) {
    fs::create_directories(path);
    return path;
  }

  // The order of these members matters: the directory must exist before `small` is mounted on it.
  // They are destroyed in reverse, so the disk is unmounted before `dir` goes.
  stagetest::TempDir dir;
  const std::string disk = madeDirectory(dir.file("disk"));
  SmallDisk small{disk};
  const std::string file = disk + "/settings.sqlite";
};

bool holds(const stage::headless::RecordingLogSink& log, const char* text) {
  return std::any_of(log.lines.begin(), log.lines.end(),
                     [&](const auto& line) { return line.second.find(text) != std::string::npos; });
}

// Committed values stay readable, new values are held in memory and logged once, nothing is
// moved aside, and once the fault is over the held values reach the file: every committed
// value survives.
TEST_P(SettingsFault, KeepsEveryValueAndWritesTheHeldOnesLater) {
  const StoreFault& fault = GetParam();
  stage::headless::RecordingLogSink log;
  std::map<std::string, SettingValue> expected;
  auto store = std::make_unique<SqliteSettingsStore>(disk, &log);
  for (int i = 0; i < 40; ++i) {
    store->set(key(i), i);
    expected[key(i)] = i;
  }
  // Closing first puts the 40 values into the file, so the reopened store has to read them from
  // there with the fault already present.
  if (fault.atOpen) store.reset();

  std::function<void()> end;
  ASSERT_TRUE(fault.start(small, file, end)) << "cannot start the fault";
  if (fault.atOpen) store = std::make_unique<SqliteSettingsStore>(disk, &log);
  for (const auto& [k, v] : expected) ASSERT_EQ(store->get(k), v) << k << " not readable";
  for (int i = 0; i < 10; ++i) {
    // Odd rounds replace five committed numbers (keys 1, 3, 5, 7 and 9) with strings, and even
    // rounds add five new keys. Held values must therefore both hide committed ones and stand
    // beside them.
    const std::string k = i % 2 ? key(i) : "new" + std::to_string(i);
    store->set(k, std::string(300, char('a' + i)));  // more than one page of values
    expected[k] = std::string(300, char('a' + i));
  }
  for (const auto& [k, v] : expected) ASSERT_EQ(store->get(k), v) << k << " not held";
  EXPECT_GT(store->heldCount(), 0u);
  ASSERT_EQ(log.lines.size(), 1u) << "one line for the whole fault";
  EXPECT_EQ(log.lines[0].first, stage::LogLevel::warning);
  EXPECT_NE(log.lines[0].second.find("cannot be written"), std::string::npos)
      << log.lines[0].second;

  end();
  // Ending the fault does not tell the store anything. This set is its next chance to write, and
  // it must take the held values along with its own.
  store->set("afterwards", true);
  expected["afterwards"] = true;
  EXPECT_EQ(store->heldCount(), 0u) << "the held values are written once the file can take them";
  EXPECT_TRUE(holds(log, "are written"));
  store.reset();
  // A file that cannot be written for a while must not be treated as damaged: moving it aside
  // would take the committed values with it.
  for (const auto& entry : fs::directory_iterator(disk)) {
    EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
  }
  SqliteSettingsStore reopened(disk);
  for (const auto& [k, v] : expected) EXPECT_EQ(reopened.get(k), v) << k << " lost";
}

// Values held during a fault are written when the store closes, even with no set after the
// fault has ended.
TEST_P(SettingsFault, WritesTheHeldValuesWhenTheStoreCloses) {
  const StoreFault& fault = GetParam();
  stage::headless::RecordingLogSink log;
  auto store = std::make_unique<SqliteSettingsStore>(disk, &log);
  store->set("before", 1);
  if (fault.atOpen) store.reset();

  std::function<void()> end;
  ASSERT_TRUE(fault.start(small, file, end)) << "cannot start the fault";
  if (fault.atOpen) store = std::make_unique<SqliteSettingsStore>(disk, &log);
  store->set("held", std::string("during the fault"));
  // Replaces a committed value during the fault. Reading 2 after the reopen shows that the held
  // value won over the 1 in the file.
  store->set("before", 2);
  ASSERT_GT(store->heldCount(), 0u);
  end();
  // No set comes between the end of the fault and this, so closing the store is the one chance
  // left to write the held values.
  store.reset();

  SqliteSettingsStore reopened(disk);
  EXPECT_EQ(reopened.get("held"), SettingValue(std::string("during the fault")));
  EXPECT_EQ(reopened.get("before"), SettingValue(2));
}

bool fullDisk(SmallDisk& disk, const std::string&, std::function<void()>& end) {
  disk.fill();
  end = [&disk] { disk.free(); };
  return true;
}

bool readOnlyDirectory(SmallDisk& disk, const std::string&, std::function<void()>& end) {
  // `end` is set before the directory is changed. It holds a reference to the fixture's disk,
  // which outlives the call.
  end = [&disk] { disk.setReadOnly(false); };
  return disk.setReadOnly(true);
}

// A lock taken by another connection (`sql`), released by closing it.
auto lockedBy(const char* sql) {
  // The connection is shared with `end`, which keeps it open, and the lock held, after this
  // function returns. std::function also needs something it can copy, which a unique_ptr would not
  // be.
  return [sql](SmallDisk&, const std::string& file, std::function<void()>& end) {
    auto other = std::make_shared<OtherConnection>(file, sql);
    end = [other] { other->release(); };
    return other->ok();
  };
}

// Takes the write lock at once instead of at the first write. In write-ahead mode readers are not
// blocked by it, so the committed values can still be read.
constexpr const char* kWriteLock = "BEGIN IMMEDIATE";
// Only possible while the store is closed: an open store keeps the WAL index shared.
constexpr const char* kExclusiveLock =
    "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
    "INSERT INTO settings (key, type, value) VALUES ('other', 'int', 1)";

// Both tests run for each row. As root the read-only row needs the small disk, because root
// ignores directory modes; for other users a change of mode is enough and no mount is required.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFault,
    ::testing::Values(StoreFault{"disk full while open", false, true, fullDisk},
                      StoreFault{"disk full at open", true, true, fullDisk},
                      StoreFault{"write lock while open", false, false, lockedBy(kWriteLock)},
                      StoreFault{"write lock at open", true, false, lockedBy(kWriteLock)},
                      StoreFault{"exclusive lock at open", true, false, lockedBy(kExclusiveLock)},
                      StoreFault{"read-only directory at open", true, geteuid() == 0,
                                 readOnlyDirectory}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace

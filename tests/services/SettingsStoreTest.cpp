#include "platform/services/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../support/Files.h"
#include "../support/TempDir.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
using Value = SettingsStore::Value;

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the path is set here. The data folder does not exist yet, so a test that opens a store
    // straight away also proves that the folder gets made.
    file_ = dir_ / "data" / "settings.db";
  }

  LogFn logger() {
    return [this](std::string_view line) { log_.emplace_back(line); };
  }

  // Matches the marker anywhere in a name, so settings.db.corrupt-1-wal would count beside
  // settings.db.corrupt-1. The folder must exist or the iterator throws, and the order of the
  // results is unspecified.
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  testing::TempDir dir_{"sw-store"};
  fs::path file_;
  std::vector<std::string> log_;
};

using testing::readFile;
using testing::writeFile;

// Builds a database with plain SQLite, the way another program (or a hand edit) would.
void makeDatabase(const fs::path& file, const char* sql) {
  fs::create_directories(file.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  // The message is copied before SQLite's buffer is freed, and the result is asserted only after
  // the close, because a failed ASSERT returns at once and would leave the connection open.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Runs `body` in a forked child and answers its exit code (or -signal if it died).
int runInChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    int code = 99;
    try {
      code = body();
    } catch (...) {
      code = 98;
    }
    // _exit runs no exit handlers and flushes no stdio buffers copied from the parent, so test
    // output is not printed twice. 98 marks an exception that escaped the body, so bodies should
    // return other codes.
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST_F(SettingsStoreTest, AbsentKeysGiveDefaultsAndFolderIsCreated) {
  SettingsStore store(file_, logger());
  EXPECT_TRUE(fs::exists(file_));
  EXPECT_EQ(store.getInt("LevelAchieved"), 0);
  EXPECT_EQ(store.getString("Saved_Name"), "");
  EXPECT_EQ(store.getInt("LevelAchieved", 7), 7);
  EXPECT_EQ(store.getString("Saved_Name", "Sam"), "Sam");
  EXPECT_FALSE(store.hasKey("Mouth"));
  EXPECT_TRUE(store.all().empty());
  EXPECT_TRUE(log_.empty());
}

// Values that break naive SQL building, text handling or integer narrowing.
TEST_F(SettingsStoreTest, ValuesRoundTripAndPersistAcrossReopen) {
  // The last text passes its length, 3, because a plain literal would stop at the NUL and keep
  // only "a". The empty key is an ordinary key here.
  const std::vector<std::pair<std::string, Value>> cases = {
      {"LevelAchieved", 32},
      {"TargetLevel", INT_MAX},
      {"negative", INT_MIN},
      {"zero", 0},
      {"Saved_Name", std::string("Zoë 🐝")},
      {"empty text", std::string()},
      {"digits as text", std::string("12")},
      {"quote'key\"; DROP TABLE settings; --", std::string("'); DELETE FROM settings; --")},
      {"", std::string("empty key")},
      {"nul", std::string("a\0b", 3)},
  };
  {
    SettingsStore store(file_, logger());
    for (const auto& [key, value] : cases) {
      if (const int* n = std::get_if<int>(&value)) {
        store.setInt(key, *n);
      } else {
        store.setString(key, std::get<std::string>(value));
      }
    }
  }
  SettingsStore store(file_, logger());
  const auto all = store.all();
  EXPECT_EQ(all.size(), cases.size());
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(store.hasKey(key));
    ASSERT_EQ(all.count(key), 1u);
    EXPECT_EQ(all.at(key), value);
    if (const int* n = std::get_if<int>(&value)) {
      // -5 and "fb" occur in no case, so getting one back can only mean that the fallback was
      // used.
      EXPECT_EQ(store.getInt(key, -5), *n);
      EXPECT_EQ(store.getString(key, "fb"), "fb");  // an integer is not a text
    } else {
      EXPECT_EQ(store.getString(key, "fb"), std::get<std::string>(value));
      EXPECT_EQ(store.getInt(key, -5), -5);  // not even "12"
    }
  }
  EXPECT_TRUE(log_.empty());
}

TEST_F(SettingsStoreTest, OverwriteReplacesValueAndType) {
  SettingsStore store(file_, logger());
  store.setInt("Saved_Avatar", 3);
  store.setInt("Saved_Avatar", 5);
  EXPECT_EQ(store.getInt("Saved_Avatar"), 5);
  // A key holds one value of one type. Text replaces the integer's row instead of joining it, so
  // the integer read falls back to -1 and all() still counts one entry.
  store.setString("Saved_Avatar", "five");
  EXPECT_EQ(store.getInt("Saved_Avatar", -1), -1);
  EXPECT_EQ(store.getString("Saved_Avatar"), "five");
  EXPECT_EQ(store.all().size(), 1u);
  store.deleteKey("Saved_Avatar");
  store.deleteKey("never there");
  EXPECT_FALSE(store.hasKey("Saved_Avatar"));
  EXPECT_EQ(store.getString("Saved_Avatar", "gone"), "gone");
}

// A second connection stands for anything else that changes the file: a cached read would
// answer the old value.
TEST_F(SettingsStoreTest, ReadsAreNotCached) {
  SettingsStore reader(file_, logger());
  EXPECT_EQ(reader.getInt("Foot"), 0);
  SettingsStore writer(file_, logger());
  writer.setInt("Foot", 1);
  EXPECT_EQ(reader.getInt("Foot"), 1);
  writer.deleteKey("Foot");
  EXPECT_FALSE(reader.hasKey("Foot"));
}

TEST_F(SettingsStoreTest, ObserverSeesCommittedWritesOnly) {
  SettingsStore store(file_, logger());
  std::vector<std::pair<std::string, Value>> seen;
  store.setWriteObserver([&](const std::string& key, const Value& value) {
    // Called after the commit: another connection already reads the new value.
    SettingsStore other(file_, {});
    EXPECT_TRUE(other.hasKey(key));
    seen.emplace_back(key, value);
  });
  store.setInt("LevelAchieved", 2);
  store.setString("Saved_Name", "Ana");
  store.deleteKey("LevelAchieved");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (std::pair<std::string, Value>{"LevelAchieved", 2}));
  EXPECT_EQ(seen[1], (std::pair<std::string, Value>{"Saved_Name", std::string("Ana")}));

  // Once closed, the store throws on a write but answers a read with its fallback. The refused
  // write is not reported either, so seen stays at the two sets; the delete was never reported.
  store.close();
  EXPECT_THROW(store.setInt("LevelAchieved", 3), StoreError);
  EXPECT_EQ(store.getInt("LevelAchieved", 9), 9);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(SettingsStoreTest, EmptyFileIsANewStoreNotACorruptOne) {
  writeFile(file_, "");
  SettingsStore store(file_, logger());
  store.setInt("Leg", 1);
  EXPECT_EQ(store.getInt("Leg"), 1);
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(asideFiles().empty());
}

// A new store is made in one go and is in its own file once open() returns, not only in the
// log beside it: the file alone, as a power cut could leave it, is a store of ours.
TEST_F(SettingsStoreTest, NewStoreIsInItsFileWhenOpenReturns) {
  for (const bool emptyFileFirst : {false, true}) {
    SCOPED_TRACE(emptyFileFirst ? "an empty file" : "no file");
    fs::remove_all(file_.parent_path());
    if (emptyFileFirst) writeFile(file_, "");
    // The store stays open during the copy. Closing the last connection would fold the log into
    // the file and hide a setup that had reached only the log.
    SettingsStore store(file_, logger());
    const fs::path copy = dir_ / "copy" / "settings.db";
    fs::create_directories(copy.parent_path());
    fs::remove(copy);
    fs::copy_file(file_, copy);  // without its -wal and -shm

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // Two scalar subqueries give exactly one row: the application id, and the number of schema
    // entries named settings, which would be 0 if the table were still only in the log.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT (SELECT application_id FROM pragma_application_id), "
                                     "(SELECT count(*) FROM sqlite_schema WHERE name = 'settings');",
                                 -1, &s, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // The unusable cases further down write the same id in decimal, 1398231892.
    EXPECT_EQ(sqlite3_column_int(s, 0), 0x53575354);
    EXPECT_EQ(sqlite3_column_int(s, 1), 1);
    sqlite3_finalize(s);
    sqlite3_close(db);

    // And it is used as it is: nothing moved aside, and a write there holds.
    SettingsStore fromCopy(copy, logger());
    fromCopy.setInt("Leg", 2);
    EXPECT_EQ(SettingsStore(copy, {}).getInt("Leg"), 2);
    EXPECT_TRUE(log_.empty()) << log_.front();
    EXPECT_TRUE(asideFiles().empty());
  }
}

// One way to spoil the file. The name becomes the end of the test's name, so it must be unique and
// hold only letters, digits or underscores. The function gets the path before its folder exists.
struct UnusableCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};
void PrintTo(const UnusableCase& c, std::ostream* out) { *out << c.name; }

void makeTruncatedStore(const fs::path& file) {
  {
    // 400 values of 300 characters take at least 120,000 bytes, so cutting the file to a third
    // removes data while the header at its start survives. The block closes the store first, so
    // that the data is in the file and not in its log when the size is taken.
    SettingsStore store(file, {});
    for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(300, 'x'));
  }
  fs::resize_file(file, fs::file_size(file) / 3);
}

class UnusableStoreTest : public SettingsStoreTest,
                          public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableStoreTest, IsMovedAsideOnceAndStoreStartsOver) {
  GetParam().make(file_);
  // Read before the store touches the file. A directory or a dangling link is no regular file and
  // leaves this empty, which skips the comparison of contents below.
  const std::string original = fs::is_regular_file(file_) ? readFile(file_) : std::string();

  {
    SettingsStore store(file_, logger());
    EXPECT_EQ(store.getInt("LevelAchieved"), 0);
    store.setInt("LevelAchieved", 4);
  }
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("moved it to"), std::string::npos) << log_[0];
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside[0].filename(), "settings.db.corrupt-1");
  if (!original.empty()) {
    EXPECT_EQ(readFile(aside[0]), original);  // kept exactly as found
  }

  // The new store is sound: reopening logs nothing and keeps the write.
  SettingsStore again(file_, logger());
  EXPECT_EQ(again.getInt("LevelAchieved"), 4);
  EXPECT_EQ(log_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableStoreTest,
    ::testing::Values(
        UnusableCase{
            "Garbage",
            [](const fs::path& f) {
              std::string bytes(5000, '\x5a');
              bytes.append("not a database");
              writeFile(f, bytes);
            }},
        UnusableCase{
            "HeaderOnly",
            [](const fs::path& f) { writeFile(f, std::string("SQLite format 3\0", 16)); }},
        UnusableCase{"Truncated", makeTruncatedStore},
        UnusableCase{"ForeignSchema",
                     [](const fs::path& f) {
                       makeDatabase(f,
                                    "CREATE TABLE highscores(name TEXT, score INT);"
                                    "INSERT INTO highscores VALUES('ann', 3);");
                     }},
        UnusableCase{"OurIdButNoTable",
                     [](const fs::path& f) {
                       makeDatabase(f,
                                    "PRAGMA application_id=1398231892; PRAGMA user_version=1;"
                                    "CREATE TABLE other(x);");
                     }},
        UnusableCase{"NewerVersion",
                     [](const fs::path& f) {
                       // The id fits and a settings table exists, so this case turns on
                       // user_version 9, where the one above has 1.
                       makeDatabase(f,
                                    "PRAGMA application_id=1398231892; PRAGMA user_version=9;"
                                    "CREATE TABLE settings(key TEXT PRIMARY KEY, value);");
                     }},
        UnusableCase{"Directory", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
        UnusableCase{"DanglingLink",
                     [](const fs::path& f) {
                       fs::create_directories(f.parent_path());
                       // The target's folder is missing too, so SQLite cannot create a file
                       // through the link, while a check that follows links would report that
                       // nothing is there.
                       fs::create_symlink(f.parent_path() / "gone" / "settings.db", f);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// Another program died with its data still in the write-ahead log. The log belongs to the
// file it was written for: it must go aside with it, or SQLite would replay it into the
// fresh store.
TEST_F(SettingsStoreTest, LeftoverLogGoesAsideWithItsFile) {
  fs::create_directories(file_.parent_path());
  const int code = runInChild([&] {
    sqlite3* db = nullptr;
    if (sqlite3_open(file_.c_str(), &db) != SQLITE_OK) return 1;
    const char* sql =
        "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
        "CREATE TABLE highscores(name TEXT, score INT); INSERT INTO highscores VALUES('ann', 3);";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return 2;
    return 0;  // exits without closing: the log is not folded back into the file
  });
  ASSERT_EQ(code, 0);
  ASSERT_GT(fs::file_size(file_.string() + "-wal"), 0u);

  {
    SettingsStore store(file_, logger());
    store.setInt("GameComplete", 1);
  }
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_TRUE(fs::exists(file_.string() + ".corrupt-1"));
  // SQLite looks for a log under the database's name plus -wal, so the number must come before
  // that ending. With any other name the log would no longer belong to the moved file.
  EXPECT_TRUE(fs::exists(file_.string() + ".corrupt-1-wal"));

  // What was moved aside is still the other program's intact data.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((file_.string() + ".corrupt-1").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT score FROM highscores;", -1, &stmt, nullptr), SQLITE_OK);
  // Automatic checkpoints were off, so the row was only in the log. Reading 3 shows that the moved
  // pair still matches.
  EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 3);
  sqlite3_finalize(stmt);
  sqlite3_close(db);

  SettingsStore store(file_, logger());
  EXPECT_EQ(store.getInt("GameComplete"), 1);
  EXPECT_EQ(log_.size(), 1u);
}

// Two games started at once on an empty folder both find no store and both create it; the
// one that comes second must take the first one's store, not fail on it.
TEST_F(SettingsStoreTest, GamesStartedAtOnceOnAnEmptyFolderBothOpenTheStore) {
  // Whether the games collide depends on timing, so the race is run twelve times, each in a folder
  // that does not exist yet.
  for (int trial = 0; trial < 12; ++trial) {
    SCOPED_TRACE(trial);
    const fs::path file = dir_ / ("trial" + std::to_string(trial)) / "settings.db";
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int game = 0; game < 3; ++game) {
      const pid_t pid = fork();
      if (pid == 0) {
        close(gate[1]);
        char go = 0;
        // The children wait here until the parent has forked them all and writes one byte for
        // each. Exit code 97 means no byte came, 96 a wrong value read back, 98 an exception.
        if (read(gate[0], &go, 1) != 1) _exit(97);
        try {
          SettingsStore store(file, [game](std::string_view line) {
            std::fprintf(stderr, "game %d: %.*s\n", game, static_cast<int>(line.size()), line.data());
          });
          store.setInt("game" + std::to_string(game), game + 1);
          // _exit skips the store's destructor, so the parent later opens a file that its users
          // never closed. Storing game + 1 keeps game 0 apart from the default 0.
          _exit(store.getInt("game" + std::to_string(game)) == game + 1 ? 0 : 96);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "game %d: %s\n", game, e.what());
          _exit(98);
        }
      }
      children.push_back(pid);
    }
    close(gate[0]);
    const char go[3] = {1, 1, 1};
    ASSERT_EQ(write(gate[1], go, 3), 3);
    close(gate[1]);
    for (pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    SettingsStore store(file, logger());
    for (int game = 0; game < 3; ++game) EXPECT_EQ(store.getInt("game" + std::to_string(game)), game + 1);
    EXPECT_TRUE(log_.empty()) << log_.front();
  }
}

TEST_F(SettingsStoreTest, SecondCorruptionDoesNotOverwriteTheFirst) {
  writeFile(file_, std::string(4096, 'A'));
  SettingsStore(file_, logger()).close();
  writeFile(file_, std::string(4096, 'B'));
  SettingsStore(file_, logger()).close();
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_EQ(readFile(file_.string() + ".corrupt-1"), std::string(4096, 'A'));
  EXPECT_EQ(readFile(file_.string() + ".corrupt-2"), std::string(4096, 'B'));
}

TEST_F(SettingsStoreTest, UnusableLocationThrows) {
  writeFile(dir_ / "blocker", "a file where the folder should be");
  SettingsStore store;
  EXPECT_THROW(store.open(dir_ / "blocker" / "settings.db", logger()), StoreError);
  EXPECT_FALSE(store.isOpen());
}

// The file-size limit makes the disk "full" for this process only, which works even for root
// (where a read-only folder would not stop anything).
TEST_F(SettingsStoreTest, FailedWriteThrowsAndChangesNothing) {
  SettingsStore(file_, {}).setInt("LevelAchieved", 7);

  const int code = runInChild([&] {
    // Crossing the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with an error that SQLite can pass on.
    signal(SIGXFSZ, SIG_IGN);
    SettingsStore store(file_, {});
    int observed = 0;
    store.setWriteObserver([&](const std::string&, const Value&) { ++observed; });
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit saved = limit;
    // Only the soft limit is lowered, since a process without privileges could not raise the hard
    // one again. The store is already open, so the limit hits the 20,000-character write and not
    // the opening.
    limit.rlim_cur = 512;
    setrlimit(RLIMIT_FSIZE, &limit);
    // Each failed check sets its own bit, so 6 would mean that the old value was lost and the new
    // key appeared. The largest sum is 31, clear of the 98 and 99 used by runInChild.
    int result = 0;
    try {
      store.setString("Saved_Name", std::string(20000, 'n'));
      result |= 1;  // reported as saved
    } catch (const StoreError&) {
    }
    if (store.getInt("LevelAchieved") != 7) result |= 2;
    if (store.hasKey("Saved_Name")) result |= 4;
    if (observed != 0) result |= 8;
    setrlimit(RLIMIT_FSIZE, &saved);
    store.setInt("Mouth", 1);  // room on the disk again: the store carries on
    if (observed != 1) result |= 16;
    return result;
  });
  EXPECT_EQ(code, 0);

  SettingsStore store(file_, logger());
  EXPECT_EQ(store.getInt("LevelAchieved"), 7);
  EXPECT_FALSE(store.hasKey("Saved_Name"));
  EXPECT_EQ(store.getInt("Mouth"), 1);
  EXPECT_TRUE(log_.empty());
}

// Takes away this process's right to write what it does not own: as root (who writes
// anywhere) it becomes "nobody". False when that cannot be done.
bool actAsAnOrdinaryUser() {
  if (geteuid() != 0) return true;
  return setgid(65534) == 0 && setuid(65534) == 0 && geteuid() == 65534;
}

// A store that cannot be written is read, never moved aside, and the session plays on with
// its writes in memory; the file is as it was afterwards.
TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenIsReadAndPlayedWithoutSaving) {
  struct Case {
    const char* name;
    mode_t folderMode, fileMode;
    bool storeThere;
    const char* why;
  };
  const Case cases[] = {
      {"read-only folder", 0555, 0644, true, "read-only folder"},
      {"store file without write access", 0777, 0444, true, "read-only file"},
      {"read-only folder, no store yet", 0555, 0644, false, "read-only folder"},
  };
  fs::permissions(dir_.path(), fs::perms(0755));  // the child must reach the folder
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(file_.parent_path());
    fs::create_directories(file_.parent_path());
    if (c.storeThere) {
      SettingsStore store(file_, {});
      store.setInt("LevelAchieved", 7);
      store.setString("Saved_Name", "Ana");
    }
    const std::string before = c.storeThere ? readFile(file_) : std::string();
    if (c.storeThere) fs::permissions(file_, fs::perms(c.fileMode));
    fs::permissions(file_.parent_path(), fs::perms(c.folderMode));
    const int code = runInChild([&] {
      if (!actAsAnOrdinaryUser()) return 50;
      std::vector<std::string> log;
      SettingsStore store(file_, [&](std::string_view l) { log.emplace_back(l); });
      int result = 0;
      if (log != std::vector<std::string>{std::string("SettingsStore: progress cannot be saved: ") + c.why}) result |= 1;
      if (!store.readOnly() || store.saveProblem() != c.why) result |= 2;
      if (store.getInt("LevelAchieved") != (c.storeThere ? 7 : 0)) result |= 4;
      int observed = 0;
      store.setWriteObserver([&](const std::string&, const Value&) { ++observed; });
      store.setInt("LevelAchieved", 8);  // the session goes on as if saved
      store.setString("Mouth", "text");
      store.deleteKey("Saved_Name");
      if (store.getInt("LevelAchieved") != 8 || store.getString("Mouth") != "text" || store.hasKey("Saved_Name")) result |= 8;
      const auto all = store.all();
      if (all.size() != 2 || std::get<int>(all.at("LevelAchieved")) != 8) result |= 16;
      if (observed != 2) result |= 32;
      return result;
    });
    fs::permissions(file_.parent_path(), fs::perms(0755));
    if (c.storeThere) fs::permissions(file_, fs::perms(0644));
    EXPECT_EQ(code, 0);
    if (c.storeThere) {
      EXPECT_EQ(readFile(file_), before) << "the store is as it was";
    } else {
      EXPECT_FALSE(fs::exists(file_)) << "nothing was made";
    }
    EXPECT_TRUE(asideFiles().empty()) << "a healthy store is never moved aside";
  }
}

// The disk full at start (a file-size limit, which holds for root too): the store reads
// fine and the game plays on; saved progress is all there afterwards.
TEST_F(SettingsStoreTest, AFullDiskAtStartStillReadsTheStore) {
  {
    SettingsStore store(file_, {});
    store.setInt("LevelAchieved", 5);
  }
  const int code = runInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<std::string> log;
    SettingsStore store(file_, [&](std::string_view l) { log.emplace_back(l); });
    int result = 0;
    if (store.getInt("LevelAchieved") != 5) result |= 1;
    if (!store.readOnly() || log.size() != 1 || log[0].find("progress cannot be saved") == std::string::npos) result |= 2;
    store.setInt("LevelAchieved", 6);
    if (store.getInt("LevelAchieved") != 6) result |= 4;
    return result;
  });
  EXPECT_EQ(code, 0);
  SettingsStore store(file_, logger());
  EXPECT_EQ(store.getInt("LevelAchieved"), 5);
  EXPECT_FALSE(store.readOnly());
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(asideFiles().empty());
}

// A writer is killed at varied moments (while opening, between writes, inside a write); every
// write it was told had returned must be there afterwards, and the file must open cleanly.
TEST_F(SettingsStoreTest, KilledWriterKeepsEveryAcknowledgedWrite) {
  constexpr int kKeys = 8;
  constexpr int kRounds = 30;
  // -1 means no acknowledged write. It is also the fallback when the keys are read back, so a key
  // that was never written compares equal.
  std::vector<int> lastAcked(kKeys, -1);
  std::mt19937 rng(20261222);
  int next = 0;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int start = next;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      try {
        SettingsStore store(file_, {});
        for (int i = start;; ++i) {
          // Keys cycle through k0 to k7, so write 53 goes to k5. Its number is sent only after
          // setInt has returned, which makes each number in the pipe a completed write.
          store.setInt("k" + std::to_string(i % kKeys), i);
          if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
        }
      } catch (...) {
        _exit(3);
      }
    }
    // The parent must give up its own write end, or the draining loop after the kill would wait
    // forever instead of reaching end of file.
    close(fds[1]);

    int maxAcked = -1;
    // Takes one number from the pipe and answers false at end of file. Numbers must start at this
    // round's first and rise by one, so a skipped acknowledgement fails the test.
    auto readAck = [&]() {
      int i = 0;
      if (read(fds[0], &i, sizeof i) != sizeof i) return false;
      EXPECT_EQ(i, maxAcked < 0 ? start : maxAcked + 1);
      maxAcked = i;
      lastAcked[i % kKeys] = i;
      return true;
    };
    // Three kinds of round vary the moment of the kill: after a blind wait below 3 ms, which can
    // fall within opening; right after 0 to 24 acknowledgements; or after those and a further wait
    // below 0.4 ms.
    if (round % 3 == 1) {
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
    } else {
      const int acks = static_cast<int>(rng() % 25);
      for (int n = 0; n < acks && readAck(); ++n) {
      }
      if (round % 3 == 2) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 400));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself with " << WEXITSTATUS(status);
    // Numbers still in the pipe when the writer died count as well, since those writes had
    // returned.
    while (readAck()) {
    }
    close(fds[0]);

    // At most one write was in flight when the kill came: it may or may not have landed.
    const int inFlight = maxAcked < 0 ? start : maxAcked + 1;
    SettingsStore store(file_, logger());
    for (int k = 0; k < kKeys; ++k) {
      const int stored = store.getInt("k" + std::to_string(k), -1);
      const bool inFlightLanded = stored == inFlight && inFlight % kKeys == k;
      EXPECT_TRUE(stored == lastAcked[k] || inFlightLanded)
          << "key k" << k << " holds " << stored << ", last acknowledged " << lastAcked[k];
      if (inFlightLanded) lastAcked[k] = inFlight;
    }
    next = inFlight + 1;
    ASSERT_TRUE(log_.empty()) << log_.front();
    ASSERT_TRUE(asideFiles().empty());
  }
}

}  // namespace
}  // namespace sw

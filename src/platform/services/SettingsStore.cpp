#include "platform/services/SettingsStore.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <optional>
#include <thread>
#include <system_error>
#include <utility>
#include <vector>

namespace sw {
namespace {

namespace fs = std::filesystem;

// Marks a file as ours ("SWST") so that another program's database is never taken for a
// store and written over. Bump kSchemaVersion with a migration when the table changes.
constexpr int kApplicationId = 0x53575354;
constexpr int kSchemaVersion = 1;

// One row per key. The value column has no declared type, so SQLite keeps the storage class
// it was bound with: an INTEGER row is an integer setting, a TEXT row a text setting, and the
// text "12" never turns into the number 12.
constexpr const char* kCreateSchema =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;";

// A second program (another copy of the game) may hold the lock for a moment.
constexpr int kBusyTimeoutMs = 2000;
constexpr int kRetryMs = 5;

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt); }
};

// Leaves a kept statement ready for its next use and releases its read lock, however the
// step ended, so a finished read never holds up a checkpoint.
class ResetGuard {
 public:
  explicit ResetGuard(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ResetGuard(const ResetGuard&) = delete;
  ResetGuard& operator=(const ResetGuard&) = delete;
  ~ResetGuard() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

 private:
  sqlite3_stmt* stmt_;
};

// SQLite reads a null pointer as SQL NULL, and an empty string_view may carry one.
void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  static const char kEmpty[] = "";
  sqlite3_bind_text(stmt, index, text.empty() ? kEmpty : text.data(), static_cast<int>(text.size()),
                    SQLITE_STATIC);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string();
}

// Why a file cannot serve as a store; empty when it can.
struct Verdict {
  bool unusable = false;  // move it aside and start over
  bool empty = false;     // a new (or never initialised) database: create the table
  std::string reason;
  int code = 0;           // the error that made it unusable, when one did
};

bool isDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN ||
         primary == SQLITE_PERM || primary == SQLITE_AUTH;
}

}  // namespace

struct SettingsStore::Impl {
  fs::path file;
  LogFn log;
  sqlite3* db = nullptr;
  int failedCode = 0;  // the extended code of the last failure thrown
  // Read-only: why the store cannot be written, and what this session wrote all the same
  // (nullopt: deleted), read back before the file.
  std::string saveProblem;
  std::map<std::string, std::optional<Value>, std::less<>> unsaved;
  Statement selectValue;
  Statement selectAll;
  Statement upsert;
  Statement remove;

  ~Impl() { closeDb(); }

  void logLine(const std::string& line) const {
    if (log) log("SettingsStore: " + line);
  }

  std::string errorText() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  [[noreturn]] void fail(const std::string& what) {
    failedCode = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    throw StoreError("SettingsStore: " + what + " (" + file.string() + "): " + errorText());
  }

  // Steps the kept value lookup for `key`: true with its row ready to read, false when the
  // key is not stored. The caller's ResetGuard on selectValue ends the read.
  bool findValue(std::string_view key) {
    sqlite3_stmt* s = selectValue.stmt;
    bindText(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) fail("cannot read \"" + std::string(key) + "\"");
    return true;
  }

  void closeDb() {
    for (Statement* s : {&selectValue, &selectAll, &upsert, &remove}) {  // NOLINT
      sqlite3_finalize(s->stmt);
      s->stmt = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  // Opens the connection only; SQLite reads the file at the first statement.
  int openDb() {
    closeDb();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not fold a leftover log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return rc;
  }

  void exec(const char* sql, const char* what) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(what);
  }

  // Runs a query of one row and one integer column.
  int queryInt(const char* sql, int* out) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    *out = sqlite3_column_int(s.stmt, 0);
    return SQLITE_OK;
  }

  // Reads the file (never writes it, so a file that is not ours stays as it was) and decides
  // whether it can be used. Errors that say nothing about the file (locked, out of memory,
  // I/O) throw: moving a good store aside because another program held it would lose it.
  Verdict inspect() {
    auto readError = [&](int rc, const char* what) -> Verdict {
      if (isDamageCode(rc)) return {true, false, std::string(what) + " (" + errorText() + ")", rc};
      fail("cannot read the store");
    };

    // One read transaction for all the checks: another game may create the store in between,
    // and its id read before and its table read after would look like another program's file.
    if (sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK) fail("cannot read the store");
    struct EndRead {
      sqlite3* db;
      ~EndRead() { sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr); }
    } endRead{db};

    Verdict verdict;
    {
      Statement check;
      int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &check.stmt, nullptr);
      if (rc != SQLITE_OK) return readError(rc, "is unreadable");
      rc = sqlite3_step(check.stmt);
      if (rc != SQLITE_ROW) return readError(rc, "is unreadable");
      const std::string first = columnText(check.stmt, 0);
      if (first != "ok") return {true, false, "is damaged (" + first + ")"};
    }

    int appId = 0;
    int version = 0;
    int objects = 0;
    int rc = queryInt("PRAGMA application_id;", &appId);
    if (rc == SQLITE_OK) rc = queryInt("PRAGMA user_version;", &version);
    if (rc == SQLITE_OK) rc = queryInt("SELECT count(*) FROM sqlite_schema;", &objects);
    if (rc != SQLITE_OK) return readError(rc, "is unreadable");

    if (appId == 0 && version == 0 && objects == 0) {
      verdict.empty = true;
      return verdict;
    }
    if (appId != kApplicationId) return {true, false, "holds another program's data"};
    if (version != kSchemaVersion) {
      return {true, false, "has store version " + std::to_string(version)};
    }

    // Ours and the right version, but check the table itself: a hand-edited file must not
    // fail on every later read instead.
    Statement columns;
    rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid;", -1,
                            &columns.stmt, nullptr);
    if (rc != SQLITE_OK) return readError(rc, "is unreadable");
    std::vector<std::string> names;
    while ((rc = sqlite3_step(columns.stmt)) == SQLITE_ROW) {
      names.push_back(columnText(columns.stmt, 0));
    }
    if (rc != SQLITE_DONE) return readError(rc, "is unreadable");
    if (names != std::vector<std::string>{"key", "value"}) {
      return {true, false, "has a foreign table layout"};
    }
    return verdict;
  }

  // Renames the file and the journal files that belong to it to the first free
  // "<file>.corrupt-N" (and "-wal", "-journal"). Returns the new name.
  fs::path moveAside() {
    closeDb();
    const std::string base = file.string();
    std::error_code ec;
    fs::path aside;
    for (int n = 1;; ++n) {
      aside = base + ".corrupt-" + std::to_string(n);
      const bool taken = fs::exists(fs::symlink_status(aside, ec)) ||
                         fs::exists(fs::symlink_status(aside.string() + "-wal", ec)) ||
                         fs::exists(fs::symlink_status(aside.string() + "-journal", ec));
      if (!taken) break;
    }
    // The journals go first: left behind, one would be replayed into the fresh store.
    for (const char* suffix : {"-wal", "-journal"}) {
      const fs::path side = base + suffix;
      if (!fs::exists(fs::symlink_status(side, ec))) continue;
      if (fs::is_regular_file(side, ec) && fs::file_size(side, ec) == 0 && fs::remove(side, ec)) {
        continue;  // an empty log holds nothing worth keeping
      }
      fs::rename(side, aside.string() + suffix, ec);
      if (ec && !fs::remove(side, ec)) {
        throw StoreError("SettingsStore: cannot move " + side.string() + " aside: " + ec.message());
      }
    }
    fs::rename(file, aside, ec);
    if (ec) {
      throw StoreError("SettingsStore: cannot move the unusable store " + base +
                       " aside: " + ec.message());
    }
    // The shared-memory index is rebuilt from the log; an old one must not describe the new file.
    fs::remove(base + "-shm", ec);
    return aside;
  }

  void configure(bool createSchema) {
    // WAL: a commit appends to the log and never rewrites pages of the main file in place,
    // so a process killed at any instant leaves the old state or the new one, both readable;
    // the log is replayed at the next open. synchronous=FULL syncs the log at every commit,
    // so a write that has returned also survives a power cut, not only a killed process
    // (NORMAL would only guarantee the latter). Writes are a handful per scene, so the sync
    // costs nothing the player notices. If the file system refuses WAL, SQLite stays in its
    // rollback-journal mode, which FULL makes equally safe.
    //
    // Switching a new file to WAL needs it to itself, and SQLite answers "busy" at once rather
    // than waiting while another game opening the same new file holds it: retry for as long as
    // any other lock is waited for.
    //
    // A new store in WAL is made without a sync per step (the switch to WAL alone would take
    // four, the first commit three more), then made durable at once by one full checkpoint
    // before open() returns. Nothing the player saved is in the file before that, and a
    // creation cut short leaves a file the next start finds empty or moves aside.
    if (createSchema) exec("PRAGMA synchronous=OFF;", "cannot set the sync mode");
    bool wal = false;
    for (int waited = 0;; waited += kRetryMs) {
      Statement mode;
      int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL;", -1, &mode.stmt, nullptr);
      if (rc == SQLITE_OK) rc = sqlite3_step(mode.stmt);
      if (rc == SQLITE_ROW) {
        wal = columnText(mode.stmt, 0) == "wal";
        break;
      }
      if ((rc & 0xff) != SQLITE_BUSY || waited >= kBusyTimeoutMs) fail("cannot set the journal mode");
      std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
    // Without WAL every commit syncs as it always did.
    if (!wal) exec("PRAGMA synchronous=FULL;", "cannot set the sync mode");
    if (createSchema) createStore();
    exec("PRAGMA synchronous=FULL;", "cannot set the sync mode");
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (createSchema && wal) makeDurable();
    prepare(selectValue, "SELECT value FROM settings WHERE key = ?1;");
    prepare(selectAll, "SELECT key, value FROM settings ORDER BY key;");
    prepare(upsert,
            "INSERT INTO settings(key, value) VALUES(?1, ?2) "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value;");
    prepare(remove, "DELETE FROM settings WHERE key = ?1;");
  }

  // Creates the table in an empty file. Another game started at the same moment may have found
  // the file empty too and created it first: the write lock tells, and its store is used.
  void createStore() {
    exec("BEGIN IMMEDIATE;", "cannot create the store");
    int objects = 0;
    if (queryInt("SELECT count(*) FROM sqlite_schema;", &objects) != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
      fail("cannot create the store");
    }
    if (objects > 0) {
      sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
      const Verdict other = inspect();
      if (other.unusable || other.empty) fail("the store made by another game at the same time " + other.reason);
      return;
    }
    std::string sql = kCreateSchema;
    sql += "PRAGMA application_id=" + std::to_string(kApplicationId);
    sql += ";PRAGMA user_version=" + std::to_string(kSchemaVersion);
    sql += ";COMMIT;";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      const std::string message = errorText();
      sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
      throw StoreError("SettingsStore: cannot create the store (" + file.string() + "): " + message);
    }
  }

  // Syncs everything written so far in WAL: a full checkpoint copies the log into the file and
  // syncs both (and the folder, for a new log). Should another game's read hold it back, the
  // log and the file are synced as they are, which keeps the same state.
  void makeDurable() {
    int logFrames = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &copied);
    if (rc == SQLITE_OK && logFrames >= 0 && copied == logFrames) return;
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) fail("cannot save the new store");
    for (const int which : {SQLITE_FCNTL_JOURNAL_POINTER, SQLITE_FCNTL_FILE_POINTER}) {
      sqlite3_file* f = nullptr;
      if (sqlite3_file_control(db, "main", which, &f) != SQLITE_OK || !f || !f->pMethods ||
          f->pMethods->xSync(f, SQLITE_SYNC_FULL) != SQLITE_OK)
        fail("cannot save the new store");
    }
  }

  void prepare(Statement& s, const char* sql) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s.stmt, nullptr) != SQLITE_OK) {
      fail("cannot prepare a statement");
    }
  }

  // Opens the file for reading only, for a session whose progress cannot be saved: first
  // with its log, then, where not even the log's index can be made (a read-only or full
  // disk), as a file nobody changes. False when neither reads as a sound store; a store
  // that is sound but empty is read as having no settings.
  bool openReadOnly() {
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
      if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
        uri += static_cast<char>(c);
      } else {
        static const char* kHex = "0123456789ABCDEF";
        uri += '%';
        uri += kHex[c >> 4];
        uri += kHex[c & 15];
      }
    }
    for (const char* how : {"?mode=ro", "?immutable=1"}) {
      closeDb();
      if (sqlite3_open_v2((uri + how).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_EXRESCODE,
                          nullptr) != SQLITE_OK)
        continue;
      sqlite3_busy_timeout(db, kBusyTimeoutMs);
      try {
        const Verdict verdict = inspect();
        if (verdict.unusable) continue;
        if (verdict.empty) {
          closeDb();
          return true;
        }
        prepare(selectValue, "SELECT value FROM settings WHERE key = ?1;");
        prepare(selectAll, "SELECT key, value FROM settings ORDER BY key;");
        return true;
      } catch (const StoreError&) {
      }
    }
    closeDb();
    return false;
  }

  // Why nothing can be saved at `file` now, before anything is tried: a folder or a file
  // without write access (for this user, or a read-only file system). Empty when writable.
  std::string unwritable() const {
    std::error_code ec;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    // The store's log and its index are made beside it: the folder must take new files.
    if (::access(folder.c_str(), W_OK) != 0) return "read-only folder";
    if (fs::exists(file, ec) && ::access(file.c_str(), W_OK) != 0) return "read-only file";
    return {};
  }

  void playWithoutSaving(const std::string& why) {
    saveProblem = why;
    logLine("progress cannot be saved: " + why);
  }

  // Opens, checks and, when needed, replaces the file. One attempt at replacing: a fresh file
  // that fails as well means the location itself is unusable.
  void openChecked() {
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      const fs::path aside = moveAside();
      logLine(file.string() + " is not a file; moved it to " + aside.string() +
              " and started a new store with default settings");
    } else if (fs::is_symlink(fs::symlink_status(file, ec)) && !fs::exists(status)) {
      const fs::path aside = moveAside();
      logLine(file.string() + " is a link to nothing; moved it to " + aside.string() +
              " and started a new store with default settings");
    }

    for (int attempt = 0;; ++attempt) {
      const int rc = openDb();
      Verdict verdict;
      if (rc != SQLITE_OK) {
        if (!isDamageCode(rc) || !fs::exists(file, ec)) fail("cannot open");
        verdict = {true, false, std::string("cannot be opened (") + sqlite3_errstr(rc) + ")", rc};
      } else {
        verdict = inspect();
      }
      if (!verdict.unusable) {
        configure(verdict.empty);
        return;
      }
      if (attempt > 0) fail("a new store is unusable too");
      // "Cannot open" says nothing about the file itself (the folder may refuse the log's
      // index): one that reads as a sound store is never moved aside.
      const int primary = verdict.code & 0xff;
      if ((primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_AUTH) && openReadOnly()) {
        playWithoutSaving(std::string("the store cannot be written (") + sqlite3_errstr(verdict.code) + ")");
        return;
      }
      const fs::path aside = moveAside();
      logLine(file.string() + " " + verdict.reason + "; moved it to " + aside.string() +
              " and started a new store with default settings");
    }
  }
};

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::filesystem::path file, LogFn log) {
  open(std::move(file), std::move(log));
}

SettingsStore::~SettingsStore() = default;
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

void SettingsStore::open(std::filesystem::path file, LogFn log) {
  close();
  auto impl = std::make_unique<Impl>();
  impl->file = std::move(file);
  impl->log = std::move(log);
  const fs::path parent = impl->file.parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
      throw StoreError("SettingsStore: cannot create the folder " + parent.string() + ": " +
                       ec.message());
    }
  }
  if (const std::string why = impl->unwritable(); !why.empty()) {
    // Read as it is: nothing is created, moved aside or written there.
    std::error_code ec;
    if (fs::exists(impl->file, ec) && !impl->openReadOnly())
      throw StoreError("SettingsStore: cannot read the store (" + impl->file.string() + ", " + why + ")");
    impl->playWithoutSaving(why);
  } else {
    try {
      impl->openChecked();
    } catch (const StoreError&) {
      // A disk that takes no more (full, or gone read-only) while the store on it reads fine.
      const int primary = impl->failedCode & 0xff;
      std::error_code ec;
      const bool disk = primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_READONLY ||
                        primary == SQLITE_CANTOPEN;
      if (!disk || !fs::is_regular_file(impl->file, ec) || !impl->openReadOnly()) throw;
      impl->playWithoutSaving(primary == SQLITE_FULL ? std::string("the disk is full")
                                                     : std::string("the store cannot be written (") +
                                                           sqlite3_errstr(impl->failedCode) + ")");
    }
  }
  impl_ = std::move(impl);
}

void SettingsStore::close() { impl_.reset(); }

bool SettingsStore::isOpen() const { return impl_ != nullptr; }

const std::filesystem::path& SettingsStore::file() const {
  static const std::filesystem::path kNone;
  return impl_ ? impl_->file : kNone;
}

bool SettingsStore::readOnly() const { return impl_ && !impl_->saveProblem.empty(); }

const std::string& SettingsStore::saveProblem() const {
  static const std::string kNone;
  return impl_ ? impl_->saveProblem : kNone;
}

const SettingsStore::Value* SettingsStore::unsaved(std::string_view key, bool& known) const {
  known = false;
  if (!impl_) return nullptr;
  const auto it = impl_->unsaved.find(key);
  if (it == impl_->unsaved.end()) return nullptr;
  known = true;
  return it->second ? &*it->second : nullptr;
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
  if (!impl_) return fallback;
  bool known = false;
  if (const Value* v = unsaved(key, known); known) return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : fallback;
  if (!impl_->selectValue.stmt) return fallback;
  sqlite3_stmt* s = impl_->selectValue.stmt;
  ResetGuard guard(s);
  if (!impl_->findValue(key) || sqlite3_column_type(s, 0) != SQLITE_INTEGER) return fallback;
  const sqlite3_int64 value = sqlite3_column_int64(s, 0);
  if (value < INT_MIN || value > INT_MAX) return fallback;
  return static_cast<int>(value);
}

std::string SettingsStore::getString(std::string_view key, std::string fallback) const {
  if (!impl_) return fallback;
  bool known = false;
  if (const Value* v = unsaved(key, known); known)
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : fallback;
  if (!impl_->selectValue.stmt) return fallback;
  sqlite3_stmt* s = impl_->selectValue.stmt;
  ResetGuard guard(s);
  if (!impl_->findValue(key) || sqlite3_column_type(s, 0) != SQLITE_TEXT) return fallback;
  return columnText(s, 0);
}

bool SettingsStore::hasKey(std::string_view key) const {
  if (!impl_) return false;
  bool known = false;
  if (const Value* v = unsaved(key, known); known) return v != nullptr;
  if (!impl_->selectValue.stmt) return false;
  ResetGuard guard(impl_->selectValue.stmt);
  return impl_->findValue(key);
}

std::map<std::string, SettingsStore::Value> SettingsStore::all() const {
  std::map<std::string, Value> out;
  if (!impl_) return out;
  sqlite3_stmt* s = impl_->selectAll.stmt;
  auto withUnsaved = [&] {
    for (const auto& [key, value] : impl_->unsaved) {
      if (value) out.insert_or_assign(key, *value);
      else out.erase(key);
    }
    return out;
  };
  if (!s) return withUnsaved();
  ResetGuard guard(s);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::string key = columnText(s, 0);
    if (sqlite3_column_type(s, 1) == SQLITE_TEXT) {
      out.emplace(std::move(key), columnText(s, 1));
    } else if (sqlite3_column_type(s, 1) == SQLITE_INTEGER) {
      const sqlite3_int64 value = sqlite3_column_int64(s, 1);
      if (value >= INT_MIN && value <= INT_MAX) {
        out.emplace(std::move(key), static_cast<int>(value));
      }
    }
  }
  if (rc != SQLITE_DONE) impl_->fail("cannot read the settings");
  return withUnsaved();
}

void SettingsStore::setInt(std::string_view key, int value) { write(key, Value(value)); }

void SettingsStore::setString(std::string_view key, std::string_view value) {
  write(key, Value(std::string(value)));
}

void SettingsStore::write(std::string_view key, const Value& value) {
  if (!impl_) {
    throw StoreError("SettingsStore: cannot write \"" + std::string(key) +
                     "\": the store is not open");
  }
  if (readOnly()) {
    // Kept for this session only; the player was told once that nothing is saved.
    impl_->unsaved.insert_or_assign(std::string(key), value);
    if (observer_) observer_(std::string(key), value);
    return;
  }
  {
    sqlite3_stmt* s = impl_->upsert.stmt;
    ResetGuard guard(s);
    bindText(s, 1, key);
    if (const int* number = std::get_if<int>(&value)) {
      sqlite3_bind_int(s, 2, *number);
    } else {
      bindText(s, 2, std::get<std::string>(value));
    }
    // Outside an explicit transaction the statement is its own transaction: SQLITE_DONE means
    // it has been committed (and synced); anything else has been rolled back.
    if (sqlite3_step(s) != SQLITE_DONE) impl_->fail("cannot write \"" + std::string(key) + "\"");
  }
  if (observer_) observer_(std::string(key), value);
}

void SettingsStore::deleteKey(std::string_view key) {
  if (!impl_) {
    throw StoreError("SettingsStore: cannot delete \"" + std::string(key) +
                     "\": the store is not open");
  }
  if (readOnly()) {
    impl_->unsaved.insert_or_assign(std::string(key), std::nullopt);
    return;
  }
  sqlite3_stmt* s = impl_->remove.stmt;
  ResetGuard guard(s);
  bindText(s, 1, key);
  if (sqlite3_step(s) != SQLITE_DONE) impl_->fail("cannot delete \"" + std::string(key) + "\"");
}

void SettingsStore::setWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

}  // namespace sw

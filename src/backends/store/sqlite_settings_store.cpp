/*
 * Keeps settings as key and value rows in SQLite, using statements prepared once by Open and
 * reused by the methods. The first write after a save begins a transaction, later writes join it,
 * and Save or the destructor commits it. Reads use the same connection, so they see writes not yet
 * saved. A null database_ marks a store that failed to open, and the public methods check it
 * before touching a statement.
 */
#include "backends/store/sqlite_settings_store.h"

#include <sqlite3.h>

#include <system_error>

#include "platform/log.h"

namespace platform {
namespace {

// How long SQLite keeps retrying when another connection holds a lock before it reports an error.
constexpr int kBusyTimeoutMilliseconds = 2000;

}  // namespace

std::filesystem::path SqliteSettingsStore::FileIn(const std::filesystem::path& persistentDataPath) {
  return persistentDataPath / kFileName;
}

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path databaseFile)
    : file_(std::move(databaseFile)) {
  if (Open()) return;
  Log::Error("Settings store \"" + file_.string() + "\" could not be opened: " + openError_);
  // The statements are finalized first, because sqlite3_close_v2 puts off the real closing while
  // any of them exist.
  select_ = {};
  keys_ = {};
  upsert_ = {};
  delete_ = {};
  deleteAll_ = {};
  begin_ = {};
  // A failed open can still leave a handle that must be closed; a null one is ignored.
  sqlite3_close_v2(database_);
  database_ = nullptr;
}

SqliteSettingsStore::~SqliteSettingsStore() {
  if (!database_) return;
  // Closing with a transaction still open would roll it back and lose the writes since the last
  // save.
  Save();
  // Closes once the statement members are finalized after this body.
  sqlite3_close_v2(database_);
}

// On failure it sets openError_ and returns, leaving the constructor to release what was already
// opened.
bool SqliteSettingsStore::Open() {
  std::error_code folderError;
  // A bare file name has no parent, and there is then no folder to create.
  if (file_.has_parent_path())
    std::filesystem::create_directories(file_.parent_path(), folderError);
  if (folderError) {
    openError_ = folderError.message();
    return false;
  }
  if (sqlite3_open_v2(file_.c_str(), &database_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    openError_ = database_ ? sqlite3_errmsg(database_) : "out of memory";
    return false;
  }
  sqlite3_busy_timeout(database_, kBusyTimeoutMilliseconds);

  SqliteStatement journalMode(database_, "PRAGMA journal_mode=WAL");
  if (!journalMode.IsPrepared() || !journalMode.Start() || !journalMode.NextRow()) {
    openError_ = sqlite3_errmsg(database_);
    return false;
  }
  if (journalMode.ColumnText(0) != "wal")
    Log::Warning("Settings store \"" + file_.string() +
                 "\" runs without a write-ahead log (journal mode " + journalMode.ColumnText(0) +
                 ")");
  journalMode.Reset();

  if (!Execute("PRAGMA synchronous=FULL") ||
      !Execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT "
               "NULL) "
               "WITHOUT ROWID")) {
    openError_ = sqlite3_errmsg(database_);
    return false;
  }
  // Prepared after the table is created, since preparing against a missing table fails.
  select_ = SqliteStatement(database_, "SELECT value FROM settings WHERE key = ?1");
  keys_ = SqliteStatement(database_, "SELECT key FROM settings ORDER BY key");
  upsert_ =
      SqliteStatement(database_, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
  delete_ = SqliteStatement(database_, "DELETE FROM settings WHERE key = ?1");
  deleteAll_ = SqliteStatement(database_, "DELETE FROM settings");
  // IMMEDIATE takes the write lock at once, so a lock conflict shows here and not halfway through
  // a group of writes.
  begin_ = SqliteStatement(database_, "BEGIN IMMEDIATE");
  for (const SqliteStatement* statement :
       {&select_, &keys_, &upsert_, &delete_, &deleteAll_, &begin_}) {
    if (!statement->IsPrepared()) {
      openError_ = sqlite3_errmsg(database_);
      return false;
    }
  }
  return true;
}

bool SqliteSettingsStore::Execute(const char* sql) {
  return sqlite3_exec(database_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SqliteSettingsStore::LogDatabaseError(std::string_view what) const {
  Log::Error("Settings store \"" + file_.string() + "\" could not " + std::string(what) + ": " +
             sqlite3_errmsg(database_));
}

// Expects a statement already started with its values. Three writes followed by Save make one
// BEGIN and one COMMIT. If the transaction cannot begin, the write is logged and dropped.
void SqliteSettingsStore::Write(SqliteStatement& statement, std::string_view what) {
  if (!database_) return;
  // Autocommit is off exactly while a transaction is open, so SQLite's own state is asked and no
  // separate flag can drift from it.
  const bool transactionPending = sqlite3_get_autocommit(database_) == 0;
  if (!transactionPending && !(begin_.Start() && begin_.Run())) {
    LogDatabaseError("begin a transaction");
    return;
  }
  // A failure while binding is caught here, which is why the setters do not look at what Start
  // returns.
  if (statement.Failed() || !statement.Run()) LogDatabaseError(what);
}

bool SqliteSettingsStore::HasKey(std::string_view key) const {
  if (!database_) return false;
  bool found = select_.Start(key) && select_.NextRow();
  if (select_.Failed()) LogDatabaseError("read a key");
  // Ends the read. It also clears the failure mark, so the check has to come before it.
  select_.Reset();
  return found;
}

std::string SqliteSettingsStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
  std::string value(defaultValue);
  if (!database_) return value;
  // A stored empty text still replaces the default; only a missing key or a failed read keeps it.
  if (select_.Start(key) && select_.NextRow()) value = select_.ColumnText(0);
  if (select_.Failed()) LogDatabaseError("read a key");
  select_.Reset();
  return value;
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
  if (!database_) return;
  upsert_.Start(key, value);
  Write(upsert_, "store a key");
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
  if (!database_) return;
  delete_.Start(key);
  Write(delete_, "delete a key");
}

void SqliteSettingsStore::DeleteAll() {
  if (!database_) return;
  deleteAll_.Start();
  Write(deleteAll_, "delete all keys");
}

bool SqliteSettingsStore::Save() {
  if (!database_) return false;
  if (sqlite3_get_autocommit(database_) != 0) return true;  // nothing written since the last save
  // If the commit fails and leaves the transaction open, the next Save tries it again.
  if (Execute("COMMIT")) return true;
  LogDatabaseError("save");
  return false;
}

std::vector<std::string> SqliteSettingsStore::Keys() const {
  std::vector<std::string> keys;
  if (!database_) return keys;
  keys_.Start();
  while (keys_.NextRow()) keys.push_back(keys_.ColumnText(0));
  // After an error the keys read so far are still returned.
  if (keys_.Failed()) LogDatabaseError("list the keys");
  return keys;
}

}  // namespace platform

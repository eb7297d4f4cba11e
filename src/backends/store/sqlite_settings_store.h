#pragma once

#include <filesystem>
#include <string>

#include "backends/backend_only.h"
#include "backends/store/sqlite_statement.h"
#include "platform/store/settings_store.h"

struct sqlite3;

namespace platform {

// The settings store kept in one SQLite database file. Writes since the last Save() are held in
// an open transaction; Save() commits it with a full sync of the write-ahead log, so that what
// was saved survives the process being killed right afterwards. Closing the store saves.
// Main thread only.
//
// A store that cannot be opened reports why in OpenError() and a log line, then behaves as an
// empty store that keeps nothing and whose Save() answers false.
class SqliteSettingsStore : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.sqlite";

  // The database file of the settings store in the persistent storage folder.
  static std::filesystem::path FileIn(const std::filesystem::path& persistentDataPath);

  explicit SqliteSettingsStore(std::filesystem::path databaseFile);
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  bool IsOpen() const { return database_ != nullptr; }
  const std::string& OpenError() const { return openError_; }

  bool HasKey(std::string_view key) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool Save() override;
  std::vector<std::string> Keys() const override;

 private:
  bool Open();
  bool Execute(const char* sql);
  // Runs a write inside the pending transaction, logging `what` on failure.
  void Write(SqliteStatement& statement, std::string_view what);
  void LogDatabaseError(std::string_view what) const;

  std::filesystem::path file_;
  sqlite3* database_ = nullptr;
  std::string openError_;
  mutable SqliteStatement select_;
  mutable SqliteStatement keys_;
  SqliteStatement upsert_;
  SqliteStatement delete_;
  SqliteStatement deleteAll_;
  SqliteStatement begin_;
};

}  // namespace platform

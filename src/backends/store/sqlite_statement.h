#pragma once

#include <string>
#include <string_view>

#include "backends/backend_only.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// One prepared statement, reused for every call; values are always bound, never spliced into
// the SQL text.
class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(sqlite3* database, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool IsPrepared() const { return statement_ != nullptr; }

  // Resets the statement and binds `values` to its parameters 1, 2, ... as text.
  template <class... Text>
  bool Start(Text... values) {
    Reset();
    int index = 0;
    return (BindText(++index, values) && ...);
  }
  // True while a row is available; false at the end or on an error (see Failed()).
  bool NextRow();
  // Runs a statement that returns no rows; false on an error.
  bool Run();
  bool Failed() const { return failed_; }
  std::string ColumnText(int column) const;
  // Ends a read before its last row, so that the statement holds no read lock.
  void Reset();

 private:
  bool BindText(int index, std::string_view value);

  sqlite3_stmt* statement_ = nullptr;
  bool failed_ = false;
};

}  // namespace platform

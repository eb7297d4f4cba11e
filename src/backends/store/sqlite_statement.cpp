/*
 * Owns one prepared SQLite statement and steps through its results. A failed bind or step is
 * remembered in failed_, which stops further steps until Reset clears it, so callers can check
 * once at the end.
 */
#include "backends/store/sqlite_statement.h"

#include <sqlite3.h>

#include <utility>

namespace platform {

SqliteStatement::SqliteStatement(sqlite3* database, std::string_view sql) {
  // The length is passed because a string_view need not end in a zero.
  if (sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &statement_,
                         nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)), failed_(other.failed_) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    // Frees the statement held so far, which would otherwise leak; null is ignored.
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
    failed_ = other.failed_;
  }
  return *this;
}

bool SqliteStatement::BindText(int index, std::string_view value) {
  // A null pointer would bind SQL NULL; an empty text must stay an empty text.
  const char* data = value.empty() ? "" : value.data();
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view may end before the statement
  // runs.
  if (sqlite3_bind_text(statement_, index, data, static_cast<int>(value.size()),
                        SQLITE_TRANSIENT) == SQLITE_OK)
    return true;
  failed_ = true;
  return false;
}

void SqliteStatement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  failed_ = false;
}

bool SqliteStatement::NextRow() {
  if (failed_) return false;
  int status = sqlite3_step(statement_);
  if (status == SQLITE_ROW) return true;
  // Reaching the end is no failure, though both return false.
  failed_ = status != SQLITE_DONE;
  return false;
}

bool SqliteStatement::Run() {
  NextRow();
  return !failed_;
}

std::string SqliteStatement::ColumnText(int column) const {
  // The size is read separately, so text with zero bytes inside comes back whole; NULL becomes an
  // empty string.
  const auto* text = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  int size = sqlite3_column_bytes(statement_, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace platform

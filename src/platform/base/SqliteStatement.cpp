/*
 * Drives one SQLite prepared statement through its handle: values are bound, step() moves to each
 * row, the column calls read that row, and reset() clears the way for the next run. Bind result
 * codes pass through check(), which turns a failure into an Error; the column reads report no
 * failure and fall back to zero or empty. The handle has a single owner, so it moves between
 * objects and is finalized once.
 */
#include "platform/base/SqliteStatement.h"

#include "platform/base/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace base {

// The source is left with a null handle, which its destructor can pass on, since sqlite3_finalize
// does nothing for null.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    // Moving onto itself would otherwise finalize the handle and then store it again, already
    // destroyed.
    if (this != &other) {
        sqlite3_finalize(statement_);
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

Status SqliteStatement::check(int resultCode) const {
    if (resultCode == SQLITE_OK)
        return okStatus();
    // The connection is looked up from the statement itself; with a null handle makeError gets
    // only the code.
    return SqliteDatabase::makeError(statement_ ? sqlite3_db_handle(statement_) : nullptr, resultCode);
}

Status SqliteStatement::bindInt64(int index, int64_t value) {
    return check(sqlite3_bind_int64(statement_, index, value));
}

Status SqliteStatement::bindDouble(int index, double value) {
    return check(sqlite3_bind_double(statement_, index, value));
}

namespace {

// An empty view may carry no pointer, which SQLite would bind as NULL.
const char* boundTextPointer(std::string_view value) {
    return value.data() ? value.data() : "";
}

} // namespace

Status SqliteStatement::bindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT has SQLite copy the text during the call, so the view may end right after.
    // The length is passed along, so no terminator is needed.
    return check(
        sqlite3_bind_text64(statement_, index, boundTextPointer(value), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

Status SqliteStatement::bindTextInPlace(int index, std::string_view value) {
    return check(
        sqlite3_bind_text64(statement_, index, boundTextPointer(value), value.size(), SQLITE_STATIC, SQLITE_UTF8));
}

Status SqliteStatement::bindBlob(int index, std::span<const uint8_t> value) {
    // Likewise an empty blob: bound as zero bytes, it stays a blob.
    if (value.empty())
        return check(sqlite3_bind_zeroblob(statement_, index, 0));
    return check(sqlite3_bind_blob64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT));
}

Status SqliteStatement::bindNull(int index) {
    return check(sqlite3_bind_null(statement_, index));
}

Status SqliteStatement::bind(int index, const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Nothing:
    case Value::Kind::Null:
        return bindNull(index);
    case Value::Kind::Bool:
    case Value::Kind::Int:
        return bindInt64(index, value.int64Value());
    case Value::Kind::Double:
        return bindDouble(index, value.doubleValue());
    case Value::Kind::String:
        return bindText(index, *value.string());
    case Value::Kind::Data:
        return bindBlob(index, *value.data());
    case Value::Kind::Date:
        // The stored number carries no mark of having been a date: columnValue() has no case that
        // gives a Date back.
        return bindDouble(index, value.date()->absoluteSeconds());
    case Value::Kind::Array:
    case Value::Kind::Dictionary:
    case Value::Kind::Object:
        break;
    }
    return Error::make(Error::kInvalidArgument, "no column form for " + value.description());
}

Result<bool> SqliteStatement::step() {
    int resultCode = sqlite3_step(statement_);
    if (resultCode == SQLITE_ROW)
        return true;
    if (resultCode == SQLITE_DONE)
        return false;
    // sqlite3_step does not answer SQLITE_OK, so check() always has an error to hand over here.
    return check(resultCode).error();
}

int SqliteStatement::parameterIndex(const std::string& name) const {
    return sqlite3_bind_parameter_index(statement_, name.c_str());
}

std::string SqliteStatement::columnName(int column) const {
    const char* name = sqlite3_column_name(statement_, column);
    return name ? name : "";
}

int SqliteStatement::columnCount() const {
    return sqlite3_column_count(statement_);
}

bool SqliteStatement::columnIsNull(int column) const {
    // Ask this before reading the column as another type: after a conversion SQLite leaves the
    // reported type undefined.
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

int64_t SqliteStatement::columnInt64(int column) const {
    // SQL NULL reads as 0, so a caller that must tell the two apart needs columnIsNull().
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::columnDouble(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string SqliteStatement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // The byte count is asked after the text, because fetching the text may convert the column and
    // change its size. Using the count keeps any zero bytes inside the text.
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

Data SqliteStatement::columnBlob(int column) const {
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement_, column));
    // SQLite gives a null pointer for a zero-length blob as well as for NULL; both come out as
    // empty data.
    return bytes ? Data(bytes, bytes + sqlite3_column_bytes(statement_, column)) : Data();
}

std::span<const uint8_t> SqliteStatement::columnBlobView(int column) const {
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement_, column));
    if (!bytes)
        return {};
    return {bytes, static_cast<size_t>(sqlite3_column_bytes(statement_, column))};
}

Value SqliteStatement::columnValue(int column) const {
    // The type decides first, since columnBlob() alone could not tell an empty blob from NULL.
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
        return columnInt64(column);
    case SQLITE_FLOAT:
        return columnDouble(column);
    case SQLITE_TEXT:
        return columnText(column);
    case SQLITE_BLOB:
        return columnBlob(column);
    default:
        return Value::null();
    }
}

void SqliteStatement::reset() {
    // The result repeats the failure of the last step, which step() has already returned, so it is
    // dropped. Resetting keeps the bindings, hence the second call, and binding to a statement
    // still in mid-run would fail with SQLITE_MISUSE.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

} // namespace base

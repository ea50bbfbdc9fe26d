/*
 * Wraps the SQLite C interface in three classes that own its resources and turn each failing
 * result code into a DatabaseError carrying SQLite's text. SqliteDatabase opens the connection and
 * hands out SqliteStatement objects that keep its raw handle, so the database must outlive every
 * statement it prepares. A statement is bound, stepped row by row and reset before it is bound
 * again. SqliteTransaction begins a write transaction when built and rolls it back in its
 * destructor unless commit ran first.
 */
#include "store/sqlite_database.h"

#include <QUrl>

#include <sqlite3.h>

#include <string>

namespace {

// How long a statement waits for another connection's lock (a reader started
// from the command line while the program writes) before it fails.
constexpr int busyTimeoutMs = 5000;

// Starts from the generic text for the code and adds the connection's own message only when it
// says something more, so a message that merely repeats the generic text is not shown twice.
std::string describe(sqlite3* connection, int code) {
    std::string text = sqlite3_errstr(code);
    if (connection != nullptr) {
        const char* detail = sqlite3_errmsg(connection);
        if (detail != nullptr && text != detail)
            text += std::string(": ") + detail;
    }
    return text;
}

} // namespace

// The size is passed along, so sql need not end in a null byte; only the first statement in it is
// prepared and any text after it is ignored.
SqliteStatement::SqliteStatement(sqlite3* connection_, std::string_view sql)
    : connection(connection_) {
    const int code = sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()),
                                        &statement, nullptr);
    if (code != SQLITE_OK)
        fail(code);
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement);
}

// Always throws; describe reads the connection's latest message, so this must run before any other
// call on the same connection replaces it.
void SqliteStatement::fail(int code) const {
    throw DatabaseError(describe(connection, code));
}

void SqliteStatement::bind(int index, qint64 value) {
    const int code = sqlite3_bind_int64(statement, index, value);
    if (code != SQLITE_OK)
        fail(code);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because utf8 is a local
// array destroyed when bind returns.
void SqliteStatement::bind(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    const int code = sqlite3_bind_text(statement, index, utf8.constData(),
                                       static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    if (code != SQLITE_OK)
        fail(code);
}

// A code other than ROW or DONE resets the statement before throwing, so the statement is not left
// in the middle of a run.
bool SqliteStatement::step() {
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    sqlite3_reset(statement);
    fail(code);
}

// After the reset the bindings are cleared as well, so the next use must bind every parameter
// again.
void SqliteStatement::run() {
    while (step()) {
    }
    reset();
}

void SqliteStatement::reset() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

qint64 SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(statement, column);
}

// A NULL column gives an empty view from utf8; isNull is the way to tell NULL apart from empty
// text.
QString SqliteStatement::text(int column) const {
    const std::string_view bytes = utf8(column);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string_view SqliteStatement::utf8(int column) const {
    // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count is that of the
    // UTF-8 form just fetched.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (bytes == nullptr)
        return {};
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(statement, column) == SQLITE_NULL;
}

SqliteDatabase::SqliteDatabase(const QString& path, Mode mode) {
    // Every mode opens without SQLite's own mutex, so one connection must not be used from two
    // threads at once.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadOnly:
    case Mode::Unchanging:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    QByteArray name = path.toUtf8();
    // Unchanging opens through a URI with immutable=1; the path is percent-encoded with '/' kept,
    // so characters such as '?' or '#' in a folder name are not read as URI syntax.
    if (mode == Mode::Unchanging) {
        flags |= SQLITE_OPEN_URI;
        name = "file:" + QUrl::toPercentEncoding(path, "/") + "?immutable=1";
    }
    const int code = sqlite3_open_v2(name.constData(), &connection, flags, nullptr);
    // The open can fail and still leave a handle behind; its message is read first, then it is
    // closed here, because a constructor that throws never runs the destructor.
    if (code != SQLITE_OK) {
        const std::string text = describe(connection, code);
        sqlite3_close(connection);
        connection = nullptr;
        throw DatabaseError(text);
    }
    // Extended codes give messages the precise cause; the busy timeout lets a statement wait for
    // up to five seconds on another connection's lock before it fails.
    sqlite3_extended_result_codes(connection, 1);
    sqlite3_busy_timeout(connection, busyTimeoutMs);
}

bool SqliteDatabase::isReadOnly() const {
    // "main" is the file this connection opened; only a result of 1 counts as read-only.
    return sqlite3_db_readonly(connection, "main") == 1;
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(connection);
}

void SqliteDatabase::releaseCache() {
    sqlite3_db_release_memory(connection);
}

// Runs every statement in sql in turn, unlike prepare, which takes only one; SQLite's own message
// is preferred, and it is freed with sqlite3_free because SQLite allocated it.
void SqliteDatabase::execute(std::string_view sql) {
    const std::string statement(sql);
    char* message = nullptr;
    const int code = sqlite3_exec(connection, statement.c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        std::string text = message != nullptr ? message : describe(connection, code);
        sqlite3_free(message);
        throw DatabaseError(text);
    }
}

// A query that returns no row throws with the SQL in the message; any further rows or columns are
// ignored.
qint64 SqliteDatabase::queryInteger(std::string_view sql) {
    SqliteStatement statement(connection, sql);
    if (!statement.step())
        throw DatabaseError("no result for: " + std::string(sql));
    return statement.integer(0);
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) {
    return SqliteStatement(connection, sql);
}

qint64 SqliteDatabase::lastInsertId() const {
    return sqlite3_last_insert_rowid(connection);
}

int SqliteDatabase::changes() const {
    return sqlite3_changes(connection);
}

// BEGIN IMMEDIATE takes the write lock at once, so a clash with another writer shows up here,
// after the busy timeout, rather than at the first write.
SqliteTransaction::SqliteTransaction(SqliteDatabase& database_)
    : database(database_) {
    database.execute("BEGIN IMMEDIATE");
}

// Only a transaction that was never committed is rolled back; the error is swallowed because a
// destructor must not throw during the unwinding that usually brings it here.
SqliteTransaction::~SqliteTransaction() {
    if (open) {
        try {
            database.execute("ROLLBACK");
        } catch (const DatabaseError&) {
            // The failure that got us here is the one the caller reports; a
            // failed rollback leaves the file as SQLite's journal keeps it.
        }
    }
}

// open is cleared only after COMMIT succeeds; if COMMIT throws, the destructor still rolls back.
void SqliteTransaction::commit() {
    database.execute("COMMIT");
    open = false;
}

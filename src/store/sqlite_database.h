#pragma once

#include <QString>

#include <stdexcept>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A failure of the event database: the file cannot be opened, read or
// written, or it is not an event database.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One prepared statement; reset after each run so it can be bound again.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* connection, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bind(int index, qint64 value);
    void bind(int index, const QString& value);
    // Steps once: true while a row is available.
    bool step();
    // Steps to the end of a statement that returns no rows, then resets it.
    void run();
    void reset();

    qint64 integer(int column) const;
    QString text(int column) const;
    // The column's UTF-8 bytes, valid until the next step.
    std::string_view utf8(int column) const;
    bool isNull(int column) const;

private:
    [[noreturn]] void fail(int code) const;

    sqlite3* connection;
    sqlite3_stmt* statement = nullptr;
};

// The connection to one SQLite database file. The only owner of a sqlite3
// handle in the program.
class SqliteDatabase {
public:
    // Unchanging reads a file that no connection has open for writing (it has
    // no write-ahead log beside it): without locks, and without creating the
    // shared-memory and log files a reader of a WAL database otherwise leaves.
    enum class Mode { ReadOnly, Unchanging, ReadWrite, Create };

    // Opens the file; except with Create the file must exist already.
    SqliteDatabase(const QString& path, Mode mode);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void execute(std::string_view sql);
    // The single integer that a query such as a pragma returns.
    qint64 queryInteger(std::string_view sql);
    SqliteStatement prepare(std::string_view sql);
    qint64 lastInsertId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    sqlite3* handle() const { return connection; }
    // Frees the pages SQLite keeps in its cache; it reads them again when needed.
    void releaseCache();
    // Whether SQLite could only open the file for reading (a read-only file
    // or folder), whatever the mode asked for.
    bool isReadOnly() const;

private:
    sqlite3* connection = nullptr;
};

// A write transaction that rolls back unless committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& database);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void commit();

private:
    SqliteDatabase& database;
    bool open = true;
};

/*
 * Keeps the event database in an SQLite file and mirrors its rows in memory. The rows list owns
 * every record sorted by ID, order holds pointers to those rows sorted by the sort keys, and view
 * holds the pointers the filter accepts while filtering is on. Writes go to the file first and
 * only then to the in-memory lists, and each change bumps the changes counter, which tells callers
 * that anything planned from the old rows is stale. Editing runs through the Browse, Edit and
 * Insert states with an edit buffer that post validates and stores. New files are built under a
 * temporary name, and a file is opened only once its marks and columns match.
 */
#include "store/event_table.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Marks a file as this program's event database ("VETN"), and the layout
// version of its table; a file with any other mark is never written to.
constexpr qint64 applicationId = 0x5645544E;
// Kept in the file's user_version. checkLayout refuses any other value, so a change to the column
// list needs a new number here.
constexpr qint64 schemaVersion = 1;

// The SQL type and constraint of a column. A "%" in the constraint stands for the column's own
// name and is replaced by createTableSql.
struct ColumnDefinition {
    const char* sqlType;
    const char* constraint;
};

// Dates and times are stored as TEXT in ISO form, and booleans as INTEGER held to 0 or 1 by a
// check. The last return is reached only by a value outside the enum.
ColumnDefinition columnDefinition(FieldType type) {
    switch (type) {
    case FieldType::AutoIncrement:
        return {"INTEGER", "PRIMARY KEY AUTOINCREMENT"};
    case FieldType::String:
    case FieldType::Date:
    case FieldType::Time:
        return {"TEXT", "NOT NULL"};
    case FieldType::Integer:
        return {"INTEGER", "NOT NULL"};
    case FieldType::Boolean:
        return {"INTEGER", "NOT NULL CHECK (\"%\" IN (0, 1))"};
    }
    return {"", ""};
}

std::string quoted(const char* name) {
    return std::string("\"") + name + "\"";
}

// Columns follow eventFields in position order, so a column's index equals its field position;
// readRecord and checkLayout rely on this. Example: Important becomes "Important" INTEGER NOT NULL
// CHECK ("Important" IN (0, 1)). STRICT makes SQLite reject a value of the wrong storage class
// instead of storing it.
std::string createTableSql() {
    std::string sql = "CREATE TABLE events (";
    for (int position = 0; position < EventFieldCount; ++position) {
        const FieldDefinition& field = eventFields[position];
        const ColumnDefinition column = columnDefinition(field.type);
        std::string constraint = column.constraint;
        if (const std::size_t mark = constraint.find('%'); mark != std::string::npos)
            constraint.replace(mark, 1, field.name);
        sql += (position > 0 ? ", " : "") + quoted(field.name) + " " + column.sqlType + " " +
               constraint;
    }
    return sql + ") STRICT";
}

// Starting at FieldTitle leaves ID out, so that SQLite assigns it.
std::string columnList(int firstPosition) {
    std::string list;
    for (int position = firstPosition; position < EventFieldCount; ++position)
        list += (position > firstPosition ? ", " : "") + quoted(eventFields[position].name);
    return list;
}

// Reading in ID order lets loadRows fill rows already sorted by ID, which the binary search in
// storedRecord needs.
std::string selectSql() {
    return "SELECT " + columnList(FieldId) + " FROM events ORDER BY \"ID\"";
}

// With withId all 19 columns are bound, for callers that keep given IDs (createFile, replaceAll);
// without it the 18 columns from Title on are bound and SQLite numbers the row.
std::string insertSql(bool withId) {
    const int firstPosition = withId ? FieldId : FieldTitle;
    std::string placeholders;
    for (int position = firstPosition; position < EventFieldCount; ++position)
        placeholders += position > firstPosition ? ", ?" : "?";
    return "INSERT INTO events (" + columnList(firstPosition) + ") VALUES (" + placeholders + ")";
}

// Title to OriginalTime take parameters 1 to 18 and the ID takes parameter 19, which equals
// EventFieldCount; that is why callers bind the ID at EventFieldCount.
std::string updateSql() {
    std::string sql = "UPDATE events SET ";
    for (int position = FieldTitle; position < EventFieldCount; ++position)
        sql += (position > FieldTitle ? ", " : "") + quoted(eventFields[position].name) + " = ?";
    return sql + " WHERE \"ID\" = ?";
}

// Binds the fields from Title on to the parameters from firstParameter on.
void bindFields(SqliteStatement& statement, const EventRecord& record, int firstParameter) {
    // With firstParameter 1, Title (position 1) goes to parameter 1 and OriginalTime (position 18)
    // to parameter 18; with 2 every field moves up by one to make room for the ID.
    for (int position = FieldTitle; position < EventFieldCount; ++position) {
        const int parameter = firstParameter + position - FieldTitle;
        const QVariant value = eventFieldValue(record, position);
        switch (eventFields[position].type) {
        case FieldType::String:
            statement.bind(parameter, value.toString());
            break;
        case FieldType::Date:
            statement.bind(parameter, isoDateText(value.toDate()));
            break;
        case FieldType::Time:
            statement.bind(parameter, isoTimeText(value.toTime()));
            break;
        case FieldType::AutoIncrement:
        case FieldType::Integer:
        case FieldType::Boolean:
            statement.bind(parameter, value.toLongLong());
            break;
        }
    }
}

void insertRecord(SqliteStatement& statement, const EventRecord& record) {
    // Parameter 1 takes the ID, matching the column order of insertSql(true).
    statement.bind(1, record.id);
    bindFields(statement, record, 2);
    statement.run();
}

[[noreturn]] void unreadable(const QString& reason) {
    throw DatabaseError("not a readable event database: " + reason.toStdString());
}

// SQLite integers are 64-bit. A value outside int refuses the whole file instead of being cut. The
// column index doubles as the field position for the message.
int integerColumn(const SqliteStatement& statement, int column) {
    const qint64 value = statement.integer(column);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        unreadable(QStringLiteral("%1 out of range").arg(eventFields[column].name));
    return static_cast<int>(value);
}

QDate dateColumn(const SqliteStatement& statement, int column) {
    const std::optional<QDate> date = parseIsoDate(statement.utf8(column));
    if (!date)
        unreadable(QStringLiteral("%1 is no date").arg(eventFields[column].name));
    return *date;
}

QTime timeColumn(const SqliteStatement& statement, int column) {
    const std::optional<QTime> time = parseIsoTime(statement.utf8(column));
    if (!time)
        unreadable(QStringLiteral("%1 is no time").arg(eventFields[column].name));
    return *time;
}

// Columns are read by index, which equals the field position. A boolean column counts as true for
// any nonzero value. The ID is not checked here; loadRows refuses one below 1.
EventRecord readRecord(const SqliteStatement& statement) {
    EventRecord record;
    record.id = statement.integer(FieldId);
    record.title = statement.text(FieldTitle);
    record.category = statement.text(FieldCategory);
    record.repeat = integerColumn(statement, FieldRepeat);
    record.date = dateColumn(statement, FieldDate);
    record.time = timeColumn(statement, FieldTime);
    record.selectedDays = statement.text(FieldSelectedDays);
    record.repeatDayNr = integerColumn(statement, FieldRepeatDayNr);
    record.showTimeDay = integerColumn(statement, FieldShowTimeDay);
    record.showTimeHour = integerColumn(statement, FieldShowTimeHour);
    record.showTimeMinute = integerColumn(statement, FieldShowTimeMinute);
    record.important = statement.integer(FieldImportant) != 0;
    record.source = integerColumn(statement, FieldSource);
    record.deleteTime = integerColumn(statement, FieldDeleteTime);
    record.last = statement.integer(FieldLast) != 0;
    record.admonishDate = dateColumn(statement, FieldAdmonishDate);
    record.admonishTime = timeColumn(statement, FieldAdmonishTime);
    record.originalDate = dateColumn(statement, FieldOriginalDate);
    record.originalTime = timeColumn(statement, FieldOriginalTime);
    return record;
}

// Refuses a file that is not an event database of this layout, reading only.
void checkLayout(SqliteDatabase& database) {
    // Runs while the connection is still query-only. Columns must match eventFields by name and
    // declared type in the same order, so an extra, renamed, retyped or missing column refuses the
    // file.
    if (database.queryInteger("PRAGMA application_id") != applicationId)
        unreadable(QStringLiteral("foreign file"));
    if (database.queryInteger("PRAGMA user_version") != schemaVersion)
        unreadable(QStringLiteral("unknown layout version"));
    SqliteStatement columns = database.prepare("PRAGMA table_info(events)");
    int position = 0;
    while (columns.step()) {
        if (position >= EventFieldCount ||
            columns.text(1) != QLatin1StringView(eventFields[position].name) ||
            columns.text(2) !=
                QLatin1StringView(columnDefinition(eventFields[position].type).sqlType))
            unreadable(QStringLiteral("unexpected column %1").arg(columns.text(1)));
        ++position;
    }
    if (position != EventFieldCount)
        unreadable(QStringLiteral("missing columns"));
}

// Makes the rename of a new file into its folder survive a power cut.
void syncFolder(const QString& folderPath) {
    const int folder = ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// Removes a temporary database file with the journal files SQLite keeps
// beside it, so a leftover journal is never applied to a new file.
void removeJournals(const QString& path) {
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1StringView(suffix));
}

void removeWithJournals(const QString& path) {
    QFile::remove(path);
    removeJournals(path);
}

// Only a regular file (or a link to one) is opened: SQLite would wait for
// ever on a named pipe, and a device is no database.
void requireRegularFile(const QString& path) {
    // stat follows links, so a link to a regular file passes, as the comment above allows.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        throw DatabaseError("cannot find " + path.toStdString());
    if (!S_ISREG(status.st_mode))
        throw DatabaseError("not a regular file: " + path.toStdString());
}

// IF NOT EXISTS lets addFeastYears run this on any file. A file without the table is what
// feastYears reports as none.
std::string createFeastYearsSql() {
    return "CREATE TABLE IF NOT EXISTS feast_years (year INTEGER PRIMARY KEY) STRICT";
}

void insertFeastYears(SqliteDatabase& database, const std::set<int>& years) {
    // OR IGNORE makes a year that is already stored no error, so repeated years are harmless.
    SqliteStatement insert = database.prepare("INSERT OR IGNORE INTO feast_years VALUES (?)");
    for (const int year : years) {
        insert.bind(1, year);
        insert.run();
    }
}

// Every record is checked before anything is written, so a bad list leaves the file untouched.
// Records are not normalized here and must already be in stored form. Duplicates are found in a
// sorted copy of the IDs: 3, 1, 3 sorts to 1, 3, 3, and the adjacent pair gives "ID 3 occurs
// twice".
void validateRecords(const std::vector<EventRecord>& records) {
    std::vector<qint64> ids;
    ids.reserve(records.size());
    for (const EventRecord& record : records) {
        if (record.id < 1)
            throw DatabaseError("an ID below 1: " + std::to_string(record.id));
        const QString problem = recordProblem(record);
        if (!problem.isEmpty())
            throw DatabaseError("ID " + std::to_string(record.id) + ": " + problem.toStdString());
        ids.push_back(record.id);
    }
    std::sort(ids.begin(), ids.end());
    if (const auto twice = std::adjacent_find(ids.begin(), ids.end()); twice != ids.end())
        throw DatabaseError("ID " + std::to_string(*twice) + " occurs twice");
}

// Uses only operator<, so it works for QDate, QTime and integers alike.
template <typename T> int threeWay(const T& left, const T& right) {
    return left < right ? -1 : (right < left ? 1 : 0);
}

// Strings compare first without case and then with case, so texts that differ only in case still
// get a fixed order. Example: "ABC" against "abc" is 0 without case, then negative with case,
// since 'A' (65) is below 'a' (97), so "ABC" comes first.
int compareRecords(const EventRecord& left, const EventRecord& right, int field) {
    switch (eventFields[field].type) {
    case FieldType::String: {
        const QString& leftText = eventText(left, field);
        const QString& rightText = eventText(right, field);
        const int order = leftText.compare(rightText, Qt::CaseInsensitive);
        return order != 0 ? order : leftText.compare(rightText, Qt::CaseSensitive);
    }
    case FieldType::Date:
        return threeWay(eventDate(left, field), eventDate(right, field));
    case FieldType::Time:
        return threeWay(eventTime(left, field), eventTime(right, field));
    case FieldType::AutoIncrement:
    case FieldType::Integer:
    case FieldType::Boolean:
        return threeWay(eventNumber(left, field), eventNumber(right, field));
    }
    return 0;
}

} // namespace

EventTable::EventTable() = default;
EventTable::~EventTable() = default;

// The records keep their given IDs. The feast years are written in the same transaction as the
// events.
void EventTable::createFile(const QString& path, const std::vector<EventRecord>& records,
                            const std::set<int>& feastYears) {
    validateRecords(records);
    if (QFileInfo::exists(path))
        throw DatabaseError("the file exists already: " + path.toStdString());
    // The file is written under a temporary name and renamed into place at
    // the end, so the path never holds a half-made database.
    const QString temporaryPath = path + QStringLiteral(".new");
    // A temporary file left by a stopped run is removed first, together with its journals.
    removeWithJournals(temporaryPath);
    try {
        SqliteDatabase database(temporaryPath, SqliteDatabase::Mode::Create);
        // While the file is built, the rollback journal is deleted at commit. Afterwards WAL mode
        // is set, which SQLite records in the file, so later connections use a write-ahead log.
        database.execute("PRAGMA journal_mode = DELETE");
        SqliteTransaction transaction(database);
        // Set inside the transaction, so the marks, the table and the rows are committed together
        // or not at all.
        database.execute("PRAGMA application_id = " + std::to_string(applicationId));
        database.execute("PRAGMA user_version = " + std::to_string(schemaVersion));
        database.execute(createTableSql());
        SqliteStatement insert = database.prepare(insertSql(true));
        for (const EventRecord& record : records)
            insertRecord(insert, record);
        database.execute(createFeastYearsSql());
        insertFeastYears(database, feastYears);
        transaction.commit();
        database.execute("PRAGMA journal_mode = WAL");
    } catch (const DatabaseError&) {
        removeWithJournals(temporaryPath);
        throw;
    }
    // Journal files left by an earlier database of this name would be
    // applied to the new one when it is first opened.
    removeJournals(path);
    if (!QFile::rename(temporaryPath, path)) {
        removeWithJournals(temporaryPath);
        throw DatabaseError("cannot create " + path.toStdString());
    }
    // Runs only after the rename has succeeded.
    syncFolder(QFileInfo(path).absolutePath());
}

// close runs first, so a failed open leaves the table closed and not holding the previous file.
void EventTable::open(const QString& path, Access requestedAccess) {
    close();
    requireRegularFile(path);
    auto mode = SqliteDatabase::Mode::ReadWrite;
    // A reader leaves no files behind: without a write-ahead log beside the
    // file no connection writes to it, and the file alone is read.
    if (requestedAccess == Access::ReadOnly)
        mode = QFileInfo::exists(path + QStringLiteral("-wal")) ? SqliteDatabase::Mode::ReadOnly
                                                                : SqliteDatabase::Mode::Unchanging;
    auto opened = std::make_unique<SqliteDatabase>(path, mode);
    // SQLite falls back to reading a file it cannot write; every later post
    // would then fail, so the file is refused at once.
    if (mode == SqliteDatabase::Mode::ReadWrite && opened->isReadOnly())
        throw DatabaseError("the file cannot be written: " + path.toStdString());
    // Nothing is written until the file has proved to be an event database.
    opened->execute("PRAGMA query_only = 1");
    // The layout is checked on the local connection; only a file that passes becomes this table's
    // database.
    checkLayout(*opened);
    database = std::move(opened);
    filePath = path;
    access = requestedAccess;
    try {
        // A failure while loading or switching back to writing closes the table again, so no
        // half-loaded state remains.
        loadRows();
        if (access == Access::ReadWrite) {
            database->execute("PRAGMA query_only = 0");
            // FULL syncs every commit to disk. An UpdateBatch with deferred sync lowers this for
            // its own length.
            database->execute("PRAGMA synchronous = FULL");
        }
    } catch (...) {
        close();
        throw;
    }
    currentState = State::Browse;
}

// changes is raised before the lists are cleared, so a plan keyed on the old count is stale even
// when loading fails partway. One bad record refuses the whole file. rebuildOrder moves the cursor
// to 0.
void EventTable::loadRows() {
    SqliteStatement select = database->prepare(selectSql());
    ++changes;
    rows.clear();
    while (select.step()) {
        auto record = std::make_unique<EventRecord>(readRecord(select));
        const QString problem = recordProblem(*record);
        if (record->id < 1 || !problem.isEmpty())
            unreadable(QStringLiteral("record %1: %2").arg(record->id).arg(problem));
        rows.push_back(std::move(record));
    }
    rebuildOrder();
}

// The batch statement and transaction are dropped before the connection they were made on.
void EventTable::close() {
    batchUpdate.reset();
    batchTransaction.reset();
    batching = false;
    database.reset();
    ++changes;
    rows.clear();
    order.clear();
    view.clear();
    cursor = 0;
    currentState = State::Inactive;
}

void EventTable::requireActive() const {
    if (!isActive())
        throw DatabaseError("the event table is closed");
}

void EventTable::requireWritable() const {
    requireActive();
    if (access == Access::ReadOnly)
        throw DatabaseError("the event table is open for reading only");
}

void EventTable::requireEditing() const {
    if (currentState != State::Edit && currentState != State::Insert)
        throw std::logic_error("the event table is not editing a record");
}

// Ties on every sort key fall back to the ID, which makes the order total: no two rows compare
// equal. findIn relies on this to land on the exact pointer.
bool EventTable::before(const EventRecord* left, const EventRecord* right) const {
    for (const int field : sortKeys) {
        const int order_ = compareRecords(*left, *right, field);
        if (order_ != 0)
            return order_ < 0;
    }
    return left->id < right->id;
}

bool EventTable::accepted(const EventRecord& record) const {
    return filterExpression.matches(record) && (!filterCallback || filterCallback(record));
}

// lower_bound gives the first entry that is not before record. Because the order is total, that
// entry is the record itself when it is in the list. The list must be sorted by the current keys,
// and the record's fields must be the ones it was inserted with.
qsizetype EventTable::findIn(const std::vector<EventRecord*>& list,
                             const EventRecord* record) const {
    const auto found = std::lower_bound(
        list.begin(), list.end(), record,
        [this](const EventRecord* left, const EventRecord* right) { return before(left, right); });
    return found != list.end() && *found == record ? found - list.begin() : -1;
}

void EventTable::insertSorted(std::vector<EventRecord*>& list, EventRecord* record) const {
    const auto place = std::lower_bound(
        list.begin(), list.end(), record,
        [this](const EventRecord* left, const EventRecord* right) { return before(left, right); });
    list.insert(place, record);
}

void EventTable::eraseSorted(std::vector<EventRecord*>& list, const EventRecord* record) const {
    const qsizetype found = findIn(list, record);
    if (found >= 0)
        list.erase(list.begin() + found);
}

// Binary search over rows, which is kept sorted by ID. Returns null for an unknown ID.
EventRecord* EventTable::storedRecord(qint64 id) const {
    const auto found = std::lower_bound(
        rows.begin(), rows.end(), id,
        [](const std::unique_ptr<EventRecord>& row, qint64 wanted) { return row->id < wanted; });
    return found != rows.end() && (*found)->id == id ? found->get() : nullptr;
}

// Null when the cursor stands at the end or the list is empty.
EventRecord* EventTable::currentPointer() const {
    const std::vector<EventRecord*>& list = visible();
    return cursor >= 0 && cursor < static_cast<int>(list.size()) ? list[cursor] : nullptr;
}

// The cursor follows the anchor to its new place. Otherwise it is clamped into the list: with 5
// rows and the cursor at 4, deleting the last row leaves 4 rows and clamp(4, 0, 3) gives 3. An
// empty list gives 0.
void EventTable::restoreCursor(const EventRecord* anchor, int fallbackPosition) {
    const qsizetype found = anchor != nullptr ? findIn(visible(), anchor) : -1;
    const int count = static_cast<int>(visible().size());
    cursor = found >= 0 ? static_cast<int>(found)
                        : std::clamp(fallbackPosition, 0, std::max(count - 1, 0));
}

// Without sort keys, stable_sort is skipped and the rows keep ID order. The cursor goes to 0;
// callers that keep their place call restoreCursor afterwards.
void EventTable::rebuildOrder() {
    order.clear();
    order.reserve(rows.size());
    for (const std::unique_ptr<EventRecord>& row : rows)
        order.push_back(row.get());
    if (!sortKeys.empty()) {
        std::stable_sort(order.begin(), order.end(),
                         [this](const EventRecord* left, const EventRecord* right) {
                             return before(left, right);
                         });
    }
    rebuildView();
    cursor = 0;
}

// view is filled only while filtering is on, and keeps the order of order.
void EventTable::rebuildView() {
    view.clear();
    if (!filtered)
        return;
    for (EventRecord* record : order) {
        if (accepted(*record))
            view.push_back(record);
    }
}

void EventTable::first() {
    requireActive();
    cursor = 0;
}

// The cursor stops at recordCount, the position that eof reports as the end.
void EventTable::next() {
    requireActive();
    if (cursor < recordCount())
        ++cursor;
}

bool EventTable::eof() const {
    return !isActive() || cursor >= recordCount();
}

int EventTable::recordCount() const {
    return static_cast<int>(visible().size());
}

int EventTable::position() const {
    return currentPointer() != nullptr ? cursor : -1;
}

bool EventTable::moveTo(int newPosition) {
    requireActive();
    if (newPosition < 0 || newPosition >= recordCount())
        return false;
    cursor = newPosition;
    return true;
}

// While editing this returns the buffer, so value() reads the unposted changes.
const EventRecord& EventTable::current() const {
    if (currentState == State::Edit || currentState == State::Insert)
        return editBuffer;
    const EventRecord* record = currentPointer();
    if (record == nullptr)
        throw std::logic_error("the event table has no current record");
    return *record;
}

QVariant EventTable::value(int fieldPosition) const {
    return eventFieldValue(current(), fieldPosition);
}

QVariant EventTable::value(QStringView name) const {
    const int fieldPosition = eventFieldPosition(name);
    if (fieldPosition < 0)
        throw std::invalid_argument("no event field " + name.toString().toStdString());
    return value(fieldPosition);
}

void EventTable::setValue(int fieldPosition, const QVariant& newValue) {
    requireEditing();
    setEventFieldValue(editBuffer, fieldPosition, newValue);
}

void EventTable::setValue(QStringView name, const QVariant& newValue) {
    const int fieldPosition = eventFieldPosition(name);
    if (fieldPosition < 0)
        throw std::invalid_argument("no event field " + name.toString().toStdString());
    setValue(fieldPosition, newValue);
}

EventRecord& EventTable::buffer() {
    requireEditing();
    return editBuffer;
}

// The buffer starts as a default record with ID 0; post gets the real ID from the file.
void EventTable::append() {
    requireWritable();
    editBuffer = EventRecord();
    currentState = State::Insert;
}

void EventTable::edit() {
    requireWritable();
    editBuffer = current();
    currentState = State::Edit;
}

// Leaving the editing state is enough to drop the changes, since nothing was written yet.
void EventTable::cancel() {
    if (currentState == State::Edit || currentState == State::Insert)
        currentState = State::Browse;
}

// Inside a batch, updates share one prepared statement and a transaction opened at the first
// update, so a batch with no updates opens none. A change count other than 1 means the file has no
// row with that ID.
void EventTable::write(const EventRecord& record, bool insert) {
    if (insert) {
        SqliteStatement statement = database->prepare(insertSql(false));
        bindFields(statement, record, 1);
        statement.run();
    } else {
        std::optional<SqliteStatement> single;
        SqliteStatement* statement = nullptr;
        if (batching) {
            if (!batchTransaction)
                batchTransaction = std::make_unique<SqliteTransaction>(*database);
            if (!batchUpdate)
                batchUpdate = std::make_unique<SqliteStatement>(database->handle(), updateSql());
            statement = batchUpdate.get();
        } else {
            statement = &single.emplace(database->handle(), updateSql());
        }
        bindFields(*statement, record, 1);
        statement->bind(EventFieldCount, record.id);
        statement->run();
        if (database->changes() != 1)
            throw DatabaseError("record " + std::to_string(record.id) + " is missing in the file");
    }
}

// The copy is normalized and checked, not the buffer. On a throw the state stays Edit or Insert,
// so the caller can correct the buffer and post again.
void EventTable::post() {
    requireEditing();
    requireWritable();
    EventRecord record = editBuffer;
    normalizeForStorage(record);
    const QString problem = recordProblem(record);
    if (!problem.isEmpty())
        throw DatabaseError(problem.toStdString());

    if (currentState == State::Insert) {
        write(record, true);
        // The new row goes to its ID place in rows and to its key place in order and view. The
        // cursor follows it when it is visible, otherwise it stays at the old index.
        record.id = database->lastInsertId();
        auto row = std::make_unique<EventRecord>(record);
        EventRecord* stored = row.get();
        const auto place = std::lower_bound(rows.begin(), rows.end(), record.id,
                                            [](const std::unique_ptr<EventRecord>& existing,
                                               qint64 wanted) { return existing->id < wanted; });
        rows.insert(place, std::move(row));
        ++changes;
        const int fallback = cursor;
        insertSorted(order, stored);
        if (filtered && accepted(*stored))
            insertSorted(view, stored);
        restoreCursor(stored, fallback);
    } else {
        EventRecord* stored = storedRecord(record.id);
        if (stored == nullptr)
            throw DatabaseError("record " + std::to_string(record.id) + " no longer exists");
        write(record, false);
        const int fallback = cursor;
        storeChanged(stored, record);
        restoreCursor(stored, fallback);
    }
    currentState = State::Browse;
}

// The record is taken out of order and view before its fields change, because findIn finds it by
// its old key; it is then put back at the place of its new key.
void EventTable::storeChanged(EventRecord* stored, const EventRecord& changed) {
    ++changes;
    eraseSorted(order, stored);
    if (filtered)
        eraseSorted(view, stored);
    *stored = changed;
    insertSorted(order, stored);
    if (filtered && accepted(*stored))
        insertSorted(view, stored);
}

// The anchor is the current record, not the changed one, so the cursor stays on what the user was
// looking at while the changed record moves elsewhere. The scan changes records this way.
void EventTable::update(const EventRecord& changed) {
    requireWritable();
    EventRecord record = changed;
    normalizeForStorage(record);
    const QString problem = recordProblem(record);
    if (!problem.isEmpty())
        throw DatabaseError(problem.toStdString());
    EventRecord* stored = storedRecord(record.id);
    if (stored == nullptr)
        throw DatabaseError("record " + std::to_string(record.id) + " does not exist");
    write(record, false);
    const EventRecord* anchor = currentPointer();
    const int fallback = cursor;
    storeChanged(stored, record);
    restoreCursor(anchor, fallback);
}

// The row is deleted from the file first. order and view hold raw pointers into rows, so their
// entries are removed before rows frees the record. With no anchor, the cursor keeps its index,
// which now points at the following record.
void EventTable::deleteCurrent() {
    requireWritable();
    if (currentState != State::Browse)
        throw std::logic_error("the event table is editing a record");
    const EventRecord* record = currentPointer();
    if (record == nullptr)
        throw std::logic_error("the event table has no current record");
    SqliteStatement statement = database->prepare("DELETE FROM events WHERE \"ID\" = ?");
    statement.bind(1, record->id);
    statement.run();
    const int fallback = cursor;
    eraseSorted(order, record);
    if (filtered)
        eraseSorted(view, record);
    const qint64 id = record->id;
    ++changes;
    std::erase_if(rows, [id](const std::unique_ptr<EventRecord>& row) { return row->id == id; });
    restoreCursor(nullptr, fallback);
}

// Returns -1, leaving the cursor where it was, for an unknown ID or a record the filter hides.
int EventTable::locateById(qint64 id) {
    requireActive();
    const EventRecord* record = storedRecord(id);
    const qsizetype found = record != nullptr ? findIn(visible(), record) : -1;
    if (found < 0)
        return -1;
    cursor = static_cast<int>(found);
    return cursor;
}

const EventRecord* EventTable::findById(qint64 id) const {
    return storedRecord(id);
}

// All records are checked before the transaction, so a bad list changes nothing. The given IDs are
// kept, rows is rebuilt in ID order, any edit is dropped and the cursor goes to 0.
void EventTable::replaceAll(const std::vector<EventRecord>& records) {
    requireWritable();
    validateRecords(records);
    {
        SqliteTransaction transaction(*database);
        database->execute("DELETE FROM events");
        SqliteStatement insert = database->prepare(insertSql(true));
        for (const EventRecord& record : records)
            insertRecord(insert, record);
        transaction.commit();
    }
    ++changes;
    rows.clear();
    rows.reserve(records.size());
    for (const EventRecord& record : records)
        rows.push_back(std::make_unique<EventRecord>(record));
    std::sort(rows.begin(), rows.end(),
              [](const std::unique_ptr<EventRecord>& left,
                 const std::unique_ptr<EventRecord>& right) { return left->id < right->id; });
    currentState = State::Browse;
    rebuildOrder();
}

// Only one batch at a time. Updates made through update() or post() while it lives share a single
// transaction.
EventTable::UpdateBatch::UpdateBatch(EventTable& batchTable, Sync commitSync)
    : table(batchTable)
    , sync(commitSync) {
    if (table.batching)
        throw std::logic_error("the event table is already in an update batch");
    // In write-ahead mode NORMAL skips the sync at commit; the log is synced
    // by the next commit that is, or at a checkpoint.
    if (sync == Sync::Deferred && table.database && table.access == Access::ReadWrite)
        table.database->execute("PRAGMA synchronous = NORMAL");
    table.batching = true;
}

// Without commit, as when an exception unwinds, endBatch(false) drops the transaction and reloads
// the rows, so the in-memory lists match the file again. After that, FULL sync is set back.
EventTable::UpdateBatch::~UpdateBatch() {
    if (table.batching)
        table.endBatch(false);
    if (sync == Sync::Deferred && table.database && table.access == Access::ReadWrite) {
        try {
            table.database->execute("PRAGMA synchronous = FULL");
        } catch (const DatabaseError&) {
            // Setting a pragma on an open connection does not fail; were it
            // to, the file would still be consistent, only a later commit
            // less durable. A destructor must not throw.
        }
    }
}

void EventTable::UpdateBatch::commit() {
    table.endBatch(true);
}

// batching is cleared and the transaction moved out first, so no batch is left behind whatever
// follows. When the commit fails, the in-memory lists already hold the uncommitted updates, so
// they are reloaded from the file before the error is passed on.
void EventTable::endBatch(bool commit) {
    batching = false;
    batchUpdate.reset();
    std::unique_ptr<SqliteTransaction> transaction = std::move(batchTransaction);
    if (!transaction)
        return;
    if (commit) {
        try {
            transaction->commit();
            return;
        } catch (const DatabaseError&) {
            transaction.reset();
            loadRows();
            throw;
        }
    }
    transaction.reset();
    try {
        loadRows();
    } catch (const DatabaseError&) {
        // Reached while an exception unwinds: that failure is the one the
        // caller reports.
    }
}

// Every added and changed record is normalized and checked before the transaction. Inserts,
// updates, deletes and sideWrite then go into that one transaction, so they are committed together
// or not at all. addedIds follows the order of changeSet.added and is given to sideWrite, which
// can then refer to the new rows. A deleted ID that is not in the file is no error. After the
// commit the whole mirror is reloaded.
std::vector<qint64> EventTable::applyChanges(const ChangeSet& changeSet,
                                             const SideWrite& sideWrite) {
    requireWritable();
    std::vector<EventRecord> added = changeSet.added;
    std::vector<EventRecord> changed = changeSet.changed;
    for (std::vector<EventRecord>* list : {&added, &changed}) {
        for (EventRecord& record : *list) {
            normalizeForStorage(record);
            const QString problem = recordProblem(record);
            if (!problem.isEmpty())
                throw DatabaseError(problem.toStdString());
        }
    }
    std::vector<qint64> addedIds;
    {
        SqliteTransaction transaction(*database);
        SqliteStatement insert = database->prepare(insertSql(false));
        for (const EventRecord& record : added) {
            bindFields(insert, record, 1);
            insert.run();
            addedIds.push_back(database->lastInsertId());
        }
        SqliteStatement update = database->prepare(updateSql());
        for (const EventRecord& record : changed) {
            bindFields(update, record, 1);
            update.bind(EventFieldCount, record.id);
            update.run();
            if (database->changes() != 1)
                throw DatabaseError("record " + std::to_string(record.id) + " does not exist");
        }
        SqliteStatement remove = database->prepare("DELETE FROM events WHERE \"ID\" = ?");
        for (const qint64 id : changeSet.deleted) {
            remove.bind(1, id);
            remove.run();
        }
        if (sideWrite)
            sideWrite(*database, addedIds);
        transaction.commit();
    }
    loadRows();
    currentState = State::Browse;
    return addedIds;
}

SqliteDatabase& EventTable::connection() const {
    requireActive();
    return *database;
}

// Gives none when the file has no feast_years table, and an empty set when the table exists but
// holds no rows.
std::optional<std::set<int>> EventTable::feastYears() const {
    requireActive();
    if (database->queryInteger(
            "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'feast_years'") ==
        0)
        return std::nullopt;
    std::set<int> years;
    SqliteStatement select = database->prepare("SELECT year FROM feast_years");
    while (select.step())
        years.insert(static_cast<int>(select.integer(0)));
    return years;
}

// The records are checked but not normalized, so callers must pass them in stored form. The rows
// are reloaded only when records were added, since the years alone do not touch the in-memory
// lists.
void EventTable::addFeastYears(const std::set<int>& years,
                               const std::vector<EventRecord>& records) {
    requireWritable();
    for (const EventRecord& record : records) {
        const QString problem = recordProblem(record);
        if (!problem.isEmpty())
            throw DatabaseError(problem.toStdString());
    }
    {
        SqliteTransaction transaction(*database);
        database->execute(createFeastYearsSql());
        insertFeastYears(*database, years);
        SqliteStatement insert = database->prepare(insertSql(false));
        for (const EventRecord& record : records) {
            bindFields(insert, record, 1);
            insert.run();
        }
        transaction.commit();
    }
    if (!records.empty()) {
        loadRows();
        currentState = State::Browse;
    }
}

// The expression is parsed into a local before any member changes, so the old filter stays if
// parsing throws. The cursor goes to 0 only while filtering is on.
void EventTable::setFilter(const QString& expression) {
    FilterExpression parsed(expression);
    filterExpression = std::move(parsed);
    filterText = expression;
    if (filtered) {
        rebuildView();
        cursor = 0;
    }
}

// Setting the same value does nothing and keeps the cursor. A real change rebuilds the view and
// moves the cursor to 0, so idsInOrder puts its place back itself.
void EventTable::setFiltered(bool on) {
    if (filtered == on)
        return;
    filtered = on;
    rebuildView();
    cursor = 0;
}

// refresh keeps the cursor on the same record when the new callback still accepts it.
void EventTable::setFilterCallback(RecordFilter callback) {
    filterCallback = std::move(callback);
    refresh();
}

void EventTable::refresh() {
    if (!filtered)
        return;
    const EventRecord* anchor = currentPointer();
    rebuildView();
    restoreCursor(anchor, 0);
}

// Every name is checked before anything changes, so an unknown name leaves the sort as it was.
// Names are trimmed and empty parts are skipped: "Date; Time;;Title" gives keys 4, 5 and 1. An
// empty list sorts by ID. The current record stays current.
void EventTable::setSortFields(const QString& fieldList) {
    std::vector<int> keys;
    for (const QString& name : fieldList.split(u';', Qt::SkipEmptyParts)) {
        const int field = eventFieldPosition(name.trimmed());
        if (field < 0)
            throw std::invalid_argument("no event field " + name.toStdString());
        keys.push_back(field);
    }
    const EventRecord* anchor = currentPointer();
    sortKeys = std::move(keys);
    sortText = fieldList;
    rebuildOrder();
    restoreCursor(anchor, 0);
}

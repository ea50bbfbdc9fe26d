#pragma once

#include "store/event_record.h"
#include "store/filter_expression.h"
#include "store/sqlite_database.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <set>
#include <vector>

// The event table: every event record held in memory, kept in an SQLite
// database file, with a cursor over a sorted and optionally filtered view.
//
// Every post, delete and replace is committed to the file before the call
// returns, so the file always holds exactly the posted records and a crash
// loses nothing that was posted. Failures throw DatabaseError (file) or
// FilterSyntaxError (filter); a failed write leaves memory and file as they
// were.
class EventTable {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class Access { ReadOnly, ReadWrite };
    using RecordFilter = std::function<bool(const EventRecord&)>;

    EventTable();
    ~EventTable();
    EventTable(const EventTable&) = delete;
    EventTable& operator=(const EventTable&) = delete;

    // Writes a new database file at path holding records (with their IDs)
    // and the feast years (see feastYears), complete or not at all. Journal
    // files of an earlier database at path are removed first. Throws
    // DatabaseError when the path exists.
    static void createFile(const QString& path, const std::vector<EventRecord>& records = {},
                           const std::set<int>& feastYears = {});

    // Loads the file's records. The file must be a regular file holding an
    // event database written by createFile; anything else throws
    // DatabaseError and is left untouched. Opened ReadOnly, the file is only
    // read and no journal files are left beside it.
    void open(const QString& path, Access access = Access::ReadWrite);
    void close();
    bool isActive() const { return database != nullptr; }
    bool isReadOnly() const { return access == Access::ReadOnly; }
    const QString& path() const { return filePath; }
    State state() const { return currentState; }

    // Walking the current view.
    void first();
    void next();
    // True once next() has moved past the last record, or when the view is empty.
    bool eof() const;
    int recordCount() const;
    // The current record's 0-based position in the view; -1 when there is none.
    int position() const;
    // Makes the record at position current; false (cursor unchanged) when out of range.
    bool moveTo(int position);
    // The current record; while editing or appending, the record being written.
    // Throws std::logic_error when there is none.
    const EventRecord& current() const;

    // Fields of the current record by position or by name (any case).
    QVariant value(int position) const;
    QVariant value(QStringView name) const;
    // Only while editing or appending; throws std::invalid_argument for a value
    // the field cannot hold, std::logic_error outside editing.
    void setValue(int position, const QVariant& value);
    void setValue(QStringView name, const QVariant& value);
    // The record being edited or appended, for typed writes.
    EventRecord& buffer();

    // Starts a new record (dates and times unset, everything else empty or 0).
    void append();
    // Starts changing the current record.
    void edit();
    // Stores the edited or appended record: strings cut to their field sizes,
    // an appended record gets the next ID. The record stays current while the
    // view shows it.
    void post();
    void cancel();
    // Deletes the current record; the record after it becomes current.
    void deleteCurrent();

    // Locate by ID: makes the record with that ID current and gives its
    // position in the view, or -1 (cursor unchanged) when the view does not
    // hold it.
    int locateById(qint64 id);
    // The record with that ID whatever the view shows, or nullptr.
    const EventRecord* findById(qint64 id) const;
    // Stores a changed record, found by its ID, whatever the view shows; the
    // cursor stays on the record it was on.
    void update(const EventRecord& record);
    // Every record in ID order, whatever the view shows. Appending, deleting
    // and replacing invalidate the range; update() does not.
    auto allRecords() const {
        return std::views::transform(
            rows,
            [](const std::unique_ptr<EventRecord>& row) -> const EventRecord& { return *row; });
    }
    int totalCount() const { return static_cast<int>(rows.size()); }

    // Replaces every record by records (IDs kept) in one transaction: on any
    // failure the previous records stay, in the file and in memory.
    void replaceAll(const std::vector<EventRecord>& records);

    // Counts every change of the stored records (loading, posting, updating,
    // deleting, replacing), so a reader can tell that what it derived from
    // them is still current.
    quint64 changeCount() const { return changes; }

    // Frees the database file's pages that SQLite keeps cached: the records
    // are held in memory anyway, and the file is read again only to write.
    void releaseFileCache() {
        if (database)
            database->releaseCache();
    }

    // When a commit reaches the disk: at once (a save of the user's), or at
    // the next synced commit or checkpoint, for records the program works
    // out again by itself. Either way a commit survives the program's end;
    // the second may be rolled back, whole, by a power loss.
    enum class Sync { AtCommit, Deferred };

    // Groups the update() calls made while it lives into one transaction
    // with one prepared statement and one sync of the file at commit()
    // (see Sync). Destroyed without commit (by an exception), it rolls the
    // file back and loads the records from it again, so memory and file stay
    // equal.
    class UpdateBatch {
    public:
        explicit UpdateBatch(EventTable& table, Sync sync = Sync::AtCommit);
        ~UpdateBatch();
        UpdateBatch(const UpdateBatch&) = delete;
        UpdateBatch& operator=(const UpdateBatch&) = delete;
        void commit();

    private:
        EventTable& table;
        Sync sync;
    };

    // The years whose movable feasts have been added to the file, so a feast
    // the user deleted is not added again; nullopt for a file written before
    // the years were kept.
    std::optional<std::set<int>> feastYears() const;
    // A set of changes stored in one transaction: records appended (new IDs),
    // records changed (found by ID) and records deleted (by ID).
    struct ChangeSet {
        std::vector<EventRecord> added;
        std::vector<EventRecord> changed;
        std::vector<qint64> deleted;
    };
    // Writes to the tables beside the event table inside the same
    // transaction; it gets the IDs given to the added records, in order.
    using SideWrite = std::function<void(SqliteDatabase&, const std::vector<qint64>& addedIds)>;
    // Stores changes and then runs sideWrite, all or nothing: on any failure
    // the file and memory stay as they were. Gives the added records' IDs.
    // The view is reset.
    std::vector<qint64> applyChanges(const ChangeSet& changes, const SideWrite& sideWrite = {});

    // The open database file, for the tables kept beside the event table
    // (a row per event in them follows the event's ID). Throws DatabaseError
    // when the table is closed.
    SqliteDatabase& connection() const;
    // Appends records (new IDs) and adds years to the feast years, in one
    // transaction: on any failure neither is stored. The view is reset.
    void addFeastYears(const std::set<int>& years, const std::vector<EventRecord>& records);

    // The filter expression (see FilterExpression). A text that does not
    // parse throws and leaves the previous filter in force.
    void setFilter(const QString& expression);
    const QString& filter() const { return filterText; }
    void setFiltered(bool on);
    bool isFiltered() const { return filtered; }
    // Rejects further records while filtering is on.
    void setFilterCallback(RecordFilter callback);
    // Applies the filter again, for a callback whose answers have changed.
    void refresh();

    // Orders the view by the fields of a list such as "Date;Time;Title";
    // texts compare without regard to case, and records equal in every
    // listed field keep ID order. An empty list orders by ID.
    void setSortFields(const QString& fieldList);
    const QString& sortFields() const { return sortText; }

private:
    const std::vector<EventRecord*>& visible() const { return filtered ? view : order; }
    bool before(const EventRecord* left, const EventRecord* right) const;
    bool accepted(const EventRecord& record) const;
    qsizetype findIn(const std::vector<EventRecord*>& list, const EventRecord* record) const;
    void insertSorted(std::vector<EventRecord*>& list, EventRecord* record) const;
    void eraseSorted(std::vector<EventRecord*>& list, const EventRecord* record) const;
    EventRecord* storedRecord(qint64 id) const;
    EventRecord* currentPointer() const;
    void restoreCursor(const EventRecord* anchor, int fallbackPosition);
    void rebuildOrder();
    void rebuildView();
    void requireActive() const;
    void requireWritable() const;
    void requireEditing() const;
    void write(const EventRecord& record, bool insert);
    void storeChanged(EventRecord* stored, const EventRecord& changed);
    void loadRows();
    void endBatch(bool commit);

    std::unique_ptr<SqliteDatabase> database;
    QString filePath;
    Access access = Access::ReadWrite;
    State currentState = State::Inactive;

    std::vector<std::unique_ptr<EventRecord>> rows; // ID order
    std::vector<EventRecord*> order;                // all rows, sort order
    std::vector<EventRecord*> view;                 // filtered rows, sort order
    int cursor = 0;
    EventRecord editBuffer;

    QString filterText;
    FilterExpression filterExpression;
    bool filtered = false;
    RecordFilter filterCallback;

    QString sortText;
    std::vector<int> sortKeys;

    quint64 changes = 0;
    bool batching = false;
    std::unique_ptr<SqliteTransaction> batchTransaction;
    std::unique_ptr<SqliteStatement> batchUpdate;
};

// Prints the next occurrences of every event of a database as the program
// computes them (the scan's advance from one occurrence to the next), for
// ics_oracle.py to compare with those an independent reader computes from
// the exported iCalendar file.
//
//   occurrence_probe DATABASE NOW COUNT
//
// NOW is a local wall-clock moment (yyyy-MM-ddTHH:mm:ss). Output, one line
// per event: "ID" and its first COUNT occurrences at or after NOW
// (yyyy-MM-ddTHH:mm:ss), separated by spaces; fewer when the event has no
// more.
#include "store/event_table.h"
#include "store/occurrences.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Wall-clock arithmetic without a zone: a time in a gap of summer time stays as it is.
QDateTime wall(const QDate& date, const QTime& time) {
    return QDateTime(date, time, QTimeZone::utc());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QDateTime now = arguments.size() == 4
                              ? QDateTime::fromString(arguments[2] + u'Z', Qt::ISODate)
                              : QDateTime();
    bool countRead = false;
    const int count = arguments.size() == 4 ? arguments[3].toInt(&countRead) : 0;
    if (!now.isValid() || !countRead) {
        err << "usage: occurrence_probe DATABASE NOW COUNT\n";
        return 2;
    }
    EventTable table;
    table.open(arguments[1], EventTable::Access::ReadOnly);
    for (const EventRecord& stored : table.allRecords()) {
        EventRecord record = stored;
        out << record.id;
        // An occurrence before NOW moves on to the first one after it, as the scan does.
        QDateTime present = now.addSecs(-1);
        for (int found = 0; found < count;) {
            const Advancement next = advance(record, present.date(), present.time());
            if (next.outcome == AdvanceOutcome::NeverInFuture)
                break;
            record.date = next.date;
            if (wall(record.date, record.time) >= now) {
                out << ' ' << wall(record.date, record.time).toString(u"yyyy-MM-ddTHH:mm:ss"_qs);
                ++found;
            }
            if (record.repeat < 1 || record.repeat > 5)
                break;
            // A second after this occurrence: the next call moves past it.
            present = wall(record.date, record.time).addSecs(1);
        }
        out << '\n';
    }
    return 0;
}

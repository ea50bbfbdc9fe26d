// Runs the event scan over a database file on a clock that ticks once a
// second, as the program's timer does, and prints every reminder it queues
// and, at the end, every event's date. date_oracle.py compares the output
// with the warning moments it computes on its own.
//
//   warning_probe DATABASE START SECONDS
//
// START is a UTC moment (yyyy-MM-ddTHH:mm:ssZ); the clock shows local time
// in the zone of TZ and runs SECONDS ticks on from START. Every event's title
// is its ID (E17), so that a reminder's text names its event. Output, one
// line each: "warn UTC-SECONDS TEXT", then "date ID yyyy-MM-dd".
#include "store/event_scan.h"
#include "store/event_table.h"
#include "support/fake_clock.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() != 4) {
        err << "usage: warning_probe DATABASE START SECONDS\n";
        return 2;
    }
    const QDateTime start = QDateTime::fromString(arguments[2], Qt::ISODate);
    bool secondsRead = false;
    const qint64 seconds = arguments[3].toLongLong(&secondsRead);
    if (!start.isValid() || !secondsRead) {
        err << "warning_probe: bad START or SECONDS\n";
        return 2;
    }

    EventTable table;
    table.open(arguments[1]);
    // The program's clock gives local time; so does this one.
    FakeClock clock(start.toLocalTime());
    EventScan scan(table, clock,
                   EventScan::Hooks{.queueMessage = [&](const QString& text, int, int, bool) {
                       QString oneLine = text;
                       oneLine.replace(u'\n', u' ').replace(u'\r', u' ');
                       out << "warn " << clock.now().toSecsSinceEpoch() << ' ' << oneLine << '\n';
                   }});
    for (qint64 tick = 0; tick <= seconds; ++tick) {
        scan.scanEvents();
        clock.advance(1000);
    }
    for (const EventRecord& record : table.allRecords())
        out << "date " << record.id << ' ' << record.date.toString(Qt::ISODate) << '\n';
    return 0;
}

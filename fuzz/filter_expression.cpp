// The filter-expression parser over an arbitrary text, and what it accepts
// tested against a few records.
#include "fuzz_input.h"

#include "store/filter_expression.h"

namespace {

// Record 0 keeps its default values. Record 1 brings markup, a line break, a leap day and the last
// second of a day. Record 2 brings the largest int id, both kinds of quote, a non-ASCII category,
// year 1 and midnight.
std::vector<EventRecord> sampleRecords() {
    std::vector<EventRecord> records(3);
    records[1].id = 7;
    records[1].title = QStringLiteral("<B>Születésnap</B>\r\n$YEAR");
    records[1].category = QStringLiteral("3");
    records[1].repeat = 5;
    records[1].date = QDate(2024, 2, 29);
    records[1].time = QTime(23, 59, 59);
    records[1].important = true;
    records[2].id = 2147483647;
    records[2].title = QStringLiteral("'quoted' \"text\"");
    records[2].category = QStringLiteral("Saját");
    records[2].date = QDate(1, 1, 1);
    records[2].time = QTime(0, 0);
    records[2].showTimeDay = 364;
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once per process and reused for every input.
    static const std::vector<EventRecord> records = sampleRecords();
    try {
        // Invalid UTF-8 becomes replacement characters, so any byte sequence yields some text.
        // Only the syntax error is caught; any other exception escapes and ends the run, and the
        // results of matches are ignored.
        const FilterExpression filter(QString::fromUtf8(fuzz::bytes(data, size)));
        for (const EventRecord& record : records)
            filter.matches(record);
    } catch (const FilterSyntaxError&) {
    }
    return 0;
}

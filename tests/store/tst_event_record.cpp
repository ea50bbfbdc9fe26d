/*
 * Tests the event record layer: the ordered field table, how typed category names map to stored
 * codes, display names with and without a language file, and cutting of strings by
 * normalizeForStorage. It also tests which records recordProblem accepts and how
 * setEventFieldValue converts QVariant values into typed fields. A language set by a case stays
 * current until cleanup releases it, so later cases see the built-in names again.
 */
#include "settings/language_file.h"
#include "store/event_fixtures.h"
#include "store/event_record.h"

#include <QTemporaryDir>
#include <QTest>

class EventRecordTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void fieldsKeepTheirOrder();
    void typedCategory_data();
    void typedCategory();
    void categoryAndRepeatNamesComeFromTheLanguageFile();
    void normalizeCutsStringsToTheirSizes_data();
    void normalizeCutsStringsToTheirSizes();
    void recordProblem_data();
    void recordProblem();
    void fieldValuesConvert_data();
    void fieldValuesConvert();
    void fieldValueRefusesWhatTheFieldCannotHold();
};

// Qt Test runs cleanup after every test function, including ones that failed before reaching their
// end.
void EventRecordTest::cleanup() {
    releaseCurrentLanguage();
}

void EventRecordTest::fieldsKeepTheirOrder() {
    const QStringList expected = {"ID",           "Title",        "Category",       "Repeat",
                                  "Date",         "Time",         "SelectedDays",   "RepeatDayNr",
                                  "ShowTimeDay",  "ShowTimeHour", "ShowTimeMinute", "Important",
                                  "Source",       "DeleteTime",   "Last",           "AdmonishDate",
                                  "AdmonishTime", "OriginalDate", "OriginalTime"};
    // There are 19 fields, and each name must sit at its position.
    QCOMPARE(int(eventFields.size()), expected.size());
    for (int position = 0; position < expected.size(); ++position) {
        QCOMPARE(QLatin1StringView(eventFields[position].name), expected[position]);
        // Lookup is given the lower-cased name and must still find the position, so names match
        // without regard to case; an unknown name gives -1.
        QCOMPARE(eventFieldPosition(expected[position].toLower()), position);
    }
    QCOMPARE(eventFieldPosition(u"Nothing"), -1);
}

void EventRecordTest::typedCategory_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // A name of a built-in category is stored as its code.
    QTest::newRow("exact name") << "Család"
                                << "0";
    QTest::newRow("lower case") << "család"
                                << "0";
    // Only ASCII letters may differ in case: "CSALáD" still matches, while the next row's
    // upper-case accented letter makes it a user category.
    QTest::newRow("upper case ASCII letters") << "CSALáD"
                                              << "0";
    QTest::newRow("accented letter in another case is a user category") << "CSALÁD"
                                                                        << "CSALÁD";
    QTest::newRow("last code") << "születésnap"
                               << "7";
    // Only a whole-name match counts; a longer text starting with a built-in name stays as typed.
    QTest::newRow("only the beginning of a name") << "Családi"
                                                  << "Családi";
    QTest::newRow("user category") << "Kert"
                                   << "Kert";
    // A code typed as digits is stored unchanged.
    QTest::newRow("a code typed stays") << "5"
                                        << "5";
}

void EventRecordTest::typedCategory() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(storedCategory(typed), stored);
}

void EventRecordTest::categoryAndRepeatNamesComeFromTheLanguageFile() {
    QTemporaryDir folder;
    const QString path = folder.filePath("test.lng");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The language file is INI-like, naming only two categories and one repeat kind.
    file.write("[EVENT CATEGORY]\nFamily=Family\nFeast=Holiday\n[EVENT REPEAT]\nYears=Yearly\n");
    file.close();

    // Before setCurrentLanguage, the built-in names are shown.
    QCOMPARE(categoryDisplayName("5"), QStringLiteral("Ünnep"));
    QCOMPARE(repeatDisplayName(5), QStringLiteral("Évente"));
    setCurrentLanguage(path);
    QCOMPARE(categoryDisplayName("5"), QStringLiteral("Holiday"));
    // Code 6 has no entry in the file and keeps its built-in name; "Kert" and the unknown code
    // "55" are shown as stored, and repeat 7 as its number.
    QCOMPARE(categoryDisplayName("6"), QStringLiteral("Rejtett"));
    QCOMPARE(categoryDisplayName("Kert"), QStringLiteral("Kert"));
    QCOMPARE(categoryDisplayName("55"), QStringLiteral("55"));
    QCOMPARE(repeatDisplayName(5), QStringLiteral("Yearly"));
    QCOMPARE(repeatDisplayName(7), QStringLiteral("7"));
    // With the language set, typed names match the file's names ("family" gives code 0), and the
    // built-in name no longer matches.
    QCOMPARE(storedCategory("family"), QStringLiteral("0"));
    QCOMPARE(storedCategory("Család"), QStringLiteral("Család"));
}

void EventRecordTest::normalizeCutsStringsToTheirSizes_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    // Categories are cut to 30 characters, titles to 1024 and the weekday set to 7.
    const QString category31 = QString(30, u'k') + u'x';
    QTest::newRow("category of 31 characters")
        << int(FieldCategory) << category31 << QString(30, u'k');
    QTest::newRow("category of 30 characters")
        << int(FieldCategory) << QString(30, u'ű') << QString(30, u'ű');
    QTest::newRow("title of 1025 characters")
        << int(FieldTitle) << QString(1025, u'ő') << QString(1024, u'ő');
    // 1023 letters plus one emoji make 1025 UTF-16 units; cutting at 1024 would split the
    // surrogate pair, so the whole emoji goes and 1023 remain.
    const QString emojiAtTheEdge = QString(1023, u'a') + QString::fromUcs4(U"\U0001F600");
    QTest::newRow("title cut does not split a surrogate pair")
        << int(FieldTitle) << emojiAtTheEdge << QString(1023, u'a');
    QTest::newRow("weekday set") << int(FieldSelectedDays) << "12345678"
                                 << "1234567";
}

void EventRecordTest::normalizeCutsStringsToTheirSizes() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    EventRecord record = sampleRecord();
    setEventFieldValue(record, field, text);
    normalizeForStorage(record);
    QCOMPARE(eventText(record, field), stored);
    // After normalizing, recordProblem must find nothing, so every cut length is one it accepts.
    QVERIFY(::recordProblem(record).isEmpty());
}

void EventRecordTest::recordProblem_data() {
    QTest::addColumn<EventRecord>("record");
    QTest::addColumn<bool>("storable");
    QTest::newRow("sample") << sampleRecord() << true;
    // Out-of-range repeat kind, negative interval, minimal source and a weekday text with foreign
    // characters are all accepted as storable.
    EventRecord odd = sampleRecord();
    odd.repeat = 42;
    odd.repeatDayNr = -7;
    odd.source = std::numeric_limits<int>::min();
    odd.selectedDays = "x9";
    QTest::newRow("odd kind, interval, source and weekday set are stored") << odd << true;
    EventRecord noDate = sampleRecord();
    // A null date or time in any date or time field, not only the main ones, makes the record
    // unstorable.
    noDate.admonishDate = QDate();
    QTest::newRow("missing date") << noDate << false;
    EventRecord noTime = sampleRecord();
    noTime.originalTime = QTime();
    QTest::newRow("missing time") << noTime << false;
    EventRecord longLead = sampleRecord();
    // Lead values outside their range are rejected: 365 days or a negative minute count.
    longLead.showTimeDay = 365;
    QTest::newRow("lead of 365 days") << longLead << false;
    EventRecord badMinutes = sampleRecord();
    badMinutes.showTimeMinute = -1;
    QTest::newRow("negative lead minutes") << badMinutes << false;
    // A title over 1024 characters is rejected until normalizeForStorage cuts it.
    EventRecord longTitle = sampleRecord(QString(1025, u'x'));
    QTest::newRow("title not yet cut") << longTitle << false;
}

void EventRecordTest::recordProblem() {
    QFETCH(EventRecord, record);
    QFETCH(bool, storable);
    QCOMPARE(::recordProblem(record).isEmpty(), storable);
}

void EventRecordTest::fieldValuesConvert_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("stored");
    // Text in short date form with a trailing dot is parsed into a QDate.
    QTest::newRow("date from short date text")
        << int(FieldDate) << QVariant("2005.11.13.") << QVariant(QDate(2005, 11, 13));
    // A QDateTime given for a date field keeps only its date part.
    QTest::newRow("date from a date-time keeps the date")
        << int(FieldOriginalDate) << QVariant(QDateTime(QDate(2007, 5, 27), QTime(9, 5)))
        << QVariant(QDate(2007, 5, 27));
    QTest::newRow("time from long time text")
        << int(FieldTime) << QVariant("12:00") << QVariant(QTime(12, 0));
    // Integer text is accepted with surrounding spaces; "True" and the integer 0 convert to
    // booleans.
    QTest::newRow("integer from text") << int(FieldRepeat) << QVariant(" 3 ") << QVariant(3);
    QTest::newRow("boolean from text") << int(FieldLast) << QVariant("True") << QVariant(true);
    QTest::newRow("boolean from integer") << int(FieldImportant) << QVariant(0) << QVariant(false);
}

void EventRecordTest::fieldValuesConvert() {
    QFETCH(int, field);
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    EventRecord record = sampleRecord();
    setEventFieldValue(record, field, value);
    QCOMPARE(eventFieldValue(record, field), stored);
}

void EventRecordTest::fieldValueRefusesWhatTheFieldCannotHold() {
    EventRecord record = sampleRecord();
    // Date text that does not parse, non-numeric repeat text, and any value for the ID field all
    // throw std::invalid_argument.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             setEventFieldValue(record, FieldDate, QVariant("holnap")));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             setEventFieldValue(record, FieldRepeat, QVariant("három")));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             setEventFieldValue(record, FieldId, QVariant(5)));
    // The record must still equal sampleRecord, so a refused value changes nothing.
    QCOMPARE(record, sampleRecord());
}

QTEST_GUILESS_MAIN(EventRecordTest)
#include "tst_event_record.moc"

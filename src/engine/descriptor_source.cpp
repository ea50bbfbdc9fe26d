/*
 * Turns the hand-written descriptor source into DescriptorTables and back. parseDescriptorSource
 * reads the text line by line. A section line hands the pending EntryValues to addEntry, which
 * reads its values, checks them and appends them to the tables of the section the entry was opened
 * under; it then starts a new entry. Key = value lines fill the pending entry. Each problem is
 * thrown as a SourceError and caught once, so the result holds either tables or a line and a
 * message. formatDescriptorSource writes tables through SourceWriter, with formatTime and
 * formatText chosen so that parsing the output gives the same values back.
 */
#include "engine/descriptor_source.h"

#include "engine/descriptor_format.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// Times are stored as seconds over this number, so 12:00 is 43200 / 86400 = 0.5.
constexpr int secondsPerDay = 86400;

// None is the state before the first section line; no EntryValues exists then.
enum class Section { None, Header, Timed, Random, Program };

// A raw value with the line it came from, so a range error that addEntry finds later still points
// at that line.
struct Value {
    QString text;
    int line = 0;
};

struct SourceError {
    int line;
    QString message;
};

// The names are lowercase because the parser lowercases the text between the brackets before the
// lookup, so [Timed] and [ TIMED ] both match.
const QHash<QString, Section>& sectionNames() {
    static const QHash<QString, Section> names = {{QStringLiteral("header"), Section::Header},
                                                  {QStringLiteral("timed"), Section::Timed},
                                                  {QStringLiteral("random"), Section::Random},
                                                  {QStringLiteral("program"), Section::Program}};
    return names;
}

// The keys that an entry of each section may set; EntryValues::set refuses any other key. None
// yields no keys, but no entry is ever made for it.
QStringList keysOf(Section section) {
    switch (section) {
    case Section::Header:
        return {QStringLiteral("interval"), QStringLiteral("probability")};
    case Section::Timed:
        return {QStringLiteral("month"),     QStringLiteral("day"),
                QStringLiteral("start"),     QStringLiteral("end"),
                QStringLiteral("interval"),  QStringLiteral("probability"),
                QStringLiteral("animation"), QStringLiteral("text")};
    case Section::Random:
        return {QStringLiteral("animation"), QStringLiteral("text")};
    case Section::Program:
        return {QStringLiteral("program"), QStringLiteral("probability"),
                QStringLiteral("animation"), QStringLiteral("text")};
    case Section::None:
        break;
    }
    return {};
}

// A value in double quotes: its escapes resolved.
QString unquote(const QString& value, int line) {
    QString text;
    // Starts at 1 to skip the opening quote, which the caller has already found. Example: the
    // value "a\tb", written with a backslash and t, becomes a, a tab and b.
    for (qsizetype i = 1; i < value.size(); ++i) {
        const QChar ch = value.at(i);
        if (ch == QLatin1Char('"')) {
            // The caller trimmed the value, so anything left after the closing quote is real text,
            // as in "a" b, and it is refused rather than dropped.
            if (!value.mid(i + 1).trimmed().isEmpty())
                throw SourceError{line, QStringLiteral("text after the closing quote")};
            return text;
        }
        if (ch != QLatin1Char('\\')) {
            text += ch;
            continue;
        }
        // A backslash as the last character leaves no closing quote, so the loop ends in the
        // missing-quote error.
        if (++i == value.size())
            break;
        switch (value.at(i).unicode()) {
        case 'n':
            text += QLatin1Char('\n');
            break;
        case 'r':
            text += QLatin1Char('\r');
            break;
        case 't':
            text += QLatin1Char('\t');
            break;
        case '"':
        case '\\':
            text += value.at(i);
            break;
        default:
            throw SourceError{line, QStringLiteral("unknown escape \\%1").arg(value.at(i))};
        }
    }
    throw SourceError{line, QStringLiteral("missing closing quote")};
}

// The entry being read: its values by key.
class EntryValues {
public:
    // headerLine is the section line, used for errors about keys the entry lacks, since those have
    // no line of their own.
    EntryValues(Section kind, int line)
        : section(kind)
        , headerLine(line) {}

    // Only the key is checked here; a value is checked when addEntry reads it, and a bad value
    // then fails with its own line.
    void set(const QString& key, const QString& value, int line) {
        if (!keysOf(section).contains(key))
            throw SourceError{line, QStringLiteral("unknown key \"%1\" here").arg(key)};
        if (values.contains(key))
            throw SourceError{line, QStringLiteral("\"%1\" given twice in one entry").arg(key)};
        values.insert(key, {value, line});
    }

    // fallback applies only to an absent key; a key written with an empty value fails toLongLong
    // and is an error, not the default. Example: interval = 5 gives 5, while interval = 5.0 fails.
    // In each call the bounds fit the target field's type, so addEntry's narrowing casts keep the
    // value.
    qint64 integer(const QString& key, qint64 low, qint64 high, qint64 fallback) const {
        const auto found = values.constFind(key);
        if (found == values.constEnd())
            return fallback;
        bool ok = false;
        const qint64 number = found->text.toLongLong(&ok, 10);
        if (!ok || number < low || number > high)
            throw SourceError{found->line, QStringLiteral("%1 must be a whole number from %2 to %3")
                                               .arg(key)
                                               .arg(low)
                                               .arg(high)};
        return number;
    }

    // The fallback 0 is never returned, because requireKey has already thrown for an absent key.
    qint64 required(const QString& key, qint64 low, qint64 high) const {
        requireKey(key);
        return integer(key, low, high, 0);
    }

    // Example: 10:30 gives (10*60+30)*60 = 37800 seconds, and 37800/86400 = 0.4375; 24:00 gives
    // exactly 1.0. Values such as 24:00:01 or 10:60 match the pattern but fail the checks, and
    // they fall to the error, not to the number form.
    double time(const QString& key, double fallback) const {
        static const QRegularExpression clock(
            QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
        const auto found = values.constFind(key);
        if (found == values.constEnd())
            return fallback;
        const QRegularExpressionMatch match = clock.match(found->text);
        if (match.hasMatch()) {
            const int hours = match.captured(1).toInt();
            const int minutes = match.captured(2).toInt();
            const int seconds = match.captured(3).toInt();
            const int total = (hours * 60 + minutes) * 60 + seconds;
            if (minutes < 60 && seconds < 60 && total <= secondsPerDay)
                return total / double(secondsPerDay);
        } else {
            // The exact stored fraction of a day, as the dumper writes times
            // that are no whole second.
            bool ok = false;
            const double fraction = found->text.toDouble(&ok);
            if (ok)
                return fraction;
        }
        throw SourceError{found->line,
                          QStringLiteral("%1 must be a time of day from 00:00 to 24:00").arg(key)};
    }

    double requiredTime(const QString& key) const {
        requireKey(key);
        return time(key, 0);
    }

    // The text is checked with shortStringBytes here, so a text with characters outside code page
    // 1250, or one longer than 255 bytes, fails with its own line rather than later in
    // encodeDescriptor. An absent key and an empty value both give an empty text.
    QString text(const QString& key) const {
        const auto found = values.constFind(key);
        if (found == values.constEnd())
            return {};
        QString problem;
        if (!shortStringBytes(found->text, &problem))
            throw SourceError{found->line, problem};
        return found->text;
    }

    // Used for the program name. An empty one is refused with the value's line, since the key
    // itself is present.
    QString requiredText(const QString& key) const {
        requireKey(key);
        const QString value = text(key);
        if (value.isEmpty())
            throw SourceError{values.value(key).line,
                              QStringLiteral("%1 must not be empty").arg(key)};
        return value;
    }

private:
    void requireKey(const QString& key) const {
        if (!values.contains(key))
            throw SourceError{headerLine, QStringLiteral("this entry needs \"%1\"").arg(key)};
    }

    Section section;
    int headerLine;
    QHash<QString, Value> values;
};

constexpr qint64 int32Min = std::numeric_limits<qint32>::min();
constexpr qint64 int32Max = std::numeric_limits<qint32>::max();
constexpr qint64 percentMax = 100;

// Turns one finished entry into tables. The header overwrites the two random-timing fields, and
// each other kind appends one entry, so entries keep their order from the source.
void addEntry(const EntryValues& entry, Section section, DescriptorTables& tables) {
    switch (section) {
    case Section::Header:
        tables.randomIntervalMinutes =
            static_cast<int>(entry.integer(QStringLiteral("interval"), 0, int32Max,
                                           DescriptorTables::defaultRandomIntervalMinutes));
        tables.randomProbability =
            static_cast<int>(entry.integer(QStringLiteral("probability"), 0, percentMax,
                                           DescriptorTables::defaultRandomProbability));
        break;
    case Section::Timed: {
        TimedEntry timed;
        // Month and day are each checked only against their own range, so month 2 with day 31 is
        // accepted.
        timed.Month = static_cast<int>(entry.integer(QStringLiteral("month"), 0, 12, 0));
        timed.Day = static_cast<int>(entry.integer(QStringLiteral("day"), 0, 31, 0));
        timed.StartTime = entry.requiredTime(QStringLiteral("start"));
        timed.EndTime = entry.time(QStringLiteral("end"), 1.0);
        timed.IntervalMinutes = static_cast<quint32>(
            entry.integer(QStringLiteral("interval"), 0, std::numeric_limits<quint32>::max(), 0));
        timed.Probability =
            static_cast<quint16>(entry.integer(QStringLiteral("probability"), 0, percentMax, 100));
        timed.Animation =
            static_cast<int>(entry.required(QStringLiteral("animation"), int32Min, int32Max));
        timed.Text = entry.text(QStringLiteral("text"));
        tables.timed.push_back(timed);
        break;
    }
    case Section::Random: {
        RandomEntry random;
        random.Animation =
            static_cast<int>(entry.required(QStringLiteral("animation"), int32Min, int32Max));
        random.Text = entry.text(QStringLiteral("text"));
        tables.random.push_back(random);
        break;
    }
    case Section::Program: {
        ProgramStartEntry program;
        program.ProgramName = entry.requiredText(QStringLiteral("program"));
        program.Probability =
            static_cast<quint16>(entry.integer(QStringLiteral("probability"), 0, percentMax, 100));
        program.Animation =
            static_cast<int>(entry.required(QStringLiteral("animation"), int32Min, int32Max));
        program.Text = entry.text(QStringLiteral("text"));
        tables.programStarts.push_back(program);
        break;
    }
    case Section::None:
        break;
    }
}

} // namespace

DescriptorSourceResult parseDescriptorSource(const QString& source) {
    DescriptorTables tables;
    std::optional<EntryValues> entry;
    Section section = Section::None;
    bool headerSeen = false;
    // Splitting on \n and then trimming each line also drops the \r of Windows line ends.
    const QStringList lines = source.split(QLatin1Char('\n'));
    int lineNumber = 0;
    try {
        for (const QString& rawLine : lines) {
            ++lineNumber;
            const QString line = rawLine.trimmed();
            // Only whole lines are comments; a # after a value is part of the value.
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')) ||
                line.startsWith(QLatin1Char(';')))
                continue;
            if (line.startsWith(QLatin1Char('['))) {
                if (!line.endsWith(QLatin1Char(']')))
                    throw SourceError{lineNumber, QStringLiteral("a section name ends with ]")};
                // Example: [ Timed ] gives timed, while [] gives an empty name, which is unknown.
                const QString name = line.mid(1, line.size() - 2).trimmed().toLower();
                if (!sectionNames().contains(name))
                    throw SourceError{lineNumber, QStringLiteral("unknown section [%1]; known are "
                                                                 "[header], [timed], [random], "
                                                                 "[program]")
                                                      .arg(name)};
                // The pending entry belongs to the previous section, so it is added before section
                // changes.
                if (entry)
                    addEntry(*entry, section, tables);
                section = sectionNames().value(name);
                // std::exchange sets headerSeen and returns its old value, so only a second
                // [header] throws. A source without [header] keeps the default random timing.
                if (section == Section::Header && std::exchange(headerSeen, true))
                    throw SourceError{lineNumber, QStringLiteral("a second [header]")};
                entry.emplace(section, lineNumber);
                continue;
            }
            // The split is at the first =, so text = a=b gives the value a=b. Keys are lowercased,
            // so Text and text are the same key.
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals < 0)
                throw SourceError{lineNumber, QStringLiteral("expected key = value")};
            if (!entry)
                throw SourceError{lineNumber, QStringLiteral("a value before the first section")};
            const QString key = line.left(equals).trimmed().toLower();
            QString value = line.mid(equals + 1).trimmed();
            // Only a value that begins with a quote is unquoted; a quote inside a plain value is
            // kept as it is.
            if (value.startsWith(QLatin1Char('"')))
                value = unquote(value, lineNumber);
            entry->set(key, value, lineNumber);
        }
        // The last entry has no section line after it to close it.
        if (entry)
            addEntry(*entry, section, tables);
        const auto tooMany = [](std::size_t count) {
            return count > static_cast<std::size_t>(DescriptorTables::maxEntries);
        };
        if (tooMany(tables.timed.size()) || tooMany(tables.random.size()) ||
            tooMany(tables.programStarts.size()))
            throw SourceError{0, QStringLiteral("at most %1 entries of each kind fit in a file")
                                     .arg(DescriptorTables::maxEntries)};
    } catch (const SourceError& error) {
        return {std::nullopt, error.line, error.message};
    }
    return {std::move(tables), 0, {}};
}

namespace {

QString formatTime(double fraction) {
    if (std::isfinite(fraction) && fraction >= 0 && fraction <= 1) {
        const double seconds = std::round(fraction * secondsPerDay);
        // This is the same division that time() does on reading, so equality here means the clock
        // text parses back to this very value.
        if (seconds / secondsPerDay == fraction) {
            const int total = static_cast<int>(seconds);
            const int hours = total / 3600;
            const int minutes = total / 60 % 60;
            const int rest = total % 60;
            const QString hoursAndMinutes = QStringLiteral("%1:%2")
                                                .arg(hours, 2, 10, QLatin1Char('0'))
                                                .arg(minutes, 2, 10, QLatin1Char('0'));
            // The seconds are written only when they are not zero, giving hh:mm:ss.
            return rest == 0
                       ? hoursAndMinutes
                       : hoursAndMinutes + QStringLiteral(":%1").arg(rest, 2, 10, QLatin1Char('0'));
        }
    }
    return QString::number(fraction, 'g', std::numeric_limits<double>::max_digits10);
}

// A text as a value that reads back the same: quoted when blanks at its
// ends, a leading quote or control characters would otherwise be lost.
QString formatText(const QString& text) {
    // An empty text counts as plain; SourceWriter writes it as key = with nothing after it, which
    // reads back as empty.
    const bool plain =
        text.trimmed() == text && !text.startsWith(QLatin1Char('"')) &&
        std::none_of(text.begin(), text.end(), [](QChar ch) { return ch < QLatin1Char(' '); });
    if (plain)
        return text;
    QString quoted = QStringLiteral("\"");
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '"':
            quoted += QStringLiteral("\\\"");
            break;
        case '\\':
            quoted += QStringLiteral("\\\\");
            break;
        case '\n':
            quoted += QStringLiteral("\\n");
            break;
        case '\r':
            quoted += QStringLiteral("\\r");
            break;
        case '\t':
            quoted += QStringLiteral("\\t");
            break;
        default:
            quoted += ch;
        }
    }
    return quoted + QLatin1Char('"');
}

// Collects the source text in out.
class SourceWriter {
public:
    void section(const char* name) {
        // A blank line sets each section apart from the one before it; the first section gets
        // none.
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += QLatin1Char('[') + QLatin1String(name) + QStringLiteral("]\n");
    }
    void value(const char* key, const QString& text) {
        out += QLatin1String(key) + QStringLiteral(" =") +
               (text.isEmpty() ? QString() : QLatin1Char(' ') + text) + QLatin1Char('\n');
    }
    // The integer fields of every kind, quint32 and quint16 included, widen to qint64 without
    // loss.
    void value(const char* key, qint64 number) { value(key, QString::number(number)); }
    QString out;
};

} // namespace

// Always writes a [header] and each key of each entry, defaults included, and writes each kind in
// table order, so parsing the result gives the same tables in the same order.
QString formatDescriptorSource(const DescriptorTables& tables) {
    SourceWriter writer;
    writer.section("header");
    writer.value("interval", tables.randomIntervalMinutes);
    writer.value("probability", tables.randomProbability);
    for (const TimedEntry& entry : tables.timed) {
        writer.section("timed");
        writer.value("month", entry.Month);
        writer.value("day", entry.Day);
        writer.value("start", formatTime(entry.StartTime));
        writer.value("end", formatTime(entry.EndTime));
        writer.value("interval", entry.IntervalMinutes);
        writer.value("probability", entry.Probability);
        writer.value("animation", entry.Animation);
        writer.value("text", formatText(entry.Text));
    }
    for (const RandomEntry& entry : tables.random) {
        writer.section("random");
        writer.value("animation", entry.Animation);
        writer.value("text", formatText(entry.Text));
    }
    for (const ProgramStartEntry& entry : tables.programStarts) {
        writer.section("program");
        writer.value("program", formatText(entry.ProgramName));
        writer.value("probability", entry.Probability);
        writer.value("animation", entry.Animation);
        writer.value("text", formatText(entry.Text));
    }
    return writer.out;
}

/*
 * Writes and reads the event table's XML export. Writing walks eventFields once for the field list
 * and then once per record, turning each value into text by its field type and refusing any text
 * that XML cannot carry. Reading goes through EventXmlReader, a strict pull parser over
 * QXmlStreamReader: every step must meet the exact element it expects, each Field must repeat the
 * name, type and size from eventFields in order, and each Event must carry every field with a
 * value valid for its type and range. Any deviation throws EventXmlError with the line number, so
 * a read returns either every record or none.
 */
#include "browse/xml_export_format.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>
#include <set>

namespace {

const QString rootElement = QStringLiteral("EventTable");
const QString formatVersion = QStringLiteral("1");
// The highest ID an imported event may carry: 32 bits, as the export's integers.
constexpr qint64 maxImportedEventId = 2147483647;

// The one mapping used both for writing the Field list and for checking it when reading, so the
// two sides agree.
QLatin1StringView typeName(FieldType type) {
    switch (type) {
    case FieldType::AutoIncrement:
        return QLatin1StringView("autoinc");
    case FieldType::String:
        return QLatin1StringView("string");
    case FieldType::Integer:
        return QLatin1StringView("integer");
    case FieldType::Date:
        return QLatin1StringView("date");
    case FieldType::Time:
        return QLatin1StringView("time");
    case FieldType::Boolean:
        return QLatin1StringView("boolean");
    }
    return {};
}

// The characters XML allows: tab, LF, CR and everything from U+0020 up, except surrogates and
// U+FFFE and U+FFFF; e.g. U+0001 is refused.
bool isXmlCharacter(char32_t ch) {
    return ch == 0x9 || ch == 0xA || ch == 0xD || (ch >= 0x20 && ch <= 0xD7FF) ||
           (ch >= 0xE000 && ch <= 0xFFFD) || (ch >= 0x10000 && ch <= 0x10FFFF);
}

// Checked on the UTF-16 units: a surrogate without its pair (which a
// decoder can leave behind) is no character at all, and cannot be written.
bool isXmlText(QStringView text) {
    // Example: "A" followed by a lone U+D800 fails at the end; U+D83D U+DE00 is a valid pair and
    // is stepped over as one character.
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index].unicode();
        if (QChar::isHighSurrogate(unit)) {
            if (index + 1 == text.size() || !QChar::isLowSurrogate(text[index + 1].unicode()))
                return false;
            // Every character above the basic plane is an XML character.
            ++index;
            continue;
        }
        if (QChar::isLowSurrogate(unit) || !isXmlCharacter(unit))
            return false;
    }
    return true;
}

// The text of one field as written into the export; IDs and integers go through toLongLong, so
// both come out as plain decimal that readValue accepts again.
QString valueText(const EventRecord& record, int position) {
    const QVariant value = eventFieldValue(record, position);
    switch (eventFields[position].type) {
    case FieldType::String:
        return value.toString();
    case FieldType::Date:
        return isoDateText(value.toDate());
    case FieldType::Time:
        return isoTimeText(value.toTime());
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case FieldType::AutoIncrement:
    case FieldType::Integer:
        return QString::number(value.toLongLong());
    }
    return {};
}

// Built over one document and used for a single read: the stream reader only moves forward.
class EventXmlReader {
public:
    explicit EventXmlReader(const QByteArray& document)
        : reader(document) {}

    std::vector<EventRecord> read() {
        expectStart(rootElement);
        // The version attribute must be exactly "1"; a missing attribute compares unequal and
        // fails.
        if (reader.attributes().value(QLatin1StringView("version")) != formatVersion)
            fail(QStringLiteral("unknown version of the event table"));
        expectStart(QStringLiteral("Fields"));
        // Field definitions must match eventFields one by one in order and number; a missing,
        // reordered or extra Field fails.
        for (const FieldDefinition& field : eventFields)
            readFieldDefinition(field);
        expectEnd(QStringLiteral("Fields"));
        expectStart(QStringLiteral("Events"));
        std::vector<EventRecord> records;
        // IDs seen so far; a second event with the same ID fails the whole read.
        std::set<qint64> ids;
        // The loop stops on the first tag that is no start tag and leaves it as the current token,
        // so requireEndOf checks it in place rather than reading on as expectEnd would.
        while (nextTag() == QXmlStreamReader::StartElement) {
            if (reader.name() != u"Event")
                fail(QStringLiteral("unexpected element <%1>").arg(reader.name()));
            EventRecord record = readEvent();
            if (!ids.insert(record.id).second)
                fail(QStringLiteral("ID %1 occurs twice").arg(record.id));
            records.push_back(std::move(record));
            expectEnd(QStringLiteral("Event"));
        }
        requireEndOf(QStringLiteral("Events"));
        expectEnd(rootElement);
        // Anything after </EventTable> other than the end of the document is refused, including a
        // second root element.
        if (nextTag() != QXmlStreamReader::EndDocument)
            fail(QStringLiteral("content after the event table"));
        return records;
    }

private:
    // Every error path ends here; the message carries the line the reader has reached.
    [[noreturn]] void fail(const QString& reason) const {
        throw EventXmlError(
            QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reason).toStdString());
    }

    // The next start or end tag; whitespace, comments and processing
    // instructions between tags are skipped, anything else is refused.
    QXmlStreamReader::TokenType nextTag() {
        for (;;) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            switch (token) {
            case QXmlStreamReader::StartDocument:
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
                // The XML declaration, comments and processing instructions carry no data and are
                // passed over.
                continue;
            case QXmlStreamReader::Characters:
                if (reader.isWhitespace())
                    continue;
                // fail never returns, so this case cannot fall through into the next one.
                fail(QStringLiteral("unexpected text"));
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
                return token;
            case QXmlStreamReader::Invalid:
                fail(reader.errorString());
            default:
                // A DTD, for instance, lands here and is refused.
                fail(QStringLiteral("unexpected %1").arg(reader.tokenString()));
            }
        }
    }

    void expectStart(const QString& name) {
        if (nextTag() != QXmlStreamReader::StartElement || reader.name() != name)
            fail(QStringLiteral("<%1> expected").arg(name));
    }

    // Checks the current token without reading another one.
    void requireEndOf(const QString& name) {
        if (!reader.isEndElement() || reader.name() != name)
            fail(QStringLiteral("</%1> expected").arg(name));
    }

    // An empty element such as <Field .../> still yields its own end token, so this works for both
    // the short and the long form.
    void expectEnd(const QString& name) {
        nextTag();
        requireEndOf(name);
    }

    void readFieldDefinition(const FieldDefinition& field) {
        expectStart(QStringLiteral("Field"));
        const QXmlStreamAttributes attributes = reader.attributes();
        const bool hasSize = field.type == FieldType::String;
        // String fields need exactly name, type and size; the others exactly name and type. E.g.
        // an extra attribute on an integer Field makes the count 3 and fails.
        const bool matches =
            attributes.value(QLatin1StringView("name")) == QLatin1StringView(field.name) &&
            attributes.value(QLatin1StringView("type")) == typeName(field.type) &&
            attributes.size() == (hasSize ? 3 : 2) &&
            (!hasSize ||
             attributes.value(QLatin1StringView("size")) == QString::number(field.size));
        if (!matches)
            fail(QStringLiteral("field %1 expected as %2").arg(field.name, typeName(field.type)));
        expectEnd(QStringLiteral("Field"));
    }

    EventRecord readEvent() {
        const QXmlStreamAttributes attributes = reader.attributes();
        // A wrong attribute count is refused before any value is read; after that each field name
        // must be present.
        if (attributes.size() != EventFieldCount)
            fail(QStringLiteral("an event needs all %1 fields").arg(EventFieldCount));
        EventRecord record;
        for (int position = 0; position < EventFieldCount; ++position) {
            const QLatin1StringView name(eventFields[position].name);
            if (!attributes.hasAttribute(name))
                fail(QStringLiteral("the event lacks %1").arg(name));
            const QString text = attributes.value(name).toString();
            // A document in another encoding can decode to text that no
            // export could write again.
            if (!isXmlText(text))
                fail(QStringLiteral("%1 holds a character XML cannot carry").arg(name));
            // readValue throws on text its field type cannot take, so the record is complete once
            // the loop ends.
            readValue(record, position, text);
        }
        // The ID must leave room for the IDs the table gives new events.
        if (record.id < 1 || record.id > maxImportedEventId)
            fail(QStringLiteral("ID %1 is outside 1 to %2").arg(record.id).arg(maxImportedEventId));
        // Repeat is read as a plain integer; its range is checked only here, once every field is
        // set.
        if (record.repeat < 0 || record.repeat >= repeatKindCount)
            fail(QStringLiteral("event %1: Repeat %2 is outside 0 to %3")
                     .arg(record.id)
                     .arg(record.repeat)
                     .arg(repeatKindCount - 1));
        // Rules across fields come from recordProblem; any non-empty text refuses the record.
        const QString problem = recordProblem(record);
        if (!problem.isEmpty())
            fail(QStringLiteral("event %1: %2").arg(record.id).arg(problem));
        return record;
    }

    // Quotes at most 40 characters of the offending text in the message.
    [[noreturn]] void wrongValue(int position, const QString& text) const {
        fail(QStringLiteral("%1 cannot hold \"%2\"")
                 .arg(QLatin1StringView(eventFields[position].name), text.left(40)));
    }

    void readValue(EventRecord& record, int position, const QString& text) {
        switch (eventFields[position].type) {
        case FieldType::AutoIncrement:
            // A 19-digit value beyond qint64, e.g. 9999999999999999999, passes isDecimal, but
            // toLongLong gives 0 for it, which the ID range check in readEvent then refuses.
            if (!isDecimal(text))
                wrongValue(position, text);
            record.id = text.toLongLong();
            return;
        case FieldType::Integer: {
            bool ok = false;
            // isDecimal limits the text to digits and an optional minus; toInt then checks the int
            // range, so "3000000000" passes isDecimal but leaves ok false.
            const int value = isDecimal(text) ? text.toInt(&ok) : 0;
            if (!ok)
                wrongValue(position, text);
            setEventFieldValue(record, position, value);
            return;
        }
        case FieldType::String:
            setEventFieldValue(record, position, text);
            return;
        case FieldType::Boolean:
            // Only the exact lower-case words are accepted; "1" or "True" is refused.
            if (text != u"true" && text != u"false")
                wrongValue(position, text);
            setEventFieldValue(record, position, text == u"true");
            return;
        case FieldType::Date: {
            const std::optional<QDate> date = parseIsoDate(text.toStdString());
            if (!date)
                wrongValue(position, text);
            setEventFieldValue(record, position, *date);
            return;
        }
        case FieldType::Time: {
            const std::optional<QTime> time = parseIsoTime(text.toStdString());
            if (!time)
                wrongValue(position, text);
            setEventFieldValue(record, position, *time);
            return;
        }
        }
    }

    // An optional minus and one to nineteen digits, nothing else.
    static bool isDecimal(const QString& text) {
        // An empty text or a lone "-" holds no digit and is refused; 19 digits is the most that a
        // qint64 value needs.
        const qsizetype start = text.startsWith(u'-') ? 1 : 0;
        if (text.size() == start || text.size() - start > 19)
            return false;
        return std::all_of(text.begin() + start, text.end(),
                           [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
    }

    QXmlStreamReader reader;
};

} // namespace

// Builds the whole document in a local buffer; when a value fails the XML check, the exception
// leaves it unfinished and nothing is returned.
QByteArray detail::writeEventXml(const std::vector<const EventRecord*>& records) {
    QByteArray document;
    QXmlStreamWriter writer(&document);
    // Output is indented by two spaces per level.
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument();
    writer.writeStartElement(rootElement);
    writer.writeAttribute(QStringLiteral("version"), formatVersion);
    writer.writeStartElement(QStringLiteral("Fields"));
    for (const FieldDefinition& field : eventFields) {
        // writeEmptyElement keeps the element open for attributes, so the writeAttribute calls
        // that follow land on it.
        writer.writeEmptyElement(QStringLiteral("Field"));
        writer.writeAttribute(QStringLiteral("name"), QLatin1StringView(field.name));
        writer.writeAttribute(QStringLiteral("type"), typeName(field.type));
        if (field.type == FieldType::String)
            writer.writeAttribute(QStringLiteral("size"), QString::number(field.size));
    }
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("Events"));
    for (const EventRecord* record : records) {
        writer.writeEmptyElement(QStringLiteral("Event"));
        for (int position = 0; position < EventFieldCount; ++position) {
            const QString text = valueText(*record, position);
            // Checked before writing so that no unwritable character reaches the output.
            if (!isXmlText(text))
                throw EventXmlError(
                    QStringLiteral("event %1: %2 holds a character XML cannot carry")
                        .arg(record->id)
                        .arg(QLatin1StringView(eventFields[position].name))
                        .toStdString());
            writer.writeAttribute(QLatin1StringView(eventFields[position].name), text);
        }
    }
    // Closes Events and then EventTable; Fields was closed above.
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return document;
}

std::vector<EventRecord> readEventXml(const QByteArray& document) {
    // A fresh reader for each call; errors reach the caller as EventXmlError.
    return EventXmlReader(document).read();
}

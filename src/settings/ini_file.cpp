/*
 * Reads and writes keys of an INI file by loading the whole file into lines on every call. findKey
 * locates a section and key with the line helpers. readString cleans the value it finds.
 * writeStrings edits the lines in memory, then replaces the file with their UTF-8 text in one go.
 * readIniLayout lists the sections and keys in file order.
 */
#include "settings/ini_file.h"

#include "platform/file_replace.h"
#include "settings/text_encoding.h"

#include <QFile>
#include <QStringList>

namespace {

// The file's lines; an unreadable file has none, and readable (when given)
// tells whether the file was missing or read rather than unreadable.
QStringList loadLines(const QString& path, bool* readable = nullptr) {
    QFile file(path);
    // This is set before open: a missing file counts as readable (no lines), and only a file that
    // exists but cannot be opened stays false.
    if (readable)
        *readable = !file.exists();
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (readable)
        *readable = true;
    const QString text = decodeText(file.readAll());
    // Splitting on '\n' and dropping a trailing '\r' handles both LF and CRLF files.
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // A final newline leaves one empty last element; it is dropped so that rewriting does not add
    // a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The section name of a "[name]" line, or a null string for other lines.
QString sectionName(const QString& line) {
    // Example: "  [ Main ] ; note" gives "Main"; "[Main" with no ']' gives a null string and is
    // not a section.
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return {};
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return {};
    return trimmed.mid(1, close - 1).trimmed();
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The key of a "key=value" line and where its value starts; comments and
// lines without "=" have no key.
bool splitKeyLine(const QString& line, QString& key, qsizetype& valueStart) {
    const QString trimmed = line.trimmed();
    // The key comes from the untrimmed line, so valueStart indexes that line: for " Name = x" the
    // key is "Name" and valueStart is 7.
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'['))
        return false;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return false;
    key = line.left(equals).trimmed();
    valueStart = equals + 1;
    return !key.isEmpty();
}

QString cleanValue(QString value) {
    value = value.trimmed();
    // Example: "\"abc\"" becomes "abc"; a lone '"' or mismatched quotes such as "'abc\"" are kept
    // as they are.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value.left(IniFile::maxValueLength);
}

struct KeyPosition {
    qsizetype sectionLine = -1;   // index of the "[section]" line
    qsizetype keyLine = -1;       // index of the key's line
    qsizetype lastEntryLine = -1; // last non-blank line of the section
};

// Only the first section with the name is searched; the scan stops at the next section line, so a
// later repeat of the section is never read. lastEntryLine skips trailing blank lines, so that new
// keys are inserted before the gap between sections.
KeyPosition findKey(const QStringList& lines, const QString& section, const QString& key) {
    KeyPosition position;
    bool inSection = false;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString& line = lines[index];
        const QString name = sectionName(line);
        if (!name.isNull()) {
            if (inSection)
                break;
            if (sameName(name, section)) {
                inSection = true;
                position.sectionLine = index;
                position.lastEntryLine = index;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!line.trimmed().isEmpty())
            position.lastEntryLine = index;
        QString lineKey;
        qsizetype valueStart = 0;
        if (splitKeyLine(line, lineKey, valueStart) && sameName(lineKey, key)) {
            position.keyLine = index;
            return position;
        }
    }
    return position;
}

} // namespace

IniFile::IniFile(QString path)
    : filePath(std::move(path)) {}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    // An IniFile with an empty path reads every key as its default.
    if (filePath.isEmpty())
        return defaultValue;
    const QStringList lines = loadLines(filePath);
    const KeyPosition position = findKey(lines, section, key);
    if (position.keyLine < 0)
        return defaultValue;
    QString lineKey;
    qsizetype valueStart = 0;
    splitKeyLine(lines[position.keyLine], lineKey, valueStart);
    return cleanValue(lines[position.keyLine].mid(valueStart));
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) const {
    writeStrings(section, {{key, value}});
}

void IniFile::writeStrings(const QString& section,
                           const QList<std::pair<QString, QString>>& entries) const {
    // A file that exists but cannot be read is not overwritten with these
    // keys: everything else it holds would be lost.
    bool readable = false;
    QStringList lines = loadLines(filePath, &readable);
    if (!readable)
        throw IniWriteError("cannot read " + QFile::encodeName(filePath).toStdString());
    for (const auto& [key, value] : entries) {
        // Each entry is searched again in the updated lines, so a key given twice updates the line
        // added by its first occurrence.
        const KeyPosition position = findKey(lines, section, key);
        // Values are written raw: they are not quoted, trimmed or shortened.
        const QString entry = key + u'=' + value;
        if (position.keyLine >= 0) {
            // Keep the key as the file spells it; only the value changes.
            QString existingKey;
            qsizetype valueStart = 0;
            splitKeyLine(lines[position.keyLine], existingKey, valueStart);
            // The line is rebuilt from the key and the new value; any text that stood before the
            // key on that line is dropped.
            lines[position.keyLine] = existingKey + u'=' + value;
        } else if (position.sectionLine >= 0) {
            lines.insert(position.lastEntryLine + 1, entry);
        } else {
            // A blank line is added before a new section unless the file is empty or already ends
            // with a blank line.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(QString());
            lines.append(u'[' + section + u']');
            lines.append(entry);
        }
    }

    try {
        // The text is written in UTF-8 with LF line ends, whatever encoding and line ends the file
        // was read with.
        replaceFileContents(filePath, (lines.join(u'\n') + u'\n').toUtf8());
    } catch (const FileWriteError& error) {
        // Callers only need to catch IniWriteError.
        throw IniWriteError(error.what());
    }
}

std::optional<QList<IniSection>> readIniLayout(const QString& path) {
    // A missing file also gives nullopt here, unlike loadLines, which treats it as having no
    // lines.
    if (QFile file(path); !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<IniSection> sections;
    for (const QString& line : loadLines(path)) {
        if (const QString name = sectionName(line); !name.isNull()) {
            sections.append({name, {}});
            continue;
        }
        QString key;
        qsizetype valueStart = 0;
        // Keys before the first section line are dropped because there is no section to hold them.
        if (!sections.isEmpty() && splitKeyLine(line, key, valueStart))
            sections.last().keys.append(key);
    }
    return sections;
}

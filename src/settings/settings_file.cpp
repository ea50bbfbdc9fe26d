/*
 * Stores settings values as text in an IniFile. Integers, flags, dates and date-times are encoded
 * on write and decoded on read, with a caller-supplied default for anything missing or unreadable.
 * Dates go through the process-wide regional formats, so the stored text follows whatever formats
 * are in force at the call. Every write funnels through writeTexts, which reports each outcome to
 * the optional observer before a failure propagates.
 */
#include "settings/settings_file.h"

#include "settings/regional_formats.h"

namespace {

std::optional<int> parseInteger(const QString& text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    int value = 0;
    // "$1F" and "0x1f" both give 31 and " 42 " gives 42; an empty or overflowing text, or trailing
    // letters, make toInt fail and give nothing.
    if (trimmed.startsWith(u'$'))
        value = trimmed.mid(1).toInt(&ok, 16);
    else if (trimmed.startsWith(QLatin1StringView("0x"), Qt::CaseInsensitive))
        value = trimmed.mid(2).toInt(&ok, 16);
    else
        value = trimmed.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

QString formatSettingsDateTime(const QDateTime& value) {
    const QString date = formatShortDate(value.date());
    // A value at exactly midnight is stored as the date alone, and parseSettingsDateTime reads
    // such text back as midnight.
    if (value.time() == QTime(0, 0))
        return date;
    // With the defaults, 2024-03-15 08:05:09 gives "2024.03.15 8:05:09".
    return date + u' ' + formatLongTime(value.time());
}

std::optional<QDateTime> parseSettingsDateTime(const QString& text) {
    const QString trimmed = text.trimmed();
    // Splits at the first blank only, so everything after it, including an AM/PM marker, goes to
    // parseTime.
    const qsizetype blank = trimmed.indexOf(u' ');
    const std::optional<QDate> date = parseDate(blank < 0 ? trimmed : trimmed.left(blank));
    if (!date)
        return std::nullopt;
    if (blank < 0)
        return QDateTime(*date, QTime(0, 0));
    const std::optional<QTime> time = parseTime(trimmed.mid(blank + 1));
    if (!time)
        return std::nullopt;
    return QDateTime(*date, *time);
}

SettingsFile::SettingsFile(QString path, WriteObserver writeObserver)
    : file(std::move(path))
    , observer(std::move(writeObserver)) {}

QString SettingsFile::readText(const QString& section, const QString& key,
                               const QString& defaultValue) const {
    return file.readString(section, key, defaultValue);
}

int SettingsFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    return parseInteger(file.readString(section, key, QString())).value_or(defaultValue);
}

bool SettingsFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    const std::optional<int> value = parseInteger(file.readString(section, key, QString()));
    // Any readable integer counts: "0" is false, while "1" and "$A" are true.
    return value ? *value != 0 : defaultValue;
}

QDate SettingsFile::readDate(const QString& section, const QString& key,
                             const QDate& defaultValue) const {
    return parseDate(file.readString(section, key, QString())).value_or(defaultValue);
}

QDateTime SettingsFile::readDateTime(const QString& section, const QString& key,
                                     const QDateTime& defaultValue) const {
    return parseSettingsDateTime(file.readString(section, key, QString())).value_or(defaultValue);
}

void SettingsFile::write(const QString& section, const QString& key, const QString& value) const {
    writeTexts(section, {{key, value}});
}

void SettingsFile::writeTexts(const QString& section,
                              const QList<std::pair<QString, QString>>& entries) const {
    try {
        file.writeStrings(section, entries);
    } catch (const IniWriteError&) {
        if (observer)
            observer(false);
        throw;
    }
    if (observer)
        observer(true);
}

void SettingsFile::writeText(const QString& section, const QString& key,
                             const QString& value) const {
    write(section, key, value);
}

void SettingsFile::writeInteger(const QString& section, const QString& key, int value) const {
    write(section, key, QString::number(value));
}

void SettingsFile::writeBool(const QString& section, const QString& key, bool value) const {
    write(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsFile::writeDate(const QString& section, const QString& key, const QDate& value) const {
    write(section, key, formatShortDate(value));
}

void SettingsFile::writeDateTime(const QString& section, const QString& key,
                                 const QDateTime& value) const {
    write(section, key, formatSettingsDateTime(value));
}

#pragma once

#include "settings/ini_file.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

// settings.ini in the data folder, read and written key by key with the
// encodings below. Every reader passes its own default.
class SettingsFile {
public:
    // Told whether each write succeeded (true) or failed (false).
    using WriteObserver = std::function<void(bool succeeded)>;

    explicit SettingsFile(QString path, WriteObserver writeObserver = {});
    const QString& path() const { return file.path(); }

    QString readText(const QString& section, const QString& key,
                     const QString& defaultValue = {}) const;
    // Decimal, or hexadecimal after "$" or "0x"; anything else reads as the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // An integer, non-zero meaning true; a non-integer reads as the default.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // The short date format of the regional values.
    QDate readDate(const QString& section, const QString& key, const QDate& defaultValue) const;
    // Short date, a blank and the long time (no time at midnight exactly);
    // an unreadable value reads as the default.
    QDateTime readDateTime(const QString& section, const QString& key,
                           const QDateTime& defaultValue) const;

    // Each write throws IniWriteError when the file cannot be written.
    void writeText(const QString& section, const QString& key, const QString& value) const;
    void writeInteger(const QString& section, const QString& key, int value) const;
    void writeBool(const QString& section, const QString& key, bool value) const;
    void writeDate(const QString& section, const QString& key, const QDate& value) const;
    void writeDateTime(const QString& section, const QString& key, const QDateTime& value) const;
    // Several texts of one section in one write of the file.
    void writeTexts(const QString& section,
                    const QList<std::pair<QString, QString>>& entries) const;

private:
    void write(const QString& section, const QString& key, const QString& value) const;

    IniFile file;
    WriteObserver observer;
};

// The date-time text of the settings file and its reverse.
QString formatSettingsDateTime(const QDateTime& value);
std::optional<QDateTime> parseSettingsDateTime(const QString& text);

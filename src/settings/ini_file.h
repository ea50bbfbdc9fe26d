#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <utility>

class IniWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One INI file read and written key by key, as private profiles are: every
// access opens the file by its path and leaves it again. Sections and keys
// match without regard to case; values are trimmed, one pair of enclosing
// quotes is removed and at most 2047 characters are returned. A missing
// file, section or key reads as the caller's default.
class IniFile {
public:
    static constexpr int maxValueLength = 2047;

    explicit IniFile(QString path);
    const QString& path() const { return filePath; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // Writes the value, creating the file, section or key as needed. The file
    // is replaced atomically; throws IniWriteError when it cannot be written,
    // and the old file is then left as it was.
    void writeString(const QString& section, const QString& key, const QString& value) const;
    // Writes several keys of one section with one replacement of the file.
    void writeStrings(const QString& section,
                      const QList<std::pair<QString, QString>>& entries) const;

private:
    QString filePath;
};

// A section of an INI file and its keys, as the file spells them, in file order.
struct IniSection {
    QString name;
    QStringList keys;
};

// Every section of the file with its keys, in file order, repeats included;
// keys before the first section belong to none and are left out. Empty when
// the file cannot be read.
std::optional<QList<IniSection>> readIniLayout(const QString& path);

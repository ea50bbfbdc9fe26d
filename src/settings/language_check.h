#pragma once

#include "settings/ini_file.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a language file lacks and what it holds in vain, measured against the
// program's own texts. Sections and keys match without regard to case, as
// the program reads them; names are given as the reference or the file
// spells them.
struct LanguageCheck {
    struct Key {
        QString section;
        QString key;
        bool operator==(const Key&) const = default;
    };
    QStringList missingSections;  // with every key of theirs
    QList<Key> missingKeys;       // in sections the file has
    QStringList unknownSections;  // the program reads none of their keys
    QList<Key> unknownKeys;       // in sections the program knows
    QStringList repeatedSections; // only the first one of a name is read
    QList<Key> repeatedKeys;      // only the first one in a section is read

    bool isComplete() const;
};

LanguageCheck checkLanguage(const QList<IniSection>& reference, const QList<IniSection>& file);

// The findings, one per line, then a summary line that names fileName.
QString languageCheckReport(const LanguageCheck& check, const QList<IniSection>& reference,
                            const QString& fileName);

// The sections and keys of the program's own texts: those of the Hungarian
// language file compiled into the program, whose texts are the defaults.
QList<IniSection> builtInLanguageLayout();

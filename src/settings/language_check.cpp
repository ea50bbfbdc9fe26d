/*
 * Compares a language file's layout of sections and keys against the program's reference layout
 * and produces a text report. checkLanguage first walks the reference to find what the file lacks.
 * It then walks the file to find sections and keys that are repeated or unknown.
 * languageCheckReport turns the result into lines plus a summary with counts.
 */
#include "settings/language_check.h"

#include <QSet>

namespace {

// Names are compared case-folded, so "Main" and "MAIN" match.
QString folded(const QString& name) {
    return name.toCaseFolded();
}

const IniSection* findSection(const QList<IniSection>& sections, const QString& name) {
    for (const IniSection& section : sections) {
        if (folded(section.name) == folded(name))
            return &section;
    }
    return nullptr;
}

bool holdsKey(const IniSection& section, const QString& key) {
    for (const QString& candidate : section.keys) {
        if (folded(candidate) == folded(key))
            return true;
    }
    return false;
}

} // namespace

bool LanguageCheck::isComplete() const {
    return missingSections.isEmpty() && missingKeys.isEmpty() && unknownSections.isEmpty() &&
           unknownKeys.isEmpty() && repeatedSections.isEmpty() && repeatedKeys.isEmpty();
}

LanguageCheck checkLanguage(const QList<IniSection>& reference, const QList<IniSection>& file) {
    LanguageCheck check;
    for (const IniSection& wanted : reference) {
        // The program reads the first section of a name only.
        const IniSection* present = findSection(file, wanted.name);
        if (!present) {
            check.missingSections.append(wanted.name);
            continue;
        }
        for (const QString& key : wanted.keys) {
            if (!holdsKey(*present, key))
                check.missingKeys.append({wanted.name, key});
        }
    }
    QSet<QString> seenSections;
    for (const IniSection& section : file) {
        // The keys of a repeated section are not checked at all, because the program never reads
        // them.
        if (seenSections.contains(folded(section.name))) {
            check.repeatedSections.append(section.name);
            continue;
        }
        seenSections.insert(folded(section.name));
        const IniSection* known = findSection(reference, section.name);
        // Keys in an unknown section are not listed one by one, though repeats among them are
        // still recorded.
        if (!known)
            check.unknownSections.append(section.name);
        QSet<QString> seenKeys;
        for (const QString& key : section.keys) {
            // Each extra occurrence of a key is one entry; only the first occurrence is checked
            // against the reference.
            if (seenKeys.contains(folded(key)))
                check.repeatedKeys.append({section.name, key});
            else if (known && !holdsKey(*known, key))
                check.unknownKeys.append({section.name, key});
            seenKeys.insert(folded(key));
        }
    }
    return check;
}

QString languageCheckReport(const LanguageCheck& check, const QList<IniSection>& reference,
                            const QString& fileName) {
    QString report;
    // Missing sections add all of their reference keys: one missing section of 5 keys plus 2
    // missing keys gives 7.
    qsizetype missing = check.missingKeys.size();
    for (const QString& name : check.missingSections) {
        // Every missing section name was taken from the reference by checkLanguage, so the lookup
        // finds it.
        const qsizetype keys = findSection(reference, name)->keys.size();
        missing += keys;
        report += QStringLiteral("missing section [%1] (%2 keys)\n").arg(name).arg(keys);
    }
    for (const LanguageCheck::Key& key : check.missingKeys)
        report += QStringLiteral("missing key [%1] %2\n").arg(key.section, key.key);
    for (const QString& name : check.unknownSections)
        report += QStringLiteral("unknown section [%1]\n").arg(name);
    for (const LanguageCheck::Key& key : check.unknownKeys)
        report += QStringLiteral("unknown key [%1] %2\n").arg(key.section, key.key);
    for (const QString& name : check.repeatedSections)
        report += QStringLiteral("repeated section [%1]: only the first one is read\n").arg(name);
    for (const LanguageCheck::Key& key : check.repeatedKeys)
        report += QStringLiteral("repeated key [%1] %2: only the first one is read\n")
                      .arg(key.section, key.key);
    if (check.isComplete())
        return report + QStringLiteral("%1: every key is there, none unknown\n").arg(fileName);
    const qsizetype unknown = check.unknownSections.size() + check.unknownKeys.size();
    const qsizetype repeated = check.repeatedSections.size() + check.repeatedKeys.size();
    return report + QStringLiteral("%1: missing %2, unknown %3, repeated %4\n")
                        .arg(fileName)
                        .arg(missing)
                        .arg(unknown)
                        .arg(repeated);
}

QList<IniSection> builtInLanguageLayout() {
    // The reference comes from the Hungarian file in the program's resources; if it cannot be
    // read, the layout is empty.
    return readIniLayout(QStringLiteral(":/languages/HUNGARIAN.lng")).value_or(QList<IniSection>{});
}

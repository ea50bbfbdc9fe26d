// The INI reader over an arbitrary settings or language file: its layout,
// the language check against the program's own texts, the regional formats
// a language file sets, every typed settings read of the keys it holds, and
// a write that must read back as written.
#include "fuzz_input.h"

#include "settings/language_check.h"
#include "settings/language_file.h"
#include "settings/regional_formats.h"
#include "settings/settings_file.h"

#include <QDate>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::writeInputFile(QStringLiteral("file.ini"), fuzz::bytes(data, size));

    const auto layout = readIniLayout(path);
    if (!layout)
        std::abort();
    static const QList<IniSection> reference = builtInLanguageLayout();
    languageCheckReport(checkLanguage(reference, *layout), reference, path);

    const LanguageFile language(path);
    const RegionalFormats formats = RegionalFormats::fromLanguage(language);
    const QDate date(2026, 2, 28);
    parseDate(formatShortDate(date, formats), formats);
    parseTime(formatLongTime(QTime(23, 59, 58), formats), formats);

    const SettingsFile settings(path);
    // Every read opens the file again: a few keys show every typed read.
    int keysRead = 0;
    for (const IniSection& section : *layout) {
        for (const QString& key : section.keys) {
            if (++keysRead > 8)
                break;
            settings.readText(section.name, key);
            settings.readInteger(section.name, key, -1);
            settings.readBool(section.name, key, false);
            settings.readDate(section.name, key, date);
            settings.readDateTime(section.name, key, QDateTime(date, QTime(12, 0)));
        }
    }

    // A key written into whatever the file holds reads back as written.
    const QString section = layout->isEmpty() ? QStringLiteral("FUZZ") : layout->front().name;
    const QString key = QStringLiteral("WrittenKey");
    const QString value = QStringLiteral("written value");
    if (!section.contains(u']') && section.trimmed() == section && !section.isEmpty()) {
        IniFile file(path);
        file.writeString(section, key, value);
        if (file.readString(section, key, QString()) != value)
            std::abort();
    }
    return 0;
}

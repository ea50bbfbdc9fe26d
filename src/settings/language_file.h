#pragma once

#include "settings/ini_file.h"

#include <QString>
#include <QStringList>

// The current language file. It holds only the path: every text is read from
// the file at the moment it is needed, so a new language shows in every
// window the next time it opens.
class LanguageFile {
public:
    explicit LanguageFile(QString path = {});
    const QString& path() const { return file.path(); }
    // The value of key in section, or defaultText when the file, the section
    // or the key is missing.
    QString text(const QString& section, const QString& key, const QString& defaultText) const;

private:
    IniFile file;
};

// The process-wide language file, replaced at start-up and when the user
// saves another language. Until then every lookup gives the defaults.
const LanguageFile& currentLanguage();
void setCurrentLanguage(const QString& path);
void releaseCurrentLanguage();

// Shorthand for currentLanguage().text(section, key, defaultText).
QString languageText(const QString& section, const QString& key, const QString& defaultText);

// The path of a language: programFolder + "languages/" + name + ".lng", the
// file name matched without regard to case (the exact spelling first).
QString languageFilePath(const QString& programFolder, const QString& languageName);
// The names of the ".lng" files in the languages folder, upper-cased (ASCII
// letters only), sorted, each name once.
QStringList availableLanguages(const QString& programFolder);

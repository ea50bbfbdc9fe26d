/*
 * Keeps one process-wide LanguageFile in a slot that the current-language functions share, and
 * finds the language files in the program's languages folder. Every lookup reads through the
 * slot's current object, so replacing it changes every later languageText call. Finding a path and
 * listing the languages both match file names without regard to case.
 */
#include "settings/language_file.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

// Made on first use with an empty path, so currentLanguage has an object to return before any
// language is set.
std::unique_ptr<LanguageFile>& languageSlot() {
    static std::unique_ptr<LanguageFile> language = std::make_unique<LanguageFile>();
    return language;
}

// Only a to z change: "deutsch" becomes "DEUTSCH", while a letter such as é stays as it is.
QString upperAscii(const QString& text) {
    QString result = text;
    for (QChar& ch : result) {
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - u'a' + u'A');
    }
    return result;
}

} // namespace

LanguageFile::LanguageFile(QString path)
    : file(std::move(path)) {}

QString LanguageFile::text(const QString& section, const QString& key,
                           const QString& defaultText) const {
    return file.readString(section, key, defaultText);
}

const LanguageFile& currentLanguage() {
    return *languageSlot();
}

void setCurrentLanguage(const QString& path) {
    // The previous object is destroyed here, so a reference taken from currentLanguage must not be
    // held across this call.
    languageSlot() = std::make_unique<LanguageFile>(path);
}

void releaseCurrentLanguage() {
    languageSlot() = std::make_unique<LanguageFile>();
}

QString languageText(const QString& section, const QString& key, const QString& defaultText) {
    return currentLanguage().text(section, key, defaultText);
}

QString languageFilePath(const QString& programFolder, const QString& languageName) {
    const QDir folder(QDir(programFolder).filePath(QStringLiteral("languages")));
    const QString wanted = languageName + QStringLiteral(".lng");
    if (folder.exists(wanted))
        return folder.filePath(wanted);
    // Language files come from a system whose file names ignore case, and the
    // list offers every name upper-cased: "DEUTSCH" must find deutsch.lng.
    QStringList candidates = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Sorting makes the choice among several case variants repeatable: the first one in sort order
    // wins.
    candidates.sort();
    for (const QString& candidate : std::as_const(candidates)) {
        if (candidate.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(candidate);
    }
    // With no match the exact path is still returned; that file is missing, so every lookup gives
    // its default.
    return folder.filePath(wanted);
}

QStringList availableLanguages(const QString& programFolder) {
    const QDir folder(QDir(programFolder).filePath(QStringLiteral("languages")));
    QStringList names;
    const auto entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QString fileName = entry.fileName();
        // More than four characters, so a bare ".lng" gives no empty name; "english.Lng" becomes
        // "ENGLISH".
        if (fileName.size() > 4 && fileName.right(4).compare(u".lng", Qt::CaseInsensitive) == 0)
            names.append(upperAscii(fileName.left(fileName.size() - 4)));
    }
    names.sort();
    // english.lng and ENGLISH.lng name one language.
    names.removeDuplicates();
    return names;
}

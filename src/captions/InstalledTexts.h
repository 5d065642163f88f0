#pragma once

#include <QString>
#include <QStringList>

// Interface texts that the package installs, one file per locale:
// <prefix>/share/vellcomm/translations/COM_LANGUAGE.<ll_CC>.ini. They are found relative to the
// program (<prefix>/bin), so any install prefix works without a path compiled in.
namespace InstalledTexts {

// <programDir>/../share/vellcomm/translations, cleaned.
QString TranslationsDir(const QString& programDir);

// The installed file for the first of the user's interface languages (most wanted first, as
// QLocale::uiLanguages() gives them, "zh-CN" or "zh_CN" alike) that has one: the exact
// language_TERRITORY file, then the language-only one. English is the built-in language, so an
// English entry ends the search before any later language. Empty when nothing fits.
QString FileForLanguages(const QString& translationsDir, const QStringList& uiLanguages);

// The interface text file to read: COM_LANGUAGE.ini in the current directory when it exists,
// otherwise the installed file for the languages, otherwise the current-directory path (which
// then gives every default).
QString Choose(const QString& currentDir, const QString& translationsDir,
               const QStringList& uiLanguages);

}  // namespace InstalledTexts

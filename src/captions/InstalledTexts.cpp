/*
 * Finds the interface text file to read. Choose prefers COM_LANGUAGE.ini in the current directory;
 * otherwise FileForLanguages walks the user's languages in order and probes the translations
 * folder through FileFor, first the exact locale name and then the bare language. TranslationsDir
 * gives that folder, relative to the program's directory.
 */
#include "captions/InstalledTexts.h"

#include <QDir>
#include <QLocale>

#include "files/FileSystem.h"

namespace InstalledTexts {

namespace {

QString FileFor(const QString& dir, const QString& localeName) {
    const QString path =
        dir + QStringLiteral("/COM_LANGUAGE.") + localeName + QStringLiteral(".ini");
    // A folder or other non-regular entry at this path counts as absent, so the search goes on.
    return FileSystem::IsRegularFile(path) ? path : QString();
}

}  // namespace

QString TranslationsDir(const QString& programDir) {
    return QDir::cleanPath(programDir + QStringLiteral("/../share/vellcomm/translations"));
}

QString FileForLanguages(const QString& translationsDir, const QStringList& uiLanguages) {
    if (translationsDir.isEmpty()) {
        return {};
    }
    for (const QString& language : uiLanguages) {
        const QLocale locale(language);
        // A language tag that QLocale cannot parse comes out as the C locale and is skipped rather
        // than ending the search.
        if (locale.language() == QLocale::C) {
            continue;
        }
        if (locale.language() == QLocale::English) {
            return {};
        }
        // "zh-Hans-CN", "zh-CN" and "zh" all name zh_CN here.
        const QString name = locale.name();
        QString path = FileFor(translationsDir, name);
        if (path.isEmpty()) {
            // section('_', 0, 0) keeps the language part, so zh_CN next tries COM_LANGUAGE.zh.ini.
            path = FileFor(translationsDir, name.section(u'_', 0, 0));
        }
        if (!path.isEmpty()) {
            return path;
        }
    }
    return {};
}

QString Choose(const QString& currentDir, const QString& translationsDir,
               const QStringList& uiLanguages) {
    QString local = currentDir + QStringLiteral("/COM_LANGUAGE.ini");
    // Any existing entry wins here: this checks Exists, not IsRegularFile as FileFor does.
    if (FileSystem::Exists(local)) {
        return local;
    }
    const QString installed = FileForLanguages(translationsDir, uiLanguages);
    return installed.isEmpty() ? local : installed;
}

}  // namespace InstalledTexts

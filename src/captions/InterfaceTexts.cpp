/*
 * Reads interface strings by section and key and shapes them for menus and tabs.
 * InterfaceTextFilePath chooses the file again on every call. LookupText reads one entry through
 * ProfileText, with the compiled default as its fallback. LookupCaption passes a translation
 * through WithAccessKey, which adds the default's access key when the translation lacks one.
 * TabCaption caps the length of a tab caption.
 */
#include "captions/InterfaceTexts.h"

#include <QCoreApplication>
#include <QLocale>

#include "captions/InstalledTexts.h"
#include "captions/ProfileText.h"
#include "files/FilePath.h"

QString InterfaceTextFilePath() {
    // An installed program started from the menu has no COM_LANGUAGE.ini in its current
    // directory; it falls back to the installed file for the user's language.
    const QString translationsDir =
        QCoreApplication::instance()
            ? InstalledTexts::TranslationsDir(QCoreApplication::applicationDirPath())
            : QString();
    return InstalledTexts::Choose(FilePath::CurrentFolder().ToQString(), translationsDir,
                                  QLocale::system().uiLanguages());
}

QString ConfigFilePath() {
    return FilePath::CurrentFolder().ToQString() + QStringLiteral("/vellConfig.ini");
}

QString LookupText(const InterfaceText& text) {
    return LookupText(text, InterfaceTextFilePath());
}

QString LookupText(const InterfaceText& text, const QString& filePath) {
    return ProfileText::Read(filePath, QString::fromLatin1(text.section),
                             QString::fromLatin1(text.key), QString::fromLatin1(text.defaultText));
}

namespace {

// The character after the first single '&' ("&&" is a literal ampersand), or a null QChar.
QChar AccessKey(const QString& caption) {
    // The bound stops one character short: a trailing '&' has nothing after it. For "&&A" the ++i
    // and the loop step pass both ampersands, and no key is found.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            if (caption.at(i + 1) != u'&') {
                return caption.at(i + 1);
            }
            ++i;
        }
    }
    return {};
}

}  // namespace

QString WithAccessKey(const QString& caption, const QString& fallback) {
    const QChar key = AccessKey(fallback);
    if (caption.isEmpty() || caption == fallback || key.isNull() || !AccessKey(caption).isNull()) {
        return caption;
    }
    // Example: default "&Open..." and caption "Öffnen..." give the key 'O', so the result is
    // "Öffnen(&O)...".
    const QString marked = QStringLiteral("(&%1)").arg(key.toUpper());
    const QString dots = QStringLiteral("...");
    if (caption.endsWith(dots)) {
        return caption.chopped(dots.size()) + marked + dots;
    }
    return caption + marked;
}

QString LookupCaption(const InterfaceText& text) {
    return WithAccessKey(LookupText(text), QString::fromLatin1(text.defaultText));
}

QString TabCaption(const InterfaceText& text) {
    constexpr qsizetype kTabCaptionMax = 19;
    QString caption = LookupText(text);
    if (caption.size() > kTabCaptionMax) {
        // Example: with 25 characters and a high surrogate at index 18, the caption is cut to 18
        // characters, keeping the pair whole.
        caption.truncate(caption.at(kTabCaptionMax - 1).isHighSurrogate() ? kTabCaptionMax - 1
                                                                          : kTabCaptionMax);
    }
    return caption;
}

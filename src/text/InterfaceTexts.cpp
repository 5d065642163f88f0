/*
 * Finds the interface-text file and the configuration file in the current working folder, and
 * looks texts up there by section and key, falling back to each text's built-in default. Tab
 * captions are cut to a fixed length.
 */
#include "text/InterfaceTexts.h"

#include <QDir>

#include "text/ProfileText.h"

QString InterfaceTextFilePath() {
    return QDir::currentPath() + QStringLiteral("/COM_LANGUAGE.ini");
}

QString ConfigFilePath() {
    return QDir::currentPath() + QStringLiteral("/vellConfig.ini");
}

QString LookupText(const InterfaceText& text) {
    return LookupText(text, InterfaceTextFilePath());
}

QString LookupText(const InterfaceText& text, const QString& filePath) {
    return ProfileText::Read(filePath, QString::fromLatin1(text.section),
                             QString::fromLatin1(text.key), QString::fromLatin1(text.defaultText));
}

QString TabCaption(const InterfaceText& text) {
    constexpr qsizetype kTabCaptionMax = 19;
    QString caption = LookupText(text);
    if (caption.size() > kTabCaptionMax) {
        // Example: a 25-unit caption is cut to 19 units, or to 18 when unit 19 is the high half of
        // a surrogate pair, so no character is split in two.
        caption.truncate(caption.at(kTabCaptionMax - 1).isHighSurrogate() ? kTabCaptionMax - 1
                                                                          : kTabCaptionMax);
    }
    return caption;
}

#pragma once

#include <QString>

// Reads one text from an initialisation file the way the desktop's profile reader does:
// "[Section]" lines open sections, "key=value" lines give texts, section and key names match
// without regard to letter case, the value is trimmed (and loses one pair of enclosing quotes),
// and a missing file, section or key gives the default. A value holds at most 259 characters.
// Deliberately not QSettings: that one splits values at commas and matches case-sensitively.
namespace ProfileText {

inline constexpr qsizetype kMaxValueLength = 259;

QString Read(const QString& filePath, const QString& section, const QString& key,
             const QString& defaultText);

// The same lookup over a file's bytes already in memory.
QString ReadFromContent(const QByteArray& content, const QString& section, const QString& key,
                        const QString& defaultText);

}  // namespace ProfileText

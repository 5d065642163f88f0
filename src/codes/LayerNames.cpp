/*
 * Maps each code point of the trimmed name to allowed layer characters in a single pass, then cuts
 * the result to kMaxLength.
 */
#include "codes/LayerNames.h"

#include <QList>
#include <QStringView>

namespace LayerNames {

QString Clean(const QString& name) {
    QString clean;
    clean.reserve(name.size());
    const QString trimmed = name.trimmed();
    for (const uint c : QStringView(trimmed).toUcs4()) {
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '$') {
            clean += QChar(static_cast<char16_t>(c));
        } else if (c >= 'a' && c <= 'z') {
            clean += QChar(static_cast<char16_t>(c - 'a' + 'A'));
        } else if (c < 0x80) {
            clean += u'_';
        } else {
            // The width of 4 pads with zeros: 0x4E2D gives U4E2D, and 0x1F600 gives U1F600.
            // toUpper makes the hex digits capitals.
            clean += QStringLiteral("U%1").arg(static_cast<uint>(c), 4, 16, QChar(u'0')).toUpper();
        }
    }
    return clean.left(kMaxLength);
}

}  // namespace LayerNames

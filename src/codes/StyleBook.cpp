/*
 * Hands out style numbers while reading each distinct code cell once. m_styleOfCell maps cell
 * bytes to a style. m_styleOfKey merges cells that read to the same entry or the same unknown
 * layer, so FENCE1 and FENCE2 share FENCE's style.
 */
#include "codes/StyleBook.h"

#include "codes/PointCode.h"
#include "text/CodePage.h"

// A key already held returns its existing number, and the new style is dropped. The first cell
// seen for a key therefore sets the label.
int StyleBook::Add(const QString& key, DrawStyle style) {
    const auto it = m_styleOfKey.constFind(key);
    if (it != m_styleOfKey.constEnd()) {
        return *it;
    }
    m_styles.append(std::move(style));
    return *m_styleOfKey.insert(key, int(m_styles.size() - 1));
}

// The station style is made on the first call and takes the next number like any other. It is
// never put in m_styleOfKey, so no code cell can land on it.
int StyleBook::StationStyle() {
    if (m_stationStyle < 0) {
        m_stationStyle = int(m_styles.size());
        m_styles.append({QStringLiteral("Stations"), QString::fromLatin1(kStationLayer),
                         kStationColour, PointSymbol::Triangle, LineKind::None});
    }
    return m_stationStyle;
}

int StyleBook::StyleOf(const QByteArray& codeCell) {
    const auto known = m_styleOfCell.constFind(codeCell);
    if (known != m_styleOfCell.constEnd()) {
        return *known;
    }
    const PointCode code = ReadPointCode(CodePage::Decode(codeCell), m_table);
    // Table entries and unknown layers are kept apart by a prefix no code has.
    const int style = code.style != nullptr
                          ? Add(CodeTable::Key(code.style->code),
                                {code.style->code, code.layer, code.colour, code.symbol, code.line})
                          : Add(QStringLiteral("\x01") + code.layer,
                                {code.code.isEmpty() ? QStringLiteral("(no code)") : code.code,
                                 code.layer, code.colour, code.symbol, code.line});
    // The cell is cached after the key lookup, so the next point with identical bytes skips
    // decoding and reading.
    m_styleOfCell.insert(codeCell, style);
    return style;
}

/*
 * Reads a point's code cell in four steps. It peels control words off the end, then looks the rest
 * up in the table. Failing that, it looks the code up without its line number. Finally it takes
 * layer, colour, symbol and line kind from the entry, or, for an unknown code, makes a layer from
 * the code text.
 */
#include "codes/PointCode.h"

#include <QStringList>

#include "codes/LayerNames.h"

namespace {

bool AllDigits(QStringView text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

// The number at the end of a code ("2" of "FENCE2"); empty when it ends otherwise or is all
// digits.
QString TrailingNumber(const QString& code) {
    // Counts digits back from the end of the code: FENCE12 gives 2 digits and returns 12. A code
    // such as 123, made only of digits, gives an empty result, so the lookup below is never tried
    // with an empty code.
    qsizetype digits = 0;
    while (digits < code.size() && code[code.size() - 1 - digits] >= u'0' &&
           code[code.size() - 1 - digits] <= u'9') {
        ++digits;
    }
    return digits == code.size() ? QString() : code.right(digits);
}

}  // namespace

PointCode ReadPointCode(const QString& cell, const CodeTable& table) {
    PointCode read;
    // simplified collapses runs of white space, so spacing inside the cell does not change the
    // words.
    QStringList words = cell.simplified().split(u' ', Qt::SkipEmptyParts);
    const ControlWords& controls = table.Controls();
    const QString start = CodeTable::Key(controls.start);
    const QString end = CodeTable::Key(controls.end);
    const QString close = CodeTable::Key(controls.close);
    // At least one word always remains, so a cell holding only a control word stays a code. The
    // comparison uses the word upper-cased.
    while (words.size() > 1) {
        const QString last = words.constLast().toUpper();
        if (last == start) {
            read.start = true;
        } else if (last == end) {
            read.end = true;
        } else if (last == close) {
            read.close = true;
        } else {
            break;
        }
        words.removeLast();
    }
    read.code = words.join(u' ');
    read.lineName = CodeTable::Key(read.code);
    read.style = table.Find(read.code);
    if (read.style == nullptr) {
        // A line number, attached or as a word of its own: FENCE2 and FENCE 2 are one line.
        const QString number = words.size() > 1 && AllDigits(words.constLast())
                                   ? words.constLast()
                                   : TrailingNumber(read.code);
        if (!number.isEmpty()) {
            read.style = table.Find(read.code.chopped(number.size()));
            if (read.style != nullptr) {
                // The '#' keeps a numbered line's name apart from the key of a code that merely
                // ends in digits.
                read.lineName = CodeTable::Key(read.style->code) + u'#' + number;
                read.code = read.style->code + number;
            }
        }
    }
    if (read.style != nullptr) {
        read.layer = read.style->layer;
        read.colour = read.style->colour;
        read.symbol = read.style->symbol;
        read.line = read.style->line;
    } else {
        // An unknown code keeps the default colour and symbol and no line kind, so it never joins
        // line work.
        read.layer = LayerNames::Clean(read.code);
        if (read.layer.isEmpty()) {
            read.layer = QStringLiteral("0");
        }
    }
    return read;
}

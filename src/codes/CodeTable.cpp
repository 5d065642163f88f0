/*
 * Turns the code table's text, or the dialog's rows, into styles looked up by a matching form of
 * the code, and writes a table back to text. Parse reads the lines twice: first it checks every
 * section header and takes the control words, then it reads each [codes] row. Rows are checked
 * against those words, wherever [control] stands in the file. Parse and FromEntries both build a
 * table only through Add, which keeps m_styles and the m_byKey index in step. On the first problem
 * either one returns a default table and reports that problem.
 */
#include "codes/CodeTable.h"

#include <QRegularExpression>
#include <QStringList>

#include "codes/LayerNames.h"

namespace {

// Headers are trimmed and lowered before they are compared with these, so "[ CODES ]" matches
// kCodesSection.
const QString kControlSection = QStringLiteral("control");
const QString kCodesSection = QStringLiteral("codes");

// The names of the file, in the enums' order.
const QStringList& SymbolNames() {
    // SymbolByName casts a position in this list straight to PointSymbol, and SymbolName reads it
    // back the same way, so this order must stay the enum's.
    static const QStringList names = {QStringLiteral("circle"), QStringLiteral("cross"),
                                      QStringLiteral("square"), QStringLiteral("triangle"),
                                      QStringLiteral("dot")};
    return names;
}

// LineByName and LineName cast positions in this list to and from LineKind, so the order must
// match the enum.
const QStringList& LineNames() {
    static const QStringList names = {QStringLiteral("none"), QStringLiteral("open"),
                                      QStringLiteral("closed")};
    return names;
}

// The text before a '#' note.
QString WithoutNote(const QString& line) {
    // Everything from the first '#' on is dropped, so "PT, Trees, 3, dot, none # hedge" reads as
    // "PT, Trees, 3, dot, none".
    const qsizetype hash = line.indexOf(u'#');
    return (hash < 0 ? line : line.left(hash)).trimmed();
}

}  // namespace

QString CodeTableError::Message() const {
    return QStringLiteral("Code table, line %1: %2").arg(line).arg(reason);
}

QString CodeTable::Key(const QString& code) {
    // simplified() turns every run of whitespace into one space and trims the ends, so "  pt
    // tree " and "PT TREE" give the same key.
    return code.simplified().toUpper();
}

QString CodeTable::SymbolName(PointSymbol symbol) {
    // value() gives an empty name for an index outside the list.
    return SymbolNames().value(static_cast<int>(symbol));
}

std::optional<PointSymbol> CodeTable::SymbolByName(const QString& name) {
    // Surrounding spaces and letter case are ignored, so " Circle " finds PointSymbol::Circle.
    const qsizetype i = SymbolNames().indexOf(name.trimmed().toLower());
    return i < 0 ? std::nullopt : std::optional(static_cast<PointSymbol>(i));
}

QString CodeTable::LineName(LineKind line) {
    return LineNames().value(static_cast<int>(line));
}

std::optional<LineKind> CodeTable::LineByName(const QString& name) {
    const qsizetype i = LineNames().indexOf(name.trimmed().toLower());
    return i < 0 ? std::nullopt : std::optional(static_cast<LineKind>(i));
}

const QList<PointSymbol>& CodeTable::AllSymbols() {
    static const QList<PointSymbol> symbols = {PointSymbol::Circle, PointSymbol::Cross,
                                               PointSymbol::Square, PointSymbol::Triangle,
                                               PointSymbol::Dot};
    return symbols;
}

const CodeStyle* CodeTable::Find(const QString& code) const {
    // The pointer is into this table's m_styles, so it is only good while this table object lives.
    const auto it = m_byKey.constFind(Key(code));
    return it == m_byKey.constEnd() ? nullptr : &m_styles[*it];
}

QString CodeTable::CheckControls() const {
    // The words are compared by Key, so "st" and "ST" count as the same word.
    const QStringList words = {Key(m_controls.start), Key(m_controls.end), Key(m_controls.close)};
    for (const QString& word : words) {
        if (word.isEmpty()) {
            return QStringLiteral("a control word is empty");
        }
        if (word.contains(u' ') || word.contains(u',') || word.contains(u'#')) {
            return QStringLiteral("the control word %1 must be one word").arg(word);
        }
    }
    // Example: start = ST and end = st both give the key "ST", and the table is refused.
    if (words[0] == words[1] || words[0] == words[2] || words[1] == words[2]) {
        return QStringLiteral("start, end and close must be three different words");
    }
    return {};
}

QString CodeTable::Add(CodeStyle style) {
    // The code keeps its letter case for writing back, but only its key is used for matching and
    // for the duplicate check.
    style.code = style.code.simplified();
    const QString key = Key(style.code);
    if (key.isEmpty()) {
        return QStringLiteral("the code is empty");
    }
    // A comma would split the row into extra fields when it is read back, and '#' would cut the
    // rest of the line off as a note.
    if (key.contains(u',') || key.contains(u'#')) {
        return QStringLiteral("a code cannot hold a comma or #");
    }
    for (const QString& control : {m_controls.start, m_controls.end, m_controls.close}) {
        // With end = END, the code "WALL END" has a key ending in " END", so it is refused, just
        // like a code that is exactly END.
        if (key == Key(control) || key.endsWith(u' ' + Key(control))) {
            return QStringLiteral("the code %1 would read as the control word %2")
                .arg(style.code, Key(control));
        }
    }
    // "Tree" and "TREE " share the key "TREE", so the second one is refused.
    if (m_byKey.contains(key)) {
        return QStringLiteral("the code %1 is in the table twice").arg(style.code);
    }
    style.layer = LayerNames::Clean(style.layer);
    // The emptiness check comes after cleaning, so a layer that cleans down to nothing is refused
    // too.
    if (style.layer.isEmpty()) {
        return QStringLiteral("the layer of %1 is empty").arg(style.code);
    }
    // Parse passes 0 for a colour that is not a whole number, so that case is refused here as
    // well.
    if (style.colour < 1 || style.colour > 255) {
        return QStringLiteral("colour must be a whole number from 1 to 255");
    }
    // The size before the append is the index the new style gets, so this insert has to come
    // before the append.
    m_byKey.insert(key, m_styles.size());
    m_styles.append(style);
    return {};
}

CodeTable CodeTable::Parse(const QString& text, std::optional<CodeTableError>* error) {
    CodeTable table;
    QString section;
    // "\r\n" is tried first in the pattern, so a CR LF pair counts as one break rather than two.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    std::optional<CodeTableError> problem;
    // This holds the line of the last control entry read. A problem that CheckControls finds once
    // the pass is over is reported there, or at 0 when the file has no control entries.
    int controlLine = 0;
    // Control words first: a code is checked against them, wherever they stand in the file.
    for (qsizetype i = 0; i < lines.size() && !problem; ++i) {
        const QString line = WithoutNote(lines[i]);
        if (line.startsWith(u'[')) {
            // The name is taken even when ']' is missing, but the next line reports such a header.
            // Any header error ends this pass.
            section = line.mid(1).chopped(line.endsWith(u']') ? 1 : 0).trimmed().toLower();
            if (!line.endsWith(u']') || (section != kControlSection && section != kCodesSection)) {
                problem = CodeTableError{int(i + 1),
                                         QStringLiteral("unknown section %1 (the sections are "
                                                        "[control] and [codes])")
                                             .arg(line)};
            }
            continue;
        }
        // Lines that come before any header are left for the second pass, which reports them.
        if (line.isEmpty() || section != kControlSection) {
            continue;
        }
        // With no '=', equals is -1: left and mid then give the whole line, and the check below
        // refuses it.
        const qsizetype equals = line.indexOf(u'=');
        const QString name = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        // When a word is given twice, the later line wins.
        QString* word = name == QLatin1String("start")   ? &table.m_controls.start
                        : name == QLatin1String("end")   ? &table.m_controls.end
                        : name == QLatin1String("close") ? &table.m_controls.close
                                                         : nullptr;
        if (equals < 0 || word == nullptr) {
            problem = CodeTableError{int(i + 1),
                                     QStringLiteral("[control] takes start = WORD, end = WORD and "
                                                    "close = WORD")};
            continue;
        }
        *word = value;
        controlLine = int(i + 1);
        // A bad value is reported at its own line, not at the last control line.
        if (value.isEmpty() || value.contains(u' ') || value.contains(u',') ||
            value.contains(u'#')) {
            problem = CodeTableError{controlLine, table.CheckControls()};
        }
    }
    if (!problem) {
        const QString reason = table.CheckControls();
        if (!reason.isEmpty()) {
            problem = CodeTableError{controlLine, reason};
        }
    }
    section.clear();
    for (qsizetype i = 0; i < lines.size() && !problem; ++i) {
        const QString line = WithoutNote(lines[i]);
        if (line.startsWith(u'[')) {
            // The first pass has already refused headers without ']', so chopping one character
            // here always removes the ']'.
            section = line.mid(1).chopped(1).trimmed().toLower();
            continue;
        }
        if (line.isEmpty() || section == kControlSection) {
            continue;
        }
        const int number = int(i + 1);
        // The section is still empty here, because the first pass refused every unknown header.
        if (section != kCodesSection) {
            problem = CodeTableError{number, QStringLiteral("a line before [control] or [codes]")};
            break;
        }
        // Exactly five fields are needed, so a code, layer or name with a comma in it gives the
        // wrong count.
        const QStringList fields = line.split(u',');
        if (fields.size() != 5) {
            problem = CodeTableError{
                number, QStringLiteral("a code needs five fields: code, layer, colour, symbol, "
                                       "line")};
            break;
        }
        CodeStyle style;
        style.code = fields[0];
        style.layer = fields[1];
        bool isNumber = false;
        // The field is trimmed before conversion. A value like "7.0" or an empty field is not a
        // whole number.
        style.colour = fields[2].trimmed().toInt(&isNumber);
        if (!isNumber) {
            style.colour = 0;  // reported by Add as out of range
        }
        const std::optional<PointSymbol> symbol = SymbolByName(fields[3]);
        const std::optional<LineKind> lineKind = LineByName(fields[4]);
        // The symbol is checked first, so a row that is wrong in both places reports the symbol.
        if (!symbol) {
            problem = CodeTableError{
                number, QStringLiteral("symbol must be circle, cross, square, triangle or dot")};
            break;
        }
        if (!lineKind) {
            problem = CodeTableError{number, QStringLiteral("line must be none, open or closed")};
            break;
        }
        style.symbol = *symbol;
        style.line = *lineKind;
        // A reason from Add ends the loop through its !problem condition.
        const QString reason = table.Add(style);
        if (!reason.isEmpty()) {
            problem = CodeTableError{number, reason};
        }
    }
    if (problem) {
        if (error != nullptr) {
            *error = problem;
        }
        // The caller gets a default table with no codes, never a partly read one.
        return {};
    }
    if (error != nullptr) {
        // The error is cleared on success, so an optional that the caller reuses does not keep an
        // old problem.
        error->reset();
    }
    return table;
}

CodeTable CodeTable::FromEntries(const ControlWords& controls, const QList<CodeStyle>& styles,
                                 std::optional<CodeTableError>* error) {
    CodeTable table;
    table.m_controls = controls;
    QString reason = table.CheckControls();
    int line = 0;
    for (qsizetype i = 0; i < styles.size() && reason.isEmpty(); ++i) {
        line = int(i + 1);
        reason = table.Add(styles[i]);
    }
    if (!reason.isEmpty()) {
        if (error != nullptr) {
            *error = CodeTableError{line, reason};
        }
        return {};
    }
    if (error != nullptr) {
        error->reset();
    }
    return table;
}

QString CodeTable::ToText() const {
    // The header lines start with '#', and Parse drops them as notes.
    QString text = QStringLiteral(
        "# VellComm code table (see the default table for what each field means).\n"
        "[control]\n");
    text += QStringLiteral("start = %1\nend = %2\nclose = %3\n\n[codes]\n")
                .arg(m_controls.start, m_controls.end, m_controls.close);
    text += QStringLiteral("# code, layer, colour, symbol, line\n");
    // Rows are written in the order they were added, with each code as Add simplified it.
    for (const CodeStyle& style : m_styles) {
        text += QStringLiteral("%1, %2, %3, %4, %5\n")
                    .arg(style.code, style.layer)
                    .arg(style.colour)
                    .arg(SymbolName(style.symbol), LineName(style.line));
    }
    return text;
}

#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The point symbols a drawing knows, in the order the table file and the dialog list them.
enum class PointSymbol { Circle, Cross, Square, Triangle, Dot };

// Whether the points of a code are joined into lines, and whether those lines close.
enum class LineKind { None, Open, Closed };

// What a code stands for in a drawing.
struct CodeStyle {
    QString code;    // as the table writes it
    QString layer;   // a clean layer name (LayerNames::Clean)
    int colour = 7;  // CAD colour index, 1-255
    PointSymbol symbol = PointSymbol::Circle;
    LineKind line = LineKind::None;
};

// The words that may follow a code in a point's code cell to steer its line.
struct ControlWords {
    QString start = QStringLiteral("ST");
    QString end = QStringLiteral("END");
    QString close = QStringLiteral("CL");
};

// A problem in a table file: the line it is on (from 1) and what is wrong, in the system's words.
struct CodeTableError {
    int line = 0;
    QString reason;

    // "Code table, line 12: colour must be a whole number from 1 to 255"
    QString Message() const;
};

// The code table: point codes to layers, colours, symbols and line kinds, plus the control
// words. Codes match whatever their letter case and however many spaces stand between words.
//
// The file is text (UTF-8, or the system code page), one entry a line; '#' starts a note:
//   [control]                 start = ST / end = END / close = CL
//   [codes]                   code, layer, colour, symbol, line
// A damaged file gives no table at all, but the first error with its line.
class CodeTable {
public:
    CodeTable() = default;

    // Reads a table from its text.
    static CodeTable Parse(const QString& text, std::optional<CodeTableError>* error);
    // The text of the table as the file writes it (what Parse reads back to the same table).
    QString ToText() const;

    const ControlWords& Controls() const { return m_controls; }
    const QList<CodeStyle>& Styles() const { return m_styles; }

    // The entry for a code, matched by Key; none when the table has no such code.
    const CodeStyle* Find(const QString& code) const;

    // The matching form of a code or word: spaces folded and trimmed, upper case.
    static QString Key(const QString& code);

    // The symbol names of the file, and back; none for an unknown name.
    static QString SymbolName(PointSymbol symbol);
    static std::optional<PointSymbol> SymbolByName(const QString& name);
    static QString LineName(LineKind line);
    static std::optional<LineKind> LineByName(const QString& name);
    static const QList<PointSymbol>& AllSymbols();

    // Builds a table from entries (the dialog's rows); the first problem, if any, with the
    // entry's position from 1 as its line.
    static CodeTable FromEntries(const ControlWords& controls, const QList<CodeStyle>& styles,
                                 std::optional<CodeTableError>* error);

private:
    // Checks and adds one entry; the reason when it cannot go in.
    QString Add(CodeStyle style);
    QString CheckControls() const;

    ControlWords m_controls;
    QList<CodeStyle> m_styles;
    QHash<QString, qsizetype> m_byKey;
};

#pragma once

#include <QByteArrayView>

#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

// How the line feeds of a record are stored: as they are in memory, or as CR LF in a file.
enum class LineEnds { Memory, Disk };

// Records are assembled in a std::string: its append is inline, which counts when a drawing
// takes two dozen appends per point. The bytes are code-page text.
using RecordBuffer = std::string;

// Appends `value` as printf's "%.3f" writes it in the C locale: three decimals, rounded to
// nearest (ties to even) from the exact binary value, never a decimal comma.
void AppendFixed3(RecordBuffer& out, double value);
// The number AppendFixed3's text of `value` reads back as (what strtod gives for it), without
// writing and reading the text: the value rounded to thousandths, sign kept ("-0.000" is -0).
double Fixed3Value(double value);

// Appends text bytes unchanged, except that on disk every LF becomes CR LF.
void AppendText(RecordBuffer& out, QByteArrayView text, LineEnds ends);

// A record template in printf's notation, limited to the conversions the coordinate files use:
// "%s" (text bytes, copied as they are), "%d" (an integer) and "%.3f" (a number, three
// decimals). The template is cut into its literal pieces once, in both line-end forms, so
// appending a record is a short run of appends instead of a printf per record.
class RecordFormat {
public:
    using Arg = std::variant<QByteArrayView, int, double>;

    explicit RecordFormat(const char* printfTemplate);

    // Appends the record with `args` in place of the conversions, in order. An argument whose
    // type does not fit its conversion is a programming error (asserted; written as nothing).
    void Append(RecordBuffer& out, std::initializer_list<Arg> args, LineEnds ends) const;

private:
    enum class Conversion { Text, Integer, Fixed3 };

    std::vector<std::string> m_memoryPieces;  // the literal text around the conversions, LF
    std::vector<std::string> m_diskPieces;    // the same with CR LF
    std::vector<Conversion> m_conversions;    // one fewer than pieces
};

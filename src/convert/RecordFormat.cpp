#include "convert/RecordFormat.h"

#include <QtGlobal>

#include <charconv>
#include <cstring>

#include "text/TextFile.h"

void AppendFixed3(QByteArray& out, double value) {
    // Room for the largest double written out in full (309 digits), sign, point and decimals.
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    out.append(buffer, result.ptr - buffer);
}

void AppendText(QByteArray& out, QByteArrayView text, LineEnds ends) {
    if (ends == LineEnds::Memory ||
        std::memchr(text.data(), '\n', static_cast<size_t>(text.size())) == nullptr) {
        out.append(text);
        return;
    }
    out.append(TextFile::ToDiskLineEnds(text));
}

RecordFormat::RecordFormat(const char* printfTemplate) {
    const QByteArrayView text(printfTemplate);
    QByteArray piece;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            piece.append(text[i]);
            ++i;
            continue;
        }
        const QByteArrayView rest = text.sliced(i);
        if (rest.startsWith("%s")) {
            m_conversions.push_back(Conversion::Text);
            i += 2;
        } else if (rest.startsWith("%d")) {
            m_conversions.push_back(Conversion::Integer);
            i += 2;
        } else if (rest.startsWith("%.3f")) {
            m_conversions.push_back(Conversion::Fixed3);
            i += 4;
        } else {
            Q_ASSERT_X(false, "RecordFormat", "unsupported conversion");
            piece.append('%');
            ++i;
            continue;
        }
        m_memoryPieces.push_back(piece);
        piece.clear();
    }
    m_memoryPieces.push_back(piece);
    for (const QByteArray& memoryPiece : m_memoryPieces) {
        m_diskPieces.push_back(TextFile::ToDiskLineEnds(memoryPiece));
    }
}

void RecordFormat::Append(QByteArray& out, std::initializer_list<Arg> args, LineEnds ends) const {
    Q_ASSERT(args.size() == m_conversions.size());
    const std::vector<QByteArray>& pieces = ends == LineEnds::Disk ? m_diskPieces : m_memoryPieces;
    const Arg* arg = args.begin();
    for (size_t i = 0; i < m_conversions.size(); ++i, ++arg) {
        out.append(pieces[i]);
        if (arg == args.end()) {
            continue;
        }
        switch (m_conversions[i]) {
            case Conversion::Text:
                if (const auto* text = std::get_if<QByteArrayView>(arg)) {
                    AppendText(out, *text, ends);
                } else {
                    Q_ASSERT_X(false, "RecordFormat", "%s needs text");
                }
                break;
            case Conversion::Integer:
                if (const auto* number = std::get_if<int>(arg)) {
                    out.append(QByteArray::number(*number));
                } else {
                    Q_ASSERT_X(false, "RecordFormat", "%d needs an int");
                }
                break;
            case Conversion::Fixed3:
                if (const auto* number = std::get_if<double>(arg)) {
                    AppendFixed3(out, *number);
                } else {
                    Q_ASSERT_X(false, "RecordFormat", "%.3f needs a double");
                }
                break;
        }
    }
    out.append(pieces.back());
}

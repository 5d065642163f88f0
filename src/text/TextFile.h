#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <algorithm>

// Text files of the system are code-page bytes with CR LF line ends on disk. Lines in memory end
// with a bare LF; these helpers do the conversion explicitly in both directions.
namespace TextFile {

// Appends `text` to `out` (a QByteArray or a std::string) with every LF as CR LF.
template <typename Out>
void AppendDiskLineEnds(Out& out, QByteArrayView text) {
    const char* from = text.data();
    const char* const end = from + text.size();
    for (const char* lf = std::find(from, end, '\n'); lf != end; lf = std::find(from, end, '\n')) {
        out.append(from, lf - from);
        out.append("\r\n", 2);
        from = lf + 1;
    }
    out.append(from, end - from);
}

// Every LF becomes CR LF.
QByteArray ToDiskLineEnds(QByteArrayView text);

inline bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}
inline bool IsLineEnd(QChar c) {
    return c == u'\n' || c == u'\r';
}

// Calls `take(line)` with each whole line of `content` (a QByteArrayView or QStringView), as a
// view into it: a line ends at LF, at CR LF or at a lone CR (files from old tools end their
// lines with CR alone). The text after the last line end, when not empty, is a line of its own.
template <typename View, typename Take>
void ForEachLine(View content, Take&& take) {
    const qsizetype size = content.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && !IsLineEnd(content[end])) {
            ++end;
        }
        take(content.sliced(start, end - start));
        if (end < size && content[end] == '\r') {
            ++end;
        }
        if (end < size && content[end] == '\n') {
            ++end;
        }
        start = end;
    }
}

// Whether bytes read from a file are text the grid can show: no NUL byte (pictures, archives
// and programs have them near the start) and few control characters besides the line ends,
// tabs and the end mark of a raw download.
bool LooksLikeText(QByteArrayView content);
// How much of a file's start LooksLikeText looks at.
inline constexpr qsizetype kTextCheckBytes = qsizetype{64} * 1024;

}  // namespace TextFile

#pragma once

#include <QChar>

// White space as the C library's isspace() sees it in the C locale: space, tab, LF, VT, FF and
// CR, nothing else (a full-width or no-break space is part of the text). Cells are trimmed and
// numbers read by this one rule.
namespace CSpace {

constexpr bool IsSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}
constexpr bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr bool IsSpace(QChar c) {
    return IsSpace(c.unicode());
}

// For a QStringView or a QByteArrayView: the text without its leading, trailing or both.
template <typename View>
View TrimLeading(View text) {
    qsizetype begin = 0;
    while (begin < text.size() && IsSpace(text[begin])) {
        ++begin;
    }
    return text.sliced(begin);
}

template <typename View>
View TrimTrailing(View text) {
    qsizetype end = text.size();
    while (end > 0 && IsSpace(text[end - 1])) {
        --end;
    }
    return text.first(end);
}

template <typename View>
View Trim(View text) {
    return TrimLeading(TrimTrailing(text));
}

}  // namespace CSpace

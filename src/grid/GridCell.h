#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>

// One cell's text as the grid holds it, without a copy: code-page bytes for nearly every row (what
// the files and the instrument carry), or UTF-16 for a row holding text the code page cannot
// express (typed or pasted by hand). Readers that write files take the bytes; the view decodes.
// Valid until the grid next changes.
class GridCell {
public:
    GridCell() = default;
    static GridCell FromCodePage(QByteArrayView bytes) {
        GridCell cell;
        cell.m_bytes = bytes;
        return cell;
    }
    static GridCell FromText(QStringView text) {
        GridCell cell;
        cell.m_text = text;
        cell.m_isText = true;
        return cell;
    }
    // A row number, written in decimal into the cell itself (column 0 holds no stored text).
    static GridCell FromNumber(int number);

    bool isEmpty() const { return m_isText ? m_text.isEmpty() : Bytes().isEmpty(); }
    // Whether the cell is held as code-page bytes (CodePageBytes then costs nothing).
    bool IsCodePage() const { return !m_isText; }

    // The code-page bytes; for a UTF-16 cell they are encoded into `scratch`, which the result
    // then points into.
    QByteArrayView CodePageBytes(QByteArray& scratch) const;
    // The decoded text, as the view shows it.
    QString ToString() const;
    // The UTF-16 text of a cell held so; empty for a code-page cell.
    QStringView Text() const { return m_text; }

private:
    QByteArrayView Bytes() const {
        return m_numberSize > 0 ? QByteArrayView(m_number.data(), m_numberSize) : m_bytes;
    }

    QByteArrayView m_bytes;
    QStringView m_text;
    bool m_isText = false;
    // A row number's digits live here, so the view needs no storage of the grid's.
    std::array<char, 12> m_number{};
    qsizetype m_numberSize = 0;
};

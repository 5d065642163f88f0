/*
 * Builder keeps one open line per line name in m_openLines, mapped to that line's slot in
 * m_result.lines. This lets points of several codes interleave. Control words end or restart a
 * line, and Finish tidies up whatever is still open. Build feeds a list of points through one
 * Builder and counts the points without coordinates.
 */
#include "codes/LineWork.h"

#include <QHash>

#include <utility>

namespace LineWork {

namespace {

// A line is kept when it has two points or more; a closed one needs three to enclose anything.
void FinishLine(Line& line) {
    // Runs on each line as it ends: a closed line of two points becomes an open one. Lines of
    // fewer than two points are dropped later, in Finish.
    if (line.points.size() < 3) {
        line.closed = false;
    }
}

}  // namespace

void Builder::Add(const PointCode& code, const PointCoordinates& at, int index) {
    Add(code, &at, index);
}

void Builder::Add(const PointCode& code, int index) {
    Add(code, nullptr, index);
}

void Builder::Add(const PointCode& code, const PointCoordinates* at, int index) {
    if (code.line == LineKind::None) {
        return;
    }
    auto open = m_openLines.find(code.lineName);
    // A start word first ends the open line of that name, so the point begins a new line with the
    // same name. For example, FENCE, FENCE, FENCE START gives two lines.
    if (code.start && open != m_openLines.end()) {
        FinishLine(m_result.lines[open->second]);
        m_openLines.erase(open);
        open = m_openLines.end();
    }
    if (open == m_openLines.end()) {
        Line line;
        line.code = code.style->code;
        line.name = code.code;
        line.layer = code.layer;
        line.colour = code.colour;
        line.closed = code.line == LineKind::Closed;
        // The slot is recorded as the current size before push_back, which is exactly the new
        // line's index.
        open = m_openLines.emplace(code.lineName, m_result.lines.size()).first;
        m_result.lines.push_back(std::move(line));
    }
    Line& line = m_result.lines[open->second];
    line.points.push_back(index);
    if (at != nullptr) {
        line.vertices.push_back(*at);
    }
    // An end or close word takes the point into the line and then ends it. A close word also marks
    // the line closed, even for a code of the open kind.
    if (code.close || code.end) {
        line.closed = line.closed || code.close;
        FinishLine(line);
        m_openLines.erase(open);
    }
}

Result Builder::Finish() {
    for (const auto& [name, open] : m_openLines) {
        FinishLine(m_result.lines[open]);
    }
    m_openLines.clear();
    // erase_if keeps the order of the lines that remain, so they stay in the order of their first
    // points.
    std::erase_if(m_result.lines, [](const Line& line) { return line.points.size() < 2; });
    return std::move(m_result);
}

Result Build(const std::vector<InputPoint>& points, const CodeTable& table) {
    // Surveys repeat a few codes many times: each distinct cell is read once.
    QHash<QString, PointCode> readCells;
    Builder builder;
    int leftOut = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const InputPoint& point = points[i];
        // A point without coordinates is counted before the station check, so a station without
        // coordinates is counted as left out too.
        if (!point.at) {
            ++leftOut;
            continue;
        }
        if (point.station) {
            continue;
        }
        auto cell = readCells.constFind(point.code);
        if (cell == readCells.constEnd()) {
            cell = readCells.insert(point.code, ReadPointCode(point.code, table));
        }
        // i is the point's place in the input, so line points index the caller's list, with
        // skipped points included in the numbering.
        builder.Add(*cell, *point.at, static_cast<int>(i));
    }
    Result result = builder.Finish();
    result.leftOut = leftOut;
    return result;
}

}  // namespace LineWork

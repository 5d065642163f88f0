#include "codes/LineWork.h"

#include <QHash>

#include "codes/PointCode.h"

namespace LineWork {

namespace {

// A line is kept when it has two points or more; a closed one needs three to enclose anything.
void Finish(Line& line) {
    if (line.vertices.size() < 3) {
        line.closed = false;
    }
}

}  // namespace

Result Build(const std::vector<InputPoint>& points, const CodeTable& table) {
    Result result;
    // Surveys repeat a few codes many times: each distinct cell is read once.
    QHash<QString, PointCode> readCells;
    QHash<QString, size_t> openLines;  // line name to its index in result.lines
    for (size_t i = 0; i < points.size(); ++i) {
        const InputPoint& point = points[i];
        if (!point.at) {
            ++result.leftOut;
            continue;
        }
        if (point.station) {
            continue;
        }
        auto cell = readCells.constFind(point.code);
        if (cell == readCells.constEnd()) {
            cell = readCells.insert(point.code, ReadPointCode(point.code, table));
        }
        const PointCode& code = *cell;
        if (code.line == LineKind::None) {
            continue;
        }
        auto open = openLines.find(code.lineName);
        if (code.start && open != openLines.end()) {
            Finish(result.lines[*open]);
            openLines.erase(open);
            open = openLines.end();
        }
        if (open == openLines.end()) {
            Line line;
            line.code = code.style->code;
            line.name = code.code;
            line.layer = code.layer;
            line.colour = code.colour;
            line.closed = code.line == LineKind::Closed;
            open = openLines.insert(code.lineName, result.lines.size());
            result.lines.push_back(std::move(line));
        }
        Line& line = result.lines[*open];
        line.points.push_back(static_cast<int>(i));
        line.vertices.push_back(*point.at);
        if (code.close || code.end) {
            line.closed = line.closed || code.close;
            Finish(line);
            openLines.erase(open);
        }
    }
    for (const size_t open : openLines) {
        Finish(result.lines[open]);
    }
    std::erase_if(result.lines, [](const Line& line) { return line.vertices.size() < 2; });
    return result;
}

}  // namespace LineWork

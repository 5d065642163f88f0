#pragma once

#include <QString>

#include <optional>
#include <vector>

#include <string_view>
#include <unordered_map>

#include "codes/CodeTable.h"
#include "codes/PointCode.h"
#include "convert/PointCoordinates.h"

// Line work: the points of line codes joined in the order they were recorded, one line per code
// and line number, steered by the control words after the code. Any output that draws lines
// (the CAD drawing, the plan, the GIS files) builds them here from the same points.
namespace LineWork {

// A point as the builder needs it: its code cell and, when X, Y and Z are all numbers, where it
// is. Stations take part in no line.
struct InputPoint {
    QString code;
    std::optional<PointCoordinates> at;
    bool station = false;
};

struct Line {
    QString code;   // the table's code ("FENCE")
    QString name;   // the line's own name ("FENCE2")
    QString layer;  // the code's layer and colour, shared by its numbered lines
    int colour = 7;
    bool closed = false;
    std::vector<int> points;                 // indices into the input, in order
    std::vector<PointCoordinates> vertices;  // their coordinates (none from Add without them)
};

struct Result {
    std::vector<Line> lines;  // in the order their first points were recorded
    int leftOut = 0;          // points without numeric coordinates: in no line, breaking none
};

// A line starts at the first point of its code (or at the start word), takes every later point
// of that code and line number, and ends at the end word, at the close word (closed back to its
// first point), at the next start word or after the last point. A code whose line kind is
// closed closes all its lines. A line of one point is no line; a closed line of two points is an
// open one.
Result Build(const std::vector<InputPoint>& points, const CodeTable& table);

// The same rules fed one point at a time, for a walk that keeps no list of its points: each
// point with numeric coordinates that is not a station, its code cell already read. Build is
// this over its input.
class Builder {
public:
    // `index` is what the line's `points` record for the point.
    void Add(const PointCode& code, const PointCoordinates& at, int index);
    // The same for a caller that keeps the points' positions itself, by `index`: the lines'
    // `vertices` stay empty.
    void Add(const PointCode& code, int index);
    // The lines, once every point was added (leftOut is the caller's to count).
    Result Finish();

private:
    void Add(const PointCode& code, const PointCoordinates* at, int index);

    // The standard library's hash: Qt's seeded one leaves the vector registers in a state that
    // slows the maths after it (PROJ's above all) several times over, once a point.
    struct NameHash {
        size_t operator()(const QString& name) const {
            return std::hash<std::u16string_view>()(std::u16string_view(
                reinterpret_cast<const char16_t*>(name.utf16()), static_cast<size_t>(name.size())));
        }
    };

    Result m_result;
    std::unordered_map<QString, size_t, NameHash> m_openLines;  // line name to its line's index
};

}  // namespace LineWork

// Code tables are edited by hand: any bytes must read safely, a table that reads must write
// text that reads back to the same table, and its codes must go through the line builder.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "codes/CodeTable.h"
#include "codes/LineWork.h"
#include "text/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::optional<CodeTableError> error;
    const CodeTable table = CodeTable::Parse(CodePage::DecodeUtf8OrSystem(content), &error);
    if (error) {
        return 0;
    }
    std::optional<CodeTableError> again;
    if (CodeTable::Parse(table.ToText(), &again).ToText() != table.ToText() || again) {
        __builtin_trap();
    }
    // Every line of the input as a point's code cell, in a row.
    std::vector<LineWork::InputPoint> points;
    double n = 0;
    for (const QByteArray& line : content.split('\n')) {
        points.push_back({CodePage::Decode(line), PointCoordinates{n, n, n}, false});
        n += 1;
    }
    for (const LineWork::Line& line : LineWork::Build(points, table).lines) {
        if (line.points.size() < 2 || line.points.size() != line.vertices.size()) {
            __builtin_trap();
        }
    }
    return 0;
}

#include "codes/CodedSurvey.h"

#include <QHash>

#include "grid/GridModel.h"
#include "text/CodePage.h"

namespace {

// How many left-out points are named; the count covers them all (as in the other outputs).
constexpr int kLeftOutNamed = 5;

}  // namespace

void CodedSurvey::Load(const GridModel& grid, const CodeTable& table) {
    m_points.clear();
    m_styles.clear();
    m_lines.clear();
    m_leftOut = 0;
    m_firstLeftOut.clear();

    std::vector<LineWork::InputPoint> input;
    std::vector<int> pointOfInput;  // index into m_points, or -1 for a left-out point
    StyleBook styles(table);
    // A survey repeats a few codes many times: each is decoded once.
    QHash<QByteArray, QString> decoded;

    SurveyPoints::Walker walker(grid);
    while (walker.Next()) {
        const SurveyPoints::Point& p = walker.Current();
        const bool station = p.kind == SurveyPoints::Kind::Station;
        LineWork::InputPoint in;
        auto code = decoded.constFind(p.fields.code);
        if (code == decoded.constEnd()) {
            code = decoded.insert(p.fields.code, CodePage::Decode(p.fields.code));
        }
        in.code = *code;
        // A position reduced from a station or reading that is not a number is made up: it
        // has no place in a drawing, as in every other output that needs a true position.
        if (p.HasTruePosition()) {
            in.at = p.at;
        }
        in.station = station;
        input.push_back(in);
        if (!in.at) {
            pointOfInput.push_back(-1);
            if (m_leftOut++ < kLeftOutNamed) {
                m_firstLeftOut.append({p.row, p.fields.number, p.madeUp});
            }
            continue;
        }
        const int style = station ? styles.StationStyle() : styles.StyleOf(p.fields.code);
        pointOfInput.push_back(static_cast<int>(m_points.size()));
        m_points.push_back(
            {p.kind, p.row, p.fields.number, p.fields.code, p.fields.z, *in.at, style});
    }

    LineWork::Result lines = LineWork::Build(input, table);
    for (LineWork::Line& line : lines.lines) {
        for (int& i : line.points) {
            i = pointOfInput[static_cast<size_t>(i)];
        }
    }
    m_lines = std::move(lines.lines);
    m_styles = styles.TakeStyles();
}

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

#include "codes/CodeTable.h"
#include "codes/LineWork.h"
#include "codes/StyleBook.h"
#include "convert/CoordinateExport.h"
#include "convert/SurveyPoints.h"

class GridModel;

// A point with numbers for coordinates, ready to draw.
struct CodedPoint {
    SurveyPoints::Kind kind = SurveyPoints::Kind::Coordinate;
    int row = 0;
    QByteArray number;  // code-page bytes, as the coordinate export writes them
    QByteArray code;    // the whole code cell, control words included
    QByteArray height;  // the Z text as written
    PointCoordinates at;
    int style = 0;  // index into CodedSurvey::Styles()
};

// The grid's points (the export walk) read against a code table: each point's style, the line
// work, and the points left out for want of numeric coordinates. The engine behind the CAD
// drawing and the plan's colours; GIS writers take Lines() as they are.
class CodedSurvey {
public:
    CodedSurvey() = default;
    CodedSurvey(const GridModel& grid, const CodeTable& table) { Load(grid, table); }

    void Load(const GridModel& grid, const CodeTable& table);

    const std::vector<CodedPoint>& Points() const { return m_points; }
    // The styles the points use, in the order first used.
    const QList<DrawStyle>& Styles() const { return m_styles; }
    // The line work; a line's points are indices into Points().
    const std::vector<LineWork::Line>& Lines() const { return m_lines; }
    int LeftOut() const { return m_leftOut; }
    const QList<CoordinateExport::LeftOutPoint>& FirstLeftOut() const { return m_firstLeftOut; }

private:
    std::vector<CodedPoint> m_points;
    QList<DrawStyle> m_styles;
    std::vector<LineWork::Line> m_lines;
    int m_leftOut = 0;
    QList<CoordinateExport::LeftOutPoint> m_firstLeftOut;
};

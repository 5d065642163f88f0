#pragma once

#include <QColor>
#include <QPointF>

#include <functional>
#include <vector>

#include "codes/CodeTable.h"
#include "convert/SurveyPoints.h"

class PlanModel;
class PlanView;
class QPainter;

// What a frame of the plan shows besides the points.
struct PlanStyle {
    bool labels = true;
    bool stationLines = true;
    // Points in their codes' symbols and colours, the line work and a legend, when the model
    // has read its codes; otherwise points show their kind.
    bool codes = true;
    // Symbols drawn as shapes (for vector output) instead of stamped from prepared images.
    bool vectorSymbols = false;
    // When set, the symbols are handed to it instead of being drawn: the points in drawing
    // order, and whether they show their codes' styles (else their kinds). An SVG file writes
    // each shape once and refers to it from every point (PlanPicture).
    std::function<void(QPainter&, const std::vector<int>& points, bool coded)> symbolWriter;
    // Point indices drawn highlighted, over everything else.
    std::vector<int> selected;
    // Point indices the survey checks found something about: ringed in red.
    std::vector<int> marked;
};

struct PlanFrameStats {
    int symbols = 0;  // symbols drawn (points hidden under others are not)
    int labels = 0;
    int lines = 0;       // station lines drawn
    int codeLines = 0;   // lines of the line work drawn
    int legendRows = 0;  // styles the legend names
};

// Paints one frame: white ground, station lines, symbols (one per few pixels: a point that
// lands on a spot already drawn is skipped, which keeps a frame of 100,000 points fast and
// looks the same), the highlighted points, labels where they fit, a scale bar and a north arrow.
// Station lines have a budget of pixels: over it, the longest are left out.
PlanFrameStats PaintPlan(QPainter& painter, const PlanModel& model, const PlanView& view,
                         const PlanStyle& style);

// One symbol, highlighted or not: a triangle for a station, a square for a backsight or a
// coordinate record, a circle for a measured point.
void PaintSymbol(QPainter& painter, SurveyPoints::Kind kind, QPointF at, bool highlighted);

// The ring around a point the survey checks found something about.
void PaintFindingMark(QPainter& painter, QPointF at);
// A code's symbol in its colour.
void PaintCodeSymbol(QPainter& painter, PointSymbol symbol, QPointF at, const QColor& colour,
                     double radius);

// The fill of a kind's symbol; its outline is this darker(140).
QColor KindColour(SurveyPoints::Kind kind);

// A CAD colour index as the plan shows it (7, white or black in CAD, is black on white).
QColor CadColour(int index);

// Pixels from a symbol's centre to its edge.
inline constexpr double kSymbolRadius = 4;

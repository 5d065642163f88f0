#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

class PlanModel;
class PlanView;

// Label placement: each point's number and height where the DXF puts them, the number with its
// baseline starting at (Y+1, X-1), the height at (Y+1, X+1) turned 45 degrees. When one drawing
// unit is too few pixels to clear the symbol, the offset grows to `minOffset` pixels. A point
// gets its labels only when they overlap no label placed before (and its number no other
// symbol); on a view with more than `maxPoints` points on it only the stations get theirs (kept
// off each other, not off the other points).
struct LabelOptions {
    double ascent = 9;
    double descent = 3;
    std::function<double(const QString&)> textWidth;
    double minOffset = 6;
    double symbolRadius = 4;
    int maxPoints = 1500;
};

struct PlacedLabel {
    int point = -1;
    QString text;
    QPointF anchor;        // start of the baseline, in pixels
    bool rotated = false;  // the height: turned 45 degrees counter-clockwise about the anchor
    QRectF box;            // the pixels it covers (a bounding box for the turned one)
};

// `points` are the indices drawn on the screen, most important first.
std::vector<PlacedLabel> PlaceLabels(const PlanModel& model, const PlanView& view,
                                     const std::vector<int>& points, const LabelOptions& options);

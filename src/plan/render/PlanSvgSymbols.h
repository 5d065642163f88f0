#pragma once

#include <QByteArray>

#include <vector>

class PlanModel;
class PlanView;

// The symbols of a plan in an SVG file: each kind's shape (or each code style's) written once in
// <defs>, then one <use> per point. A file of a hundred thousand symbols stays a few megabytes
// that a viewer opens, instead of a shape and its own style group per point.
namespace PlanSvgSymbols {

// The markup for `points` in drawing order at their places in `view`: the shapes of
// PaintSymbol, or of PaintCodeSymbol in the model's code styles when `coded`.
QByteArray Markup(const PlanModel& model, const PlanView& view, const std::vector<int>& points,
                  bool coded);

}  // namespace PlanSvgSymbols

/*
 * Builds the SVG markup for the plan's symbols: a defs block with one group per shape, then one
 * use element per point, placed at its screen position. A group's id is "sym" followed by the
 * kind's enum value, or by the style's index when `coded`, and each use refers to its point by
 * that same number. The groups copy the geometry and pens of PaintSymbol or PaintCodeSymbol,
 * centred on the origin. All numbers are written with at most two decimals.
 */
#include "plan/render/PlanSvgSymbols.h"

#include <QColor>
#include <QPointF>

#include <charconv>
#include <string>

#include "plan/PlanModel.h"
#include "plan/PlanView.h"
#include "plan/render/PlanPainter.h"

namespace PlanSvgSymbols {

namespace {

using Kind = SurveyPoints::Kind;

// Group ids come from these kinds' enum values, not from their positions here.
constexpr Kind kKinds[] = {Kind::Station, Kind::Backsight, Kind::Coordinate, Kind::Measured};

// Fixed notation with two decimals, then trimmed. For example, 100.00 loses its zeros up to the
// dot and then the dot, giving "100".
void AppendNumber(std::string& out, double value) {
    char digits[32];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2).ptr;
    // Trailing zeros say nothing: "12.50" is "12.5", "3.00" is "3".
    char* last = end;
    while (last > digits && last[-1] == '0') {
        --last;
    }
    if (last > digits && last[-1] == '.') {
        --last;
    }
    // -0.001 prints as "-0.00", which trims to "-0" and becomes "0".
    if (last == digits + 2 && digits[0] == '-' && digits[1] == '0') {
        last = digits + 1;  // "-0" is "0"
        digits[0] = '0';
    }
    out.append(digits, static_cast<size_t>(last - digits));
}

// The colour as "#rrggbb".
std::string Colour(const QColor& colour) {
    return colour.name(QColor::HexRgb).toStdString();
}

// One group per shape, with the pen and brush PaintSymbol or PaintCodeSymbol give it, centred on
// the origin.
void AppendGroup(std::string& out, int id, const QColor& fill, const QColor& stroke, double width,
                 const std::string& shape) {
    out += "<g id=\"sym";
    out += std::to_string(id);
    out += "\" fill=\"";
    out += fill.isValid() ? Colour(fill) : std::string("none");
    out += "\" stroke=\"";
    out += Colour(stroke);
    out += "\" stroke-width=\"";
    AppendNumber(out, width);
    out += "\" stroke-linecap=\"square\" stroke-linejoin=\"bevel\">";
    out += shape;
    out += "</g>\n";
}

std::string Circle(double r) {
    std::string shape = "<circle cx=\"0\" cy=\"0\" r=\"";
    AppendNumber(shape, r);
    shape += "\"/>";
    return shape;
}

// `half` is half the side; the square spans -half to +half.
std::string Square(double half) {
    std::string shape = "<rect x=\"";
    AppendNumber(shape, -half);
    shape += "\" y=\"";
    AppendNumber(shape, -half);
    shape += "\" width=\"";
    AppendNumber(shape, 2 * half);
    shape += "\" height=\"";
    AppendNumber(shape, 2 * half);
    shape += "\"/>";
    return shape;
}

// The corners match the painted triangle: with r = 4 they are "0,-5 -4.5,3 4.5,3".
std::string Triangle(double r) {
    const QPointF corners[] = {{0, -r - 1}, {-r - 0.5, r * 0.75}, {r + 0.5, r * 0.75}};
    std::string shape = "<polygon points=\"";
    for (const QPointF& corner : corners) {
        AppendNumber(shape, corner.x());
        shape += ',';
        AppendNumber(shape, corner.y());
        shape += ' ';
    }
    // The trailing space after the last corner becomes the closing quote.
    shape.back() = '"';
    shape += "/>";
    return shape;
}

std::string Cross(double r) {
    // The two strokes of PaintCodeSymbol's cross, corner to corner.
    const QPointF ends[] = {{-r, -r}, {r, r}, {-r, r}, {r, -r}};
    std::string shape = "<path d=\"";
    // Even ends start a stroke and odd ends finish it: with r = 4, "M-4,-4L4,4M-4,4L4,-4".
    for (int k = 0; k < 4; ++k) {
        shape += k % 2 == 0 ? 'M' : 'L';
        AppendNumber(shape, ends[k].x());
        shape += ',';
        AppendNumber(shape, ends[k].y());
    }
    shape += "\"/>";
    return shape;
}

void AppendKindShapes(std::string& out) {
    const double r = kSymbolRadius;
    for (const Kind kind : kKinds) {
        const QColor colour = KindColour(kind);
        std::string shape;
        switch (kind) {
            case Kind::Station:
                shape = Triangle(r);
                break;
            case Kind::Backsight:
            case Kind::Coordinate:
                shape = Square(r * 0.85);
                break;
            case Kind::Measured:
                shape = Circle(r * 0.8);
                break;
        }
        // Filled in the kind's colour with a darker(140) 1-pixel outline, like an unhighlighted
        // PaintSymbol.
        AppendGroup(out, static_cast<int>(kind), colour, colour.darker(140), 1, shape);
    }
}

void AppendStyleShapes(std::string& out, const PlanModel& model) {
    const double r = kSymbolRadius;
    const QList<DrawStyle>& styles = model.Styles();
    for (qsizetype i = 0; i < styles.size(); ++i) {
        const QColor colour = CadColour(styles[i].colour);
        QColor fill;  // none
        std::string shape;
        switch (styles[i].symbol) {
            case PointSymbol::Circle:
                shape = Circle(r * 0.85);
                break;
            case PointSymbol::Cross:
                shape = Cross(r);
                break;
            case PointSymbol::Square:
                shape = Square(r * 0.8);
                break;
            case PointSymbol::Triangle:
                fill = colour;
                shape = Triangle(r);
                break;
            case PointSymbol::Dot:
                fill = colour;
                shape = Circle(r * 0.55);
                break;
        }
        // The id is the style's position, which matches StyleOf. Only the triangle and the dot get
        // a fill, with a darker(120) 1.5-pixel outline, like PaintCodeSymbol.
        AppendGroup(out, static_cast<int>(i), fill, colour.darker(120), 1.5, shape);
    }
}

}  // namespace

QByteArray Markup(const PlanModel& model, const PlanView& view, const std::vector<int>& points,
                  bool coded) {
    std::string out;
    // About 40 bytes for each use element, plus room for the definitions.
    out.reserve(points.size() * 40 + 1024);
    out += "<defs>\n";
    if (coded) {
        AppendStyleShapes(out, model);
    } else {
        AppendKindShapes(out);
    }
    out += "</defs>\n";
    for (const int i : points) {
        const QPointF at = view.ToScreen(model.East(i), model.North(i));
        out += "<use xlink:href=\"#sym";
        // The same number AppendGroup gave the point's shape: its style index when coded, else its
        // kind's value.
        out += std::to_string(coded ? model.StyleOf(i) : static_cast<int>(model.Point(i).kind));
        out += "\" x=\"";
        AppendNumber(out, at.x());
        out += "\" y=\"";
        AppendNumber(out, at.y());
        out += "\"/>\n";
    }
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

}  // namespace PlanSvgSymbols

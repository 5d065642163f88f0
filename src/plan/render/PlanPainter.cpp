/*
 * Paints one frame of the survey plan onto any QPainter, whether a widget, an image or an SVG
 * generator. PaintPlan first picks which points show by marking cells of a small pixel grid,
 * walking the model's draw order from its end. It collects station lines to those points, trims
 * the lines to a pixel budget, then draws the line work, the symbols, the finding rings, the
 * highlights, the labels, the legend, the scale bar and the north arrow. Symbols are either
 * shapes, or images prepared by Sprites and StyleSprites through PaintSymbol and PaintCodeSymbol,
 * or they go to the style's symbolWriter. The painter's state is saved at the start and restored
 * at the end.
 */
#include "plan/render/PlanPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "codes/CadColours.h"
#include "plan/PlanLabels.h"
#include "plan/PlanModel.h"
#include "plan/PlanView.h"

namespace {

using Kind = SurveyPoints::Kind;

// Points closer than this many pixels to one already drawn are not drawn again.
constexpr int kDetailCell = 3;
// Pixel size of the label font; the legend and the scale bar use the same font.
constexpr int kLabelPixelSize = 11;
// Line pixels drawn at most, as a share of the view's pixels.
constexpr double kLineBudget = 0.25;
// Line pixels drawn antialiased at most, as a share of the view's pixels.
constexpr double kSmoothLineBudget = 0.05;

// The kind's enum value, used as the index into the four images of Sprites; this assumes the four
// kinds have the values 0 to 3.
int KindSlot(Kind kind) {
    return static_cast<int>(kind);
}

// One image per kind, stamped for each point: much cheaper than shaping and filling a path.
class Sprites {
public:
    // Side in device pixels, with room for the triangle's point one pixel past the radius and for
    // the pen. For example, radius 4 at ratio 1.5 gives ceil(11 × 1.5) = 17 pixels.
    explicit Sprites(qreal dpr) {
        const int side = static_cast<int>(std::ceil((2 * kSymbolRadius + 3) * dpr));
        for (const Kind kind : {Kind::Station, Kind::Backsight, Kind::Coordinate, Kind::Measured}) {
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            // The painter works in logical units because the image carries the ratio, so the
            // centre is half the logical side: 17 / 1.5 / 2 ≈ 5.67.
            const double c = side / dpr / 2;
            PaintSymbol(p, kind, QPointF(c, c), false);
            p.end();
            m_images[static_cast<size_t>(KindSlot(kind))] = image;
        }
        // Half the logical side: Stamp subtracts it so that each image is centred on its point.
        m_offset = side / dpr / 2;
    }

    void Stamp(QPainter& painter, Kind kind, QPointF at) const {
        painter.drawImage(QPointF(at.x() - m_offset, at.y() - m_offset),
                          m_images[static_cast<size_t>(KindSlot(kind))]);
    }

private:
    // Indexed by KindSlot.
    std::array<QImage, 4> m_images;
    double m_offset = 0;
};

// One image per code style, stamped like the kinds' images.
class StyleSprites {
public:
    // The images follow the order of `styles`, so a style index from the model's StyleOf picks the
    // image of that style.
    StyleSprites(const QList<DrawStyle>& styles, qreal dpr) {
        const int side = static_cast<int>(std::ceil((2 * kSymbolRadius + 3) * dpr));
        m_offset = side / dpr / 2;
        for (const DrawStyle& style : styles) {
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            PaintCodeSymbol(p, style.symbol, QPointF(m_offset, m_offset), CadColour(style.colour),
                            kSymbolRadius);
            p.end();
            m_images.push_back(image);
        }
    }

    // `style` must be an index into the list the sprites were built from; it is not checked.
    void Stamp(QPainter& painter, int style, QPointF at) const {
        painter.drawImage(QPointF(at.x() - m_offset, at.y() - m_offset),
                          m_images[static_cast<size_t>(style)]);
    }

private:
    std::vector<QImage> m_images;
    double m_offset = 0;
};

// Declared here because PaintCodeLines uses it before its definition.
bool ClipToRect(QLineF& line, const QRectF& rect);

// The line work in its colours, under the symbols: as segments cut to the screen (a long line
// zoomed in is mostly off it), grouped by colour; antialiased only while that stays cheap.
int PaintCodeLines(QPainter& painter, const PlanModel& model, const PlanView& view) {
    // Two pixels wider on each side, so a segment ending just off the view keeps its round cap at
    // the edge.
    const QRectF screen = QRectF(QPointF(0, 0), view.Size()).adjusted(-2, -2, 2, 2);
    // Keyed by colour index, so each colour gets a single pen change and the colours draw in
    // ascending index order.
    std::map<int, std::vector<QLineF>> byColour;
    double pixels = 0;
    int drawn = 0;
    for (const PlanLine& line : model.Lines()) {
        const size_t count = line.points.size();
        // A closed line has one more segment, from its last point back to its first.
        const size_t segments = line.closed ? count : count - 1;
        bool shown = false;
        for (size_t k = 0; k < segments; ++k) {
            const int i = line.points[k];
            // The modulo only wraps on the closing segment of a closed line.
            const int j = line.points[(k + 1) % count];
            QLineF segment(view.ToScreen(model.East(i), model.North(i)),
                           view.ToScreen(model.East(j), model.North(j)));
            if (ClipToRect(segment, screen)) {
                // Cost is the Manhattan length of the part on screen: a segment from (0,0) to
                // (30,40) counts 70.
                pixels += std::abs(segment.dx()) + std::abs(segment.dy());
                byColour[line.colour].push_back(segment);
                shown = true;
            }
        }
        // Counts lines with at least one segment on screen, not segments.
        drawn += shown ? 1 : 0;
    }
    const double area = view.Size().width() * view.Size().height();
    // Antialiased only under 5% of the view: 800×600 is 480,000 pixels, so under 24,000 line
    // pixels.
    painter.setRenderHint(QPainter::Antialiasing, pixels < area * kSmoothLineBudget);
    for (const auto& [colour, segments] : byColour) {
        painter.setPen(QPen(CadColour(colour), 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLines(segments.data(), static_cast<int>(segments.size()));
    }
    // The symbols that follow are drawn antialiased.
    painter.setRenderHint(QPainter::Antialiasing, true);
    return drawn;
}

// The styles' symbols and names in a box at the top left, as many as fit.
int PaintLegend(QPainter& painter, const PlanModel& model, const PlanView& view,
                const QFont& font) {
    // The legend lists styles in the model's order; an empty list draws nothing.
    const QList<DrawStyle>& styles = model.Styles();
    if (styles.isEmpty()) {
        return 0;
    }
    const QFontMetricsF metrics(font);
    const double rowHeight = std::max(metrics.height(), 2 * kSymbolRadius + 4);
    // Rows that fit below an 80-pixel reserve, less one for the "more" line, and at least 1. A
    // height of 600 with 12-pixel rows gives 520 / 12 = 43, so 42 rows.
    const int fit = std::max(1, static_cast<int>((view.Size().height() - 80) / rowHeight) - 1);
    const int rows = static_cast<int>(std::min<qsizetype>(styles.size(), fit));
    QStringList texts;
    double width = 0;
    for (int i = 0; i < rows; ++i) {
        // A style whose label differs from its layer shows both, as "label (layer)".
        const DrawStyle& style = styles[i];
        texts << (style.label == style.layer
                      ? style.label
                      : QStringLiteral("%1 (%2)").arg(style.label, style.layer));
        width = std::max(width, metrics.horizontalAdvance(texts.constLast()));
    }
    // Styles left out of the legend; they are counted in one extra line.
    const qsizetype more = styles.size() - rows;
    if (more > 0) {
        texts << QStringLiteral("... and %1 more").arg(more);
        width = std::max(width, metrics.horizontalAdvance(texts.constLast()));
    }
    const double left = 10;
    const double top = 10;
    // Text starts after a symbol column: 10 + 8 + 8 + 6 = 32 pixels from the left.
    const double textLeft = left + 8 + 2 * kSymbolRadius + 6;
    const QRectF box(left, top, textLeft - left + width + 8,
                     rowHeight * static_cast<double>(texts.size()) + 8);
    painter.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box);
    painter.setFont(font);
    for (int i = 0; i < texts.size(); ++i) {
        // Vertical centre of row i, below a 4-pixel inner margin.
        const double middle = top + 4 + rowHeight * (i + 0.5);
        if (i < rows) {
            const DrawStyle& style = styles[i];
            const QColor colour = CadColour(style.colour);
            // A style with line work gets a short stroke under its symbol.
            if (style.line != LineKind::None) {
                painter.setPen(QPen(colour, 1.5));
                painter.drawLine(QPointF(left + 4, middle), QPointF(textLeft - 4, middle));
            }
            PaintCodeSymbol(painter, style.symbol, QPointF(left + 8 + kSymbolRadius, middle),
                            colour, kSymbolRadius);
        }
        painter.setPen(QColor(0x20, 0x20, 0x20));
        // The baseline sits half an ascent below the row's centre, so the text looks centred on
        // the symbol.
        painter.drawText(QPointF(textLeft, middle + metrics.ascent() / 2 - 1), texts[i]);
    }
    // The count leaves out the "more" line.
    return rows;
}

// Cuts a line to the part inside `rect`; false when none of it is.
bool ClipToRect(QLineF& line, const QRectF& rect) {
    // Parametric clipping: t runs from 0 at the start to 1 at the end. Each edge with p < 0 is one
    // the line enters, which raises t0; p > 0 is one it leaves, which lowers t1. For example,
    // (-10,5)–(10,5) against a 0–20 square gives t0 = 0.5, which is (0,5)–(10,5).
    double t0 = 0;
    double t1 = 1;
    const double dx = line.dx();
    const double dy = line.dy();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {line.x1() - rect.left(), rect.right() - line.x1(), line.y1() - rect.top(),
                         rect.bottom() - line.y1()};
    for (int k = 0; k < 4; ++k) {
        // The line is parallel to this edge, so it lies wholly outside (q < 0) or puts no limit on
        // t.
        if (p[k] == 0) {
            if (q[k] < 0) {
                return false;
            }
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        // The entry comes after the exit, so the line misses the rectangle.
        if (t0 > t1) {
            return false;
        }
    }
    // A line of zero length inside the rectangle comes back as a single point with true.
    line = QLineF(line.pointAt(t0), line.pointAt(t1));
    return true;
}

// Lines cost by their pixels. When the lines would draw more than `budget` pixels (a dense
// survey zoomed out, where they would only grey the whole view), the longest go first; the short
// ones, which show which station a point belongs to, stay.
// Returns the pixels of the lines kept.
double DropLongLinesOverBudget(std::vector<QLineF>& lines, double budget) {
    // Same Manhattan cost as the line work.
    double total = 0;
    for (const QLineF& line : lines) {
        total += std::abs(line.dx()) + std::abs(line.dy());
    }
    // Under budget the lines keep their order and their count.
    if (total <= budget) {
        return total;
    }
    // Shortest first, so the kept lines are the longest prefix that fits. Lengths 10, 20, 30, 50
    // with budget 45 keep 10 and 20 and return 30.
    std::sort(lines.begin(), lines.end(), [](const QLineF& a, const QLineF& b) {
        return std::abs(a.dx()) + std::abs(a.dy()) < std::abs(b.dx()) + std::abs(b.dy());
    });
    double used = 0;
    size_t keep = 0;
    while (keep < lines.size()) {
        const double length = std::abs(lines[keep].dx()) + std::abs(lines[keep].dy());
        if (used + length > budget) {
            break;
        }
        used += length;
        ++keep;
    }
    lines.resize(keep);
    return used;
}

void PaintScaleBar(QPainter& painter, const PlanView& view, const QFont& font) {
    // ScaleBarLength (called with 160) gives the bar's ground length. Multiplied by the view's
    // scale it gives pixels, so the scale is read as pixels per metre.
    const double units = ScaleBarLength(view.Scale(), 160);
    const double pixels = units * view.Scale();
    const double left = 16;
    const double base = view.Size().height() - 16;
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawLine(QPointF(left, base), QPointF(left + pixels, base));
    painter.drawLine(QPointF(left, base - 5), QPointF(left, base + 1));
    painter.drawLine(QPointF(left + pixels, base - 5), QPointF(left + pixels, base + 1));
    painter.setFont(font);
    // The 'g' format drops trailing zeros: 50 shows "50 m" and 0.5 shows "0.5 m".
    painter.drawText(QPointF(left, base - 7), QStringLiteral("%1 m").arg(units, 0, 'g', 6));
}

// A filled arrowhead with a notched base, 28 pixels in from the right edge, with a centred N above
// it.
void PaintNorthArrow(QPainter& painter, const PlanView& view, const QFont& font) {
    const double x = view.Size().width() - 28;
    const double top = 14;
    QPolygonF arrow;
    arrow << QPointF(x, top + 14) << QPointF(x - 7, top + 34) << QPointF(x, top + 29)
          << QPointF(x + 7, top + 34);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    painter.drawText(QPointF(x - metrics.horizontalAdvance(u'N') / 2, top + 10),
                     QStringLiteral("N"));
}

}  // namespace

// Values outside the four kinds fall through to black.
QColor KindColour(Kind kind) {
    switch (kind) {
        case Kind::Station:
            return QColor(0xc0, 0x39, 0x2b);
        case Kind::Backsight:
            return QColor(0x1f, 0x6f, 0xb2);
        case Kind::Coordinate:
            return QColor(0x2e, 0x8b, 0x57);
        case Kind::Measured:
            return QColor(0x33, 0x33, 0x33);
    }
    return Qt::black;
}

// A radius of 9 pixels clears even a highlighted symbol, whose radius is 7.
void PaintFindingMark(QPainter& painter, QPointF at) {
    painter.setPen(QPen(QColor(0xd0, 0x10, 0x10), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at, kSymbolRadius + 5, kSymbolRadius + 5);
}

QColor CadColour(int index) {
    return QColor::fromRgb(CadColours::Rgb(index));
}

// Outline is darker(120) of the colour; only the triangle and the dot are filled. The triangle has
// the same corners as a station's symbol.
void PaintCodeSymbol(QPainter& painter, PointSymbol symbol, QPointF at, const QColor& colour,
                     double radius) {
    const double r = radius;
    painter.setPen(QPen(colour.darker(120), 1.5));
    painter.setBrush(Qt::NoBrush);
    switch (symbol) {
        case PointSymbol::Circle:
            painter.drawEllipse(at, r * 0.85, r * 0.85);
            return;
        case PointSymbol::Cross:
            painter.drawLine(QPointF(at.x() - r, at.y() - r), QPointF(at.x() + r, at.y() + r));
            painter.drawLine(QPointF(at.x() - r, at.y() + r), QPointF(at.x() + r, at.y() - r));
            return;
        case PointSymbol::Square:
            painter.drawRect(QRectF(at.x() - r * 0.8, at.y() - r * 0.8, r * 1.6, r * 1.6));
            return;
        case PointSymbol::Triangle:
            painter.setBrush(colour);
            painter.drawPolygon(QPolygonF{QPointF(at.x(), at.y() - r - 1),
                                          QPointF(at.x() - r - 0.5, at.y() + r * 0.75),
                                          QPointF(at.x() + r + 0.5, at.y() + r * 0.75)});
            return;
        case PointSymbol::Dot:
            painter.setBrush(colour);
            painter.drawEllipse(at, r * 0.55, r * 0.55);
            return;
    }
}

// Highlighted: radius 7, orange outline 2 pixels wide, no fill. Otherwise: filled in the kind's
// colour with a darker(140) 1-pixel outline. A backsight and a coordinate differ only by colour.
void PaintSymbol(QPainter& painter, Kind kind, QPointF at, bool highlighted) {
    const double r = highlighted ? kSymbolRadius + 3 : kSymbolRadius;
    const QColor colour = highlighted ? QColor(0xff, 0x8c, 0x00) : KindColour(kind);
    painter.setPen(QPen(highlighted ? colour : colour.darker(140), highlighted ? 2 : 1));
    painter.setBrush(highlighted ? QBrush(Qt::NoBrush) : QBrush(colour));
    switch (kind) {
        case Kind::Station: {
            const QPolygonF triangle{QPointF(at.x(), at.y() - r - 1),
                                     QPointF(at.x() - r - 0.5, at.y() + r * 0.75),
                                     QPointF(at.x() + r + 0.5, at.y() + r * 0.75)};
            painter.drawPolygon(triangle);
            break;
        }
        case Kind::Backsight:
        case Kind::Coordinate:
            painter.drawRect(QRectF(at.x() - r * 0.85, at.y() - r * 0.85, r * 1.7, r * 1.7));
            break;
        case Kind::Measured:
            painter.drawEllipse(at, r * 0.8, r * 0.8);
            break;
    }
}

PlanFrameStats PaintPlan(QPainter& painter, const PlanModel& model, const PlanView& view,
                         const PlanStyle& style) {
    PlanFrameStats stats;
    const QSizeF size = view.Size();
    painter.save();
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);

    // Which points show: on the screen, and not on a spot an earlier point took. The draw
    // order puts stations last; walking it backwards lets them claim their spots first.
    const double margin = kSymbolRadius + 2;
    // Cells of 3 pixels over the view and its margins: a width of 800 gives (800 + 12) / 3 + 1 =
    // 271 columns.
    const int columns = static_cast<int>(size.width() + 2 * margin) / kDetailCell + 1;
    const int rows = static_cast<int>(size.height() + 2 * margin) / kDetailCell + 1;
    std::vector<unsigned char> taken(static_cast<size_t>(columns) * rows, 0);
    const std::vector<int>& order = model.DrawOrder();
    std::vector<int> shown;  // most important first
    std::vector<QLineF> lines;
    const QRectF screen(QPointF(0, 0), size);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const int i = *it;
        const QPointF p = view.ToScreen(model.East(i), model.North(i));
        const bool onScreen = p.x() >= -margin && p.y() >= -margin &&
                              p.x() <= size.width() + margin && p.y() <= size.height() + margin;
        bool drawn = false;
        if (onScreen) {
            // The clamp keeps a point that lies exactly on the far margin inside the last cell.
            const int column =
                std::min(static_cast<int>(p.x() + margin) / kDetailCell, columns - 1);
            const int row = std::min(static_cast<int>(p.y() + margin) / kDetailCell, rows - 1);
            const size_t cell = static_cast<size_t>(row) * columns + column;
            // The first point into a cell takes it; later points landing there are not drawn.
            if (!taken[cell]) {
                taken[cell] = 1;
                shown.push_back(i);
                drawn = true;
            }
        }
        // Index of the point's station; negative means it has none.
        const int station = model.Point(i).station;
        // A line to a point hidden under another is hidden too.
        if (style.stationLines && station >= 0 && (drawn || !onScreen)) {
            QLineF line(view.ToScreen(model.East(station), model.North(station)), p);
            if (ClipToRect(line, screen)) {
                lines.push_back(line);
            }
        }
    }
    stats.symbols = static_cast<int>(shown.size());

    if (!lines.empty()) {
        const double area = size.width() * size.height();
        // The budget is a quarter of the view: 120,000 pixels for 800×600.
        const double pixels = DropLongLinesOverBudget(lines, area * kLineBudget);
        // Many pixels of antialiased lines cost more than they show.
        painter.setRenderHint(QPainter::Antialiasing, pixels < area * kSmoothLineBudget);
        // Width 0 is Qt's cosmetic one-pixel pen.
        painter.setPen(QPen(QColor(0xb0, 0xb8, 0xc4), 0));
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        stats.lines = static_cast<int>(lines.size());
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    // Codes show only when the style asks for them and the model has them.
    const bool coded = style.codes && model.Coded();
    if (coded) {
        stats.codeLines = PaintCodeLines(painter, model, view);
    }
    if (style.symbolWriter) {
        // Reversed back into draw order, so the stations land last and on top.
        style.symbolWriter(painter, std::vector<int>(shown.rbegin(), shown.rend()), coded);
    } else if (coded && style.vectorSymbols) {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            // StyleOf gives an index into Styles.
            const DrawStyle& code = model.Styles()[model.StyleOf(*it)];
            PaintCodeSymbol(painter, code.symbol, view.ToScreen(model.East(*it), model.North(*it)),
                            CadColour(code.colour), kSymbolRadius);
        }
    } else if (coded) {
        // Built for each frame at the device's pixel ratio, so the stamped images are sharp on
        // high-density screens.
        const StyleSprites sprites(model.Styles(), painter.device()->devicePixelRatioF());
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            sprites.Stamp(painter, model.StyleOf(*it),
                          view.ToScreen(model.East(*it), model.North(*it)));
        }
    } else if (style.vectorSymbols) {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            PaintSymbol(painter, model.Point(*it).kind,
                        view.ToScreen(model.East(*it), model.North(*it)), false);
        }
    } else {
        const Sprites sprites(painter.device()->devicePixelRatioF());
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            sprites.Stamp(painter, model.Point(*it).kind,
                          view.ToScreen(model.East(*it), model.North(*it)));
        }
    }

    // Indices outside the model are ignored. The rings go over the symbols, and the highlights go
    // over the rings.
    for (const int i : style.marked) {
        if (i >= 0 && i < model.Count()) {
            PaintFindingMark(painter, view.ToScreen(model.East(i), model.North(i)));
        }
    }

    for (const int i : style.selected) {
        if (i >= 0 && i < model.Count()) {
            PaintSymbol(painter, model.Point(i).kind, view.ToScreen(model.East(i), model.North(i)),
                        true);
        }
    }

    // This 11-pixel font also serves the legend and the scale bar.
    QFont font = painter.font();
    font.setPixelSize(kLabelPixelSize);
    if (style.labels) {
        const QFontMetricsF metrics(font);
        LabelOptions options;
        options.ascent = metrics.ascent();
        options.descent = metrics.descent();
        // Captures `metrics` by reference, so it is valid only while PlaceLabels runs inside this
        // block.
        options.textWidth = [&metrics](const QString& text) {
            return metrics.horizontalAdvance(text);
        };
        options.symbolRadius = kSymbolRadius;
        options.minOffset = kSymbolRadius + 2;
        // Only shown points are offered for labels.
        const std::vector<PlacedLabel> labels = PlaceLabels(model, view, shown, options);
        painter.setFont(font);
        painter.setPen(QColor(0x20, 0x20, 0x20));
        for (const PlacedLabel& label : labels) {
            if (label.rotated) {
                painter.save();
                painter.translate(label.anchor);
                // Rotated labels rise at 45 degrees from their anchor; save and restore undo the
                // turn for the next label.
                painter.rotate(-45);
                painter.drawText(QPointF(0, 0), label.text);
                painter.restore();
            } else {
                painter.drawText(label.anchor, label.text);
            }
        }
        stats.labels = static_cast<int>(labels.size());
    }

    // Drawn after the labels, so it covers any labels under the top-left box.
    if (coded) {
        stats.legendRows = PaintLegend(painter, model, view, font);
    }

    // Clears the white brush the legend left.
    painter.setBrush(Qt::NoBrush);
    PaintScaleBar(painter, view, font);
    QFont bold = font;
    bold.setBold(true);
    // The N is bold at 13 pixels.
    bold.setPixelSize(13);
    PaintNorthArrow(painter, view, bold);
    painter.restore();
    return stats;
}

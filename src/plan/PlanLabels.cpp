#include "plan/PlanLabels.h"

#include <algorithm>
#include <cmath>

#include "plan/PlanModel.h"
#include "plan/PlanView.h"
#include "text/CodePage.h"

namespace {

constexpr double kCos45 = 0.70710678118654752;

// Rectangles already taken, bucketed by screen area so a check looks at its neighbours only.
class Occupancy {
public:
    explicit Occupancy(QSizeF size)
        : m_columns(std::max(1, static_cast<int>(size.width() / kCell) + 1)),
          m_rows(std::max(1, static_cast<int>(size.height() / kCell) + 1)),
          m_buckets(static_cast<size_t>(m_columns) * m_rows) {}

    // Whether `box` overlaps nothing but what `owner` took; symbols count only if `symbols`.
    bool Free(const QRectF& box, int owner, bool symbols) const {
        bool free = true;
        ForBuckets(box, [&](std::vector<int>& bucket) {
            for (const int i : bucket) {
                if (free && m_owners[static_cast<size_t>(i)] != owner &&
                    (symbols || !m_symbol[static_cast<size_t>(i)]) &&
                    m_boxes[static_cast<size_t>(i)].intersects(box)) {
                    free = false;
                }
            }
        });
        return free;
    }

    void Take(const QRectF& box, int owner, bool symbol) {
        const int index = static_cast<int>(m_boxes.size());
        m_boxes.push_back(box);
        m_owners.push_back(owner);
        m_symbol.push_back(symbol);
        ForBuckets(box, [&](std::vector<int>& bucket) { bucket.push_back(index); });
    }

private:
    static constexpr double kCell = 64;

    template <typename Fn>
    void ForBuckets(const QRectF& box, Fn fn) const {
        auto clampColumn = [this](double v) {
            return std::clamp(static_cast<int>(std::floor(v / kCell)), 0, m_columns - 1);
        };
        auto clampRow = [this](double v) {
            return std::clamp(static_cast<int>(std::floor(v / kCell)), 0, m_rows - 1);
        };
        for (int r = clampRow(box.top()); r <= clampRow(box.bottom()); ++r) {
            for (int c = clampColumn(box.left()); c <= clampColumn(box.right()); ++c) {
                fn(m_buckets[static_cast<size_t>(r) * m_columns + c]);
            }
        }
    }

    int m_columns;
    int m_rows;
    mutable std::vector<std::vector<int>> m_buckets;
    std::vector<QRectF> m_boxes;
    std::vector<int> m_owners;  // the point each box belongs to
    std::vector<bool> m_symbol;
};

}  // namespace

std::vector<PlacedLabel> PlaceLabels(const PlanModel& model, const PlanView& view,
                                     const std::vector<int>& points, const LabelOptions& options) {
    std::vector<PlacedLabel> placed;
    if (points.empty() || !options.textWidth) {
        return placed;
    }
    // Too many points to read their labels: the stations still say which is which, so a
    // job seen whole (at Fit) keeps its orientation.
    const bool stationsOnly = static_cast<int>(points.size()) > options.maxPoints;
    Occupancy taken(view.Size());
    const double r = options.symbolRadius;
    for (const int i : points) {
        // Among that many points a station's name may cover the others' symbols: it is what
        // there is to read there.
        if (stationsOnly && model.Point(i).kind != SurveyPoints::Kind::Station) {
            continue;
        }
        const QPointF p = view.ToScreen(model.East(i), model.North(i));
        taken.Take(QRectF(p.x() - r, p.y() - r, 2 * r, 2 * r), i, true);
    }

    const double offset = std::max(view.Scale(), options.minOffset);
    const double lineHeight = options.ascent + options.descent;
    const QRectF screen(QPointF(0, 0), view.Size());
    for (const int i : points) {
        if (stationsOnly && model.Point(i).kind != SurveyPoints::Kind::Station) {
            continue;
        }
        const QPointF p = view.ToScreen(model.East(i), model.North(i));
        // The texts come from the grid, for the few points that get labels.
        const PointFields texts = model.Texts(i);

        PlacedLabel number{
            i, CodePage::Decode(texts.number), p + QPointF(offset, offset), false, {}};
        const double numberWidth = options.textWidth(number.text);
        number.box =
            QRectF(number.anchor.x(), number.anchor.y() - options.ascent, numberWidth, lineHeight);
        const bool hasNumber = !number.text.isEmpty();
        // The turned height's box is much larger than its text near the symbol, so it is only
        // kept off other labels; the number is kept off symbols too. A number with no room
        // needs no height measured: among many points most have none.
        if (hasNumber && !taken.Free(number.box, i, true)) {
            continue;
        }

        PlacedLabel height{i, CodePage::Decode(texts.z), p + QPointF(offset, -offset), true, {}};
        const double w = options.textWidth(height.text);
        // The box of the text turned 45 degrees about the start of its baseline.
        height.box =
            QRectF(height.anchor.x() - options.ascent * kCos45,
                   height.anchor.y() - (w + options.ascent) * kCos45, (w + options.ascent) * kCos45,
                   (w + options.ascent) * kCos45 + options.descent);

        if (!number.box.intersects(screen) && !height.box.intersects(screen)) {
            continue;  // zoomed in so far that the labels lie off the screen
        }
        const bool hasHeight = !height.text.isEmpty();
        if (hasHeight && !taken.Free(height.box, i, false)) {
            continue;
        }
        if (hasNumber) {
            taken.Take(number.box, i, false);
            placed.push_back(std::move(number));
        }
        if (hasHeight) {
            taken.Take(height.box, i, false);
            placed.push_back(std::move(height));
        }
    }
    return placed;
}

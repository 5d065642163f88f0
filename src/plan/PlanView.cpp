/*
 * Maps between drawing units and screen pixels for the plan. ToScreen, EastAt and NorthAt share
 * the centre and scale that Fit, ZoomAt and PanBy change. Screen y grows downward, so north is
 * subtracted. Fit and ZoomAt keep the scale between 1e-6 and 1e6 pixels per unit.
 */
#include "plan/PlanView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinScale = 1e-6;
constexpr double kMaxScale = 1e6;
constexpr double kMinSpan = 10;  // drawing units shown for a single point

}  // namespace

void PlanView::Fit(const PlanExtent& extent) {
    m_centreEast = (extent.minEast + extent.maxEast) / 2;
    m_centreNorth = (extent.minNorth + extent.maxNorth) / 2;
    const double width = std::max(m_size.width() - 2 * kFitMargin, 1.0);
    const double height = std::max(m_size.height() - 2 * kFitMargin, 1.0);
    const double spanEast = extent.Width();
    const double spanNorth = extent.Height();
    double scale;
    // All points sit at one spot, so the smaller free side shows kMinSpan units. For example, an
    // 800 by 600 view leaves 720 by 520 pixels, which gives 52 pixels per unit.
    if (std::max(spanEast, spanNorth) <= 0) {
        scale = std::min(width, height) / kMinSpan;
    } else {
        // A zero span on one axis yields kMaxScale for it, so the other axis decides the scale.
        scale = std::min(spanEast > 0 ? width / spanEast : kMaxScale,
                         spanNorth > 0 ? height / spanNorth : kMaxScale);
    }
    m_scale = std::clamp(scale, kMinScale, kMaxScale);
}

PlanExtent PlanView::Visible(double marginPixels) const {
    const QPointF topLeft(-marginPixels, -marginPixels);
    const QPointF bottomRight(m_size.width() + marginPixels, m_size.height() + marginPixels);
    // The screen's bottom shows the smallest north and its top the largest.
    return {EastAt(topLeft), EastAt(bottomRight), NorthAt(bottomRight), NorthAt(topLeft)};
}

void PlanView::ZoomAt(QPointF screen, double factor) {
    const double east = EastAt(screen);
    const double north = NorthAt(screen);
    m_scale = std::clamp(m_scale * factor, kMinScale, kMaxScale);
    // Put (east, north) back under the cursor.
    m_centreEast = east - (screen.x() - m_size.width() / 2) / m_scale;
    m_centreNorth = north + (screen.y() - m_size.height() / 2) / m_scale;
}

void PlanView::PanBy(QPointF pixels) {
    m_centreEast -= pixels.x() / m_scale;
    m_centreNorth += pixels.y() / m_scale;
}

double ScaleBarLength(double scale, double maxPixels) {
    const double maxUnits = maxPixels / scale;
    const double power = std::pow(10.0, std::floor(std::log10(maxUnits)));
    for (const double step : {5.0, 2.0, 1.0}) {
        if (step * power <= maxUnits) {
            return step * power;
        }
    }
    return power;
}

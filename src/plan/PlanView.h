#pragma once

#include <QPointF>
#include <QSizeF>

#include "plan/PlanGeometry.h"

// Where the drawing sits on the screen: survey orientation (north up, east right), one scale on
// both axes. The centre of the screen shows (centreEast, centreNorth); `Scale` pixels make one
// drawing unit.
class PlanView {
public:
    static constexpr double kFitMargin = 40;  // pixels kept free around fitted points, for labels

    void SetSize(QSizeF size) { m_size = size; }
    QSizeF Size() const { return m_size; }
    double Scale() const { return m_scale; }
    double CentreEast() const { return m_centreEast; }
    double CentreNorth() const { return m_centreNorth; }

    // Shows the whole extent as large as fits, centred. A single point or a line of points
    // gets a span of a few units so it does not blow up to an infinite scale.
    void Fit(const PlanExtent& extent);

    QPointF ToScreen(double east, double north) const {
        return {m_size.width() / 2 + (east - m_centreEast) * m_scale,
                m_size.height() / 2 - (north - m_centreNorth) * m_scale};
    }
    double EastAt(QPointF screen) const {
        return m_centreEast + (screen.x() - m_size.width() / 2) / m_scale;
    }
    double NorthAt(QPointF screen) const {
        return m_centreNorth - (screen.y() - m_size.height() / 2) / m_scale;
    }
    // The drawing units the screen shows, widened by `marginPixels` on every side.
    PlanExtent Visible(double marginPixels = 0) const;

    // Zooms by `factor` keeping the drawing point under `screen` where it is.
    void ZoomAt(QPointF screen, double factor);
    // Moves the drawing by a screen distance (a drag).
    void PanBy(QPointF pixels);

private:
    QSizeF m_size{1, 1};
    double m_scale = 1;
    double m_centreEast = 0;
    double m_centreNorth = 0;
};

// The length, in drawing units, of a scale bar at most `maxPixels` long: 1, 2 or 5 times a
// power of ten.
double ScaleBarLength(double scale, double maxPixels);

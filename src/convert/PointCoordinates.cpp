/*
 * Converts a point's three coordinate texts to numbers, checking X, then Y, then Z, and stopping
 * at the first one that is not wholly a finite number.
 */
#include "convert/PointCoordinates.h"

#include "convert/SurveyCalc.h"

std::optional<PointCoordinates> NumericCoordinates(const PointFields& point) {
    const std::optional<double> x = WholeCellNumber(point.x);
    if (!x) {
        return std::nullopt;
    }
    const std::optional<double> y = WholeCellNumber(point.y);
    if (!y) {
        return std::nullopt;
    }
    const std::optional<double> z = WholeCellNumber(point.z);
    if (!z) {
        return std::nullopt;
    }
    return PointCoordinates{*x, *y, *z};
}

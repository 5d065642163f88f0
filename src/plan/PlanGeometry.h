#pragma once

// Plain geometry of the plan, in drawing units (metres): X is north, Y is east, as the
// coordinate records hold them.
struct PlanExtent {
    double minEast = 0;
    double maxEast = 0;
    double minNorth = 0;
    double maxNorth = 0;

    double Width() const { return maxEast - minEast; }
    double Height() const { return maxNorth - minNorth; }
    bool Contains(double east, double north) const {
        return east >= minEast && east <= maxEast && north >= minNorth && north <= maxNorth;
    }
    bool Intersects(const PlanExtent& other) const {
        return other.minEast <= maxEast && other.maxEast >= minEast && other.minNorth <= maxNorth &&
               other.maxNorth >= minNorth;
    }
};

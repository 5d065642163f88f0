#pragma once

#include <QString>

// The tolerances and limits the survey checks hold the data to, in metres. Kept in the settings
// file under [Checks]; a value that is missing, not a number, negative, or a height range that
// is upside down reads as its default.
struct CheckTolerances {
    // Two positions of one point further apart than these are a fault.
    double horizontal = 0.020;
    double height = 0.030;
    // A slope distance beyond this cannot be a measurement of this instrument.
    double maxDistance = 5000.0;
    // Instrument and target heights outside this range are typing slips (15 m for 1.5 m).
    double minHeight = 0.0;
    double maxHeight = 5.0;

    bool operator==(const CheckTolerances&) const = default;
};

namespace CheckSettings {

QString GroupName();

CheckTolerances Load();
// Stores every value at once; false when the file would not take them (nothing is shown: the
// checks run with the values given either way).
bool Save(const CheckTolerances& tolerances);

// Whether the values can stand: each finite and not negative, the height range not upside down.
bool Valid(const CheckTolerances& tolerances);

}  // namespace CheckSettings

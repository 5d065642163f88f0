/*
 * Loads, validates and stores the CheckTolerances fields under the "Checks" settings group. All
 * three steps run over one table of setting names and member pointers, so each field is handled
 * the same way in each.
 */
#include "checks/CheckTolerances.h"

#include <cmath>

#include "settings/SettingsStore.h"

namespace CheckSettings {

namespace {

struct Entry {
    const char* name;
    // A pointer to a member, so `t.*entry.value` reads or writes that one field of any
    // CheckTolerances.
    double CheckTolerances::*value;
};

constexpr Entry kEntries[] = {
    {"HorizontalTolerance", &CheckTolerances::horizontal},
    {"HeightTolerance", &CheckTolerances::height},
    {"MaxDistance", &CheckTolerances::maxDistance},
    {"MinHeight", &CheckTolerances::minHeight},
    {"MaxHeight", &CheckTolerances::maxHeight},
};

bool Usable(double value) {
    // NaN and infinities fail, and zero passes.
    return std::isfinite(value) && value >= 0;
}

}  // namespace

QString GroupName() {
    return QStringLiteral("Checks");
}

bool Valid(const CheckTolerances& t) {
    for (const Entry& entry : kEntries) {
        if (!Usable(t.*entry.value)) {
            return false;
        }
    }
    // Equal minimum and maximum heights are allowed.
    return t.minHeight <= t.maxHeight;
}

CheckTolerances Load() {
    CheckTolerances loaded;
    for (const Entry& entry : kEntries) {
        const QVariant stored = SettingsStore::LoadValue(GroupName(), QLatin1String(entry.name));
        bool isNumber = false;
        // The stored text is trimmed first, so " 0.05 " reads as 0.05, while "abc" or an empty
        // value leaves the default in place.
        const double value = stored.toString().trimmed().toDouble(&isNumber);
        if (isNumber && Usable(value)) {
            loaded.*entry.value = value;
        }
    }
    // Each field has already passed on its own, so only the pair can still be wrong. A stored
    // minimum of 6 against a default maximum of 5 resets both.
    if (loaded.minHeight > loaded.maxHeight) {
        const CheckTolerances defaults;
        loaded.minHeight = defaults.minHeight;
        loaded.maxHeight = defaults.maxHeight;
    }
    return loaded;
}

bool Save(const CheckTolerances& tolerances) {
    bool saved = true;
    for (const Entry& entry : kEntries) {
        // Fixed three decimals: 0.02 is written as "0.020".
        const QString text = QString::number(tolerances.*entry.value, 'f', 3);
        // A value whose stored text already matches is not written again.
        if (SettingsStore::LoadValue(GroupName(), QLatin1String(entry.name)).toString() != text) {
            // `&& saved` comes after the call, so every changed value is still written after an
            // earlier failure.
            saved = SettingsStore::SaveValue(GroupName(), QLatin1String(entry.name), text) && saved;
        }
    }
    return saved;
}

}  // namespace CheckSettings

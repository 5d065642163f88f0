#pragma once

#include <QString>

// Layer names every CAD program takes: upper-case letters, digits, '_', '-' and '$', at most 31
// characters (the DXF R12 limit).
namespace LayerNames {

inline constexpr int kMaxLength = 31;

// The name cleaned: ASCII letters upper-cased; other ASCII characters (spaces, dots, slashes)
// become '_'; a character beyond ASCII (a Chinese code) becomes 'U' and its four or more hex
// digits, so two different codes never share a layer by accident. Empty for an empty name.
QString Clean(const QString& name);

}  // namespace LayerNames

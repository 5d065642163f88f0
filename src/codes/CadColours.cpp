/*
 * Maps a colour index to packed RGB. Indices 1 to 9 and 250 to 255 come from fixed tables, and
 * anything outside 1 to 255 gives black. Indices 10 to 249 are computed from a hue and a shade.
 */
#include "codes/CadColours.h"

#include <cmath>

namespace CadColours {

namespace {

uint32_t Pack(double r, double g, double b) {
    // The tiny nudge before flooring keeps a value that lands just under a whole number, such as
    // 126.9999999, at 127.
    auto channel = [](double v) { return static_cast<uint32_t>(std::floor(v + 1e-6)); };
    return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

// Hue in degrees, saturation 0-1, value 0-255.
uint32_t FromHsv(double hue, double saturation, double value) {
    // c is the chroma, x the middle component and m the amount added to every channel.
    const double c = value * saturation;
    const double h = hue / 60;
    const double x = c * (1 - std::abs(std::fmod(h, 2) - 1));
    const double m = value - c;
    double r = 0, g = 0, b = 0;
    // This picks the 60-degree sector of the colour wheel. Hues here stay below 360, so % 6 only
    // guards.
    switch (static_cast<int>(h) % 6) {
        case 0:
            r = c;
            g = x;
            break;
        case 1:
            r = x;
            g = c;
            break;
        case 2:
            g = c;
            b = x;
            break;
        case 3:
            g = x;
            b = c;
            break;
        case 4:
            r = x;
            b = c;
            break;
        default:
            r = c;
            b = x;
            break;
    }
    return Pack(r + m, g + m, b + m);
}

}  // namespace

uint32_t Rgb(int index) {
    static const uint32_t kFirstNine[] = {0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF,
                                          0xFF00FF, 0x000000, 0x808080, 0xC0C0C0};
    static const uint32_t kGreys[] = {0x333333, 0x505050, 0x696969, 0x828282, 0xBEBEBE, 0xFFFFFF};
    if (index >= 1 && index <= 9) {
        return kFirstNine[index - 1];
    }
    if (index >= 250 && index <= 255) {
        return kGreys[index - 250];
    }
    if (index < 10 || index > 255) {
        return 0x000000;
    }
    // 24 hues 15 degrees apart, each in five shades, full and half saturated in turn.
    static const double kShades[] = {255, 204, 153, 127, 76};
    // For example, index 11 gives hue 0 and step 1, so half saturation at value 255: c = 127.5 and
    // m = 127.5, which yields 0xFF7F7F. Index 249 reaches hue 23, or 345 degrees.
    const int hue = (index - 10) / 10;
    const int step = index % 10;
    return FromHsv(hue * 15.0, step % 2 == 0 ? 1.0 : 0.5, kShades[step / 2]);
}

}  // namespace CadColours

#pragma once

#include <cstdint>

// The 255 colours of CAD programs' colour index as RGB (0xRRGGBB), for showing a code's colour
// on screen. Index 7 is white on a dark drawing and black on a light one: it is given as black,
// for the plan's white ground. Indices outside 1-255 give black.
namespace CadColours {

uint32_t Rgb(int index);

}  // namespace CadColours

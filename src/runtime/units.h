#pragma once
// Positions and sizes are twips, 1/1440 inch: 15 twips to a Qt logical pixel.
// Qt scales logical pixels to the device, so the program looks the same on a
// high-density screen.

#include <cmath>

namespace rt {

inline constexpr int kTwipsPerPixel = 15;

// The pixel a length in twips falls on (nearest, halves to even, as the
// platform converts).
inline int pixelsFromTwips(double twips) { return int(std::nearbyint(twips / kTwipsPerPixel)); }
inline double twipsFromPixels(double pixels) { return pixels * kTwipsPerPixel; }

}  // namespace rt

#pragma once
// Picture files for the picture-mode suites, made on the spot: on top of the
// shared writers (support/immagini.h), pictures whose every pixel tells
// where it came from, a smooth photograph-like one, and a comparison that
// says which pixels went wrong.

#include "support/immagini.h"

#include <QImage>
#include <gtest/gtest.h>

namespace immagini_prova {

// Pixel (x, y) is unique for x and y below 4096: red is the low byte of x,
// green the low byte of y, blue the high nibbles of both. A piece taken from
// the wrong place, or one pixel off, never matches.
QImage tracciabile(int w, int h);

// Soft gradients and a few large shapes: a picture whose shrunk copy can be
// compared with a reference shrink without every edge deciding the outcome.
QImage morbida(int w, int h);

// The pixels of both pictures agree exactly (alpha left out); else the
// number that differ and the first few, with both values.
::testing::AssertionResult stessiPixel(const QImage& visto, const QImage& atteso);

}  // namespace immagini_prova

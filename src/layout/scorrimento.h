#pragma once
// The scroll bars of both windows: one layout routine, run at every resize
// of the window, and the bars' events that move the window's content.

#include <cstdint>

namespace rt {
class Control;
class Form;
class Frame;
class ScrollBar;
}  // namespace rt

namespace scorrino {

// The game window works its scroll range in single precision (its factor
// 1.9 held as a float), the dialog in double precision.
enum class Precisione { Singola, Doppia };

// Shows a bar for each direction in which the content does not fit the
// window's client area, the corner filler where two shown bars meet, and
// sets the bars' ranges, places and lengths; a bar that it hides goes back
// to Value 0. Every step is guarded on its own: a step that fails is passed
// over (a Max beyond 16 bits keeps the previous Max, a negative length the
// previous length) and a test that fails counts as holding. The dialog sets
// its grid's width itself before it calls this.
void disponiBarre(rt::Form& finestra, rt::Control& contenuto, rt::ScrollBar& VScroll1, rt::ScrollBar& HScroll1,
                  rt::Frame& FrameBuco, Precisione precisione);

// A bar's Max for a content length in a client-area length, in the
// window's precision; fails with overflow when it does not fit 16 bits.
int16_t corsaBarra(double contenuto, double interno, Precisione precisione);

// The bars' Scroll and Change events put the content at minus their Values.
void collegaBarre(rt::ScrollBar& VScroll1, rt::ScrollBar& HScroll1, rt::Control& contenuto);

}  // namespace scorrino

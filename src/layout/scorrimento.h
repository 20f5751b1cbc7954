#pragma once
// The scroll bars of both windows: one layout routine, run at every resize
// of the window, and the bars' events that move the window's content.

namespace rt {
class Control;
class Form;
class Frame;
class ScrollBar;
}  // namespace rt

namespace scorrino {

// The game window works its scroll range in single precision, the dialog in
// double precision.
enum class Precisione { Singola, Doppia };

// Shows a bar for each direction in which the content does not fit the
// window's client area, the corner filler where two shown bars meet, and
// sets the bars' ranges, places and lengths. Every step is guarded on its
// own: a step that fails is passed over.
void DisponiBarre(rt::Form& finestra, rt::Control& contenuto, rt::ScrollBar& VScroll1, rt::ScrollBar& HScroll1,
                  rt::Frame& FrameBuco, Precisione precisione);

// The bars' Scroll and Change events put the content at minus their Values.
void CollegaBarre(rt::ScrollBar& VScroll1, rt::ScrollBar& HScroll1, rt::Control& contenuto);

}  // namespace scorrino

#pragma once
// Framing the board in the game window and fitting the window to the frame
// within the usable screen area. The routines take the controls they work
// on; the game window calls them from its AdattaFinestra.

#include <cstdint>

namespace rt {
class Control;
class Form;
class PictureBox;
class ScrollBar;
}  // namespace rt

namespace scorrino {

// Puts both bars back at Min, makes the frame 300 twips wider and higher
// than the board, with a border, at the top left of the window's content in
// the border colour, and the board 100 twips inside it.
void incorniciaTavola(rt::PictureBox& PictureStampa, rt::PictureBox& PictContenitore, rt::ScrollBar& VScroll1,
                      rt::ScrollBar& HScroll1, int32_t coloreBordo);

// Sizes the window so that its client area holds the frame (and the bars
// the frame still needs), no larger than the usable screen area, shows it
// and centres it on that area. Every step is guarded on its own: a step that
// fails is passed over, a value it was to give keeps what it had.
void adattaAllaCornice(rt::Form& finestra, const rt::Control& PictureStampa, const rt::ScrollBar& VScroll1,
                       const rt::ScrollBar& HScroll1);

}  // namespace scorrino

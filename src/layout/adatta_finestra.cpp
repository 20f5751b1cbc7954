// Framing the board in the game window.

#include "board/frm_scorrino.h"

namespace scorrino {

void FrmScorrino::AdattaFinestra() {
    PictureStampa.setWidth(PictContenitore.width() + 300);
    PictureStampa.setHeight(PictContenitore.height() + 300);
    PictureStampa.setBorderStyle(1);
    PictureStampa.setLeft(0);
    PictureStampa.setTop(0);
    PictContenitore.setLeft(100);
    PictContenitore.setTop(100);
    PictureStampa.setBackColor(modulo_.ColoreBordo);
    if (!(modulo_.Varie & VarieRidimensiona)) return;
    // Fitting the window to the frame within the screen comes with the
    // window layout; for now the window is shown as it stands.
    show();
}

}  // namespace scorrino

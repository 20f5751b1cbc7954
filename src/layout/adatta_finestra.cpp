// Framing the board in the game window and, on request, fitting the window
// to the frame within the usable screen area.

#include "layout/adatta_finestra.h"

#include "layout/frm_screen.h"
#include "runtime/convert.h"
#include "runtime/failure.h"
#include "runtime/form.h"
#include "runtime/picture_box.h"
#include "runtime/scroll_bar.h"

namespace scorrino {

using rt::passOver;

void incorniciaTavola(rt::PictureBox& PictureStampa, rt::PictureBox& PictContenitore, rt::ScrollBar& VScroll1,
                      rt::ScrollBar& HScroll1, int32_t coloreBordo) {
    // A new frame starts unscrolled: the bars' Change handling puts it back
    // at 0, 0 where a Value changes.
    VScroll1.setValue(VScroll1.min());
    HScroll1.setValue(HScroll1.min());
    PictureStampa.setWidth(PictContenitore.width() + 300);
    PictureStampa.setHeight(PictContenitore.height() + 300);
    PictureStampa.setBorderStyle(1);
    PictureStampa.setLeft(0);
    PictureStampa.setTop(0);
    PictContenitore.setLeft(100);
    PictContenitore.setTop(100);
    PictureStampa.setBackColor(coloreBordo);
}

void adattaAllaCornice(rt::Form& finestra, const rt::Control& PictureStampa, const rt::ScrollBar& VScroll1,
                       const rt::ScrollBar& HScroll1) {
    // A step that fails is passed over; a value whose step failed keeps
    // what it had, 0 unless an earlier step set it.
    int32_t larghezzaSchermo = 0, altezzaSchermo = 0, sinistraSchermo = 0, cimaSchermo = 0;
    int32_t larghezza = 0, altezza = 0;
    int32_t spessoreOrizzontale = 0, spessoreVerticale = 0;
    int32_t nuovaCima = 0, nuovaSinistra = 0;

    passOver([&] {
        FrmScreen schermo(finestra.platform());
        schermo.DimensioniSchermo(larghezzaSchermo, altezzaSchermo, sinistraSchermo, cimaSchermo);
    });
    // A maximised or minimised window is restored before its borders are
    // measured.
    passOver([&] { finestra.setWindowState(rt::kStateNormal); });
    // The borders take Width - ScaleWidth: a window of this size has an
    // inner area exactly as large as the frame.
    passOver([&] { larghezza = rt::toInt32(PictureStampa.width() + finestra.width() - finestra.scaleWidth()); });
    passOver([&] { altezza = rt::toInt32(PictureStampa.height() + finestra.height() - finestra.scaleHeight()); });
    auto limitaAlloSchermo = [&] {
        if (altezza > altezzaSchermo) altezza = altezzaSchermo;
        if (larghezza > larghezzaSchermo) larghezza = larghezzaSchermo;
    };
    limitaAlloSchermo();
    passOver([&] { finestra.setWidth(larghezza); });
    passOver([&] { finestra.setHeight(altezza); });
    // Showing runs Form_Resize, which shows a bar where the frame does not
    // fit.
    passOver([&] { finestra.show(); });
    if (rt::holds([&] { return HScroll1.visible(); }))
        passOver([&] { spessoreOrizzontale = rt::toInt32(HScroll1.height()); });
    if (rt::holds([&] { return VScroll1.visible(); }))
        passOver([&] { spessoreVerticale = rt::toInt32(VScroll1.width()); });
    // The width grows by the horizontal bar's thickness and the height by
    // the vertical bar's: with bars of one thickness this gives a vertical
    // bar room beside the frame and a horizontal bar room below it.
    larghezza += spessoreOrizzontale;
    altezza += spessoreVerticale;
    if (spessoreOrizzontale != 0 || spessoreVerticale != 0) {
        limitaAlloSchermo();
        passOver([&] { finestra.setWidth(larghezza); });
        passOver([&] { finestra.setHeight(altezza); });
    }
    // Centred on the usable area by the size the window really took.
    passOver([&] { nuovaCima = rt::toInt32((double(altezzaSchermo) - finestra.height()) / 2 + cimaSchermo); });
    passOver([&] { nuovaSinistra = rt::toInt32((double(larghezzaSchermo) - finestra.width()) / 2 + sinistraSchermo); });
    passOver([&] { finestra.setTop(nuovaCima); });
    passOver([&] { finestra.setLeft(nuovaSinistra); });
}

}  // namespace scorrino

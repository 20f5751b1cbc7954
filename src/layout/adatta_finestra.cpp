// Framing the board in the game window and, on request, fitting the window
// to the frame within the usable screen area.

#include "board/frm_scorrino.h"
#include "layout/frm_screen.h"
#include "runtime/convert.h"
#include "runtime/failure.h"

namespace scorrino {

using rt::passOver;

void FrmScorrino::AdattaFinestra() {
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
    PictureStampa.setBackColor(modulo_.ColoreBordo);
    // Without the switch the window keeps its placement; its bars follow the
    // new frame at the next resize.
    if (!(modulo_.Varie & VarieRidimensiona)) return;

    // From here on a step that fails is passed over; a value whose step
    // failed keeps what it had, 0 unless an earlier step set it.
    int32_t larghezzaSchermo = 0, altezzaSchermo = 0, sinistraSchermo = 0, cimaSchermo = 0;
    int32_t larghezza = 0, altezza = 0;
    int32_t spessoreOrizzontale = 0, spessoreVerticale = 0;
    int32_t nuovaCima = 0, nuovaSinistra = 0;

    passOver([&] {
        FrmScreen schermo(platform());
        schermo.DimensioniSchermo(larghezzaSchermo, altezzaSchermo, sinistraSchermo, cimaSchermo);
    });
    // A maximised or minimised window is restored before its borders are
    // measured.
    passOver([&] { setWindowState(rt::kStateNormal); });
    // The borders take Width - ScaleWidth: a window of this size has an
    // inner area exactly as large as the frame.
    passOver([&] { larghezza = rt::toInt32(PictureStampa.width() + width() - scaleWidth()); });
    passOver([&] { altezza = rt::toInt32(PictureStampa.height() + height() - scaleHeight()); });
    auto limitaAlloSchermo = [&] {
        if (altezza > altezzaSchermo) altezza = altezzaSchermo;
        if (larghezza > larghezzaSchermo) larghezza = larghezzaSchermo;
    };
    limitaAlloSchermo();
    passOver([&] { setWidth(larghezza); });
    passOver([&] { setHeight(altezza); });
    // Showing runs Form_Resize, which shows a bar where the frame does not
    // fit.
    passOver([&] { show(); });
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
        passOver([&] { setWidth(larghezza); });
        passOver([&] { setHeight(altezza); });
    }
    // Centred on the usable area by the size the window really took.
    passOver([&] { nuovaCima = rt::toInt32((double(altezzaSchermo) - height()) / 2 + cimaSchermo); });
    passOver([&] { nuovaSinistra = rt::toInt32((double(larghezzaSchermo) - width()) / 2 + sinistraSchermo); });
    passOver([&] { setTop(nuovaCima); });
    passOver([&] { setLeft(nuovaSinistra); });
}

}  // namespace scorrino

#include "layout/scorrimento.h"

#include "runtime/convert.h"
#include "runtime/failure.h"
#include "runtime/form.h"
#include "runtime/scroll_bar.h"

namespace scorrino {

using rt::holds;
using rt::passOver;

// How far the content lies beyond the client area, stretched by the factor
// 1.9. The game window holds the factor in single precision and works the
// whole expression in it; the dialog works in double precision. Both convert
// the result to 16 bits, which fails with overflow for a content far larger
// than the window.
int16_t corsaBarra(double contenuto, double interno, Precisione precisione) {
    if (precisione == Precisione::Singola) {
        const float fattore = 1.9f;
        const float c = float(contenuto);
        return rt::toInt16(double((c - (float(interno) * fattore - c)) / fattore));
    }
    return rt::toInt16((contenuto - (interno * 1.9 - contenuto)) / 1.9);
}

void disponiBarre(rt::Form& finestra, rt::Control& contenuto, rt::ScrollBar& VScroll1, rt::ScrollBar& HScroll1,
                  rt::Frame& FrameBuco, Precisione precisione) {
    // The room each bar takes from the other's length; 0 once it is hidden.
    int32_t riservataLarghezza = 0;
    int32_t riservataAltezza = 0;

    // Each step is guarded on its own: a step that fails is passed over and
    // the next one runs; a test that fails counts as holding.
    if (holds([&] { return finestra.windowState() == rt::kStateMinimised; })) return;
    if (!holds([&] { return finestra.scaleWidth() > 0 && finestra.scaleHeight() > 0; })) return;

    passOver([&] { riservataAltezza = rt::toInt32(HScroll1.height()); });
    passOver([&] { riservataLarghezza = rt::toInt32(VScroll1.width()); });

    // A hidden bar goes back to its start, and its Change brings the content
    // back to 0 on that axis.
    auto nascondiVerticale = [&] {
        passOver([&] { VScroll1.setVisible(false); });
        passOver([&] { VScroll1.setValue(VScroll1.min()); });
        riservataLarghezza = 0;
    };
    auto nascondiOrizzontale = [&] {
        passOver([&] { HScroll1.setVisible(false); });
        passOver([&] { HScroll1.setValue(HScroll1.min()); });
        riservataAltezza = 0;
    };

    if (holds([&] {
            return contenuto.height() <= finestra.scaleHeight() && contenuto.width() <= finestra.scaleWidth();
        })) {
        nascondiVerticale();
        nascondiOrizzontale();
    } else {
        // Each bar's test counts the other bar's thickness as that bar has
        // it, shown or not.
        if (holds([&] { return contenuto.height() + HScroll1.height() <= finestra.scaleHeight(); }))
            nascondiVerticale();
        else passOver([&] { VScroll1.setVisible(true); });
        if (holds([&] { return contenuto.width() + VScroll1.width() <= finestra.scaleWidth(); })) nascondiOrizzontale();
        else passOver([&] { HScroll1.setVisible(true); });
    }

    passOver([&] { FrameBuco.setVisible(riservataLarghezza != 0 && riservataAltezza != 0); });
    passOver([&] { FrameBuco.setWidth(VScroll1.width()); });
    passOver([&] { FrameBuco.setHeight(HScroll1.height() + 150); });

    // A Max that does not fit 16 bits leaves the previous one.
    passOver([&] { VScroll1.setMax(corsaBarra(contenuto.height(), finestra.scaleHeight(), precisione)); });
    passOver([&] { HScroll1.setMax(corsaBarra(contenuto.width(), finestra.scaleWidth(), precisione)); });

    // A hidden bar is placed too, so that showing it later needs no layout.
    // A length that would be negative (a window smaller than a bar) fails
    // and the bar keeps its previous length.
    passOver([&] { HScroll1.setTop(finestra.scaleHeight() - HScroll1.height()); });
    passOver([&] { HScroll1.setLeft(0); });
    passOver([&] { HScroll1.setWidth(finestra.scaleWidth() - riservataLarghezza); });
    passOver([&] { VScroll1.setTop(0); });
    passOver([&] { VScroll1.setHeight(finestra.scaleHeight() - riservataAltezza); });
    passOver([&] { VScroll1.setLeft(finestra.scaleWidth() - VScroll1.width()); });
    // The filler reaches 150 twips above the corner, under the lower end of
    // the vertical bar, which lies above it.
    passOver([&] { FrameBuco.setTop(HScroll1.top() - 150); });
    passOver([&] { FrameBuco.setLeft(VScroll1.left()); });
}

void collegaBarre(rt::ScrollBar& VScroll1, rt::ScrollBar& HScroll1, rt::Control& contenuto) {
    HScroll1.scroll = [&HScroll1, &contenuto] { contenuto.setLeft(-HScroll1.value()); };
    HScroll1.change = HScroll1.scroll;
    VScroll1.scroll = [&VScroll1, &contenuto] { contenuto.setTop(-VScroll1.value()); };
    VScroll1.change = VScroll1.scroll;
}

}  // namespace scorrino

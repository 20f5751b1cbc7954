#include "layout/scorrimento.h"

#include "board/frm_scorrino.h"
#include "runtime/scroll_bar.h"

namespace scorrino {

void DisponiBarre(rt::Form&, rt::Control&, rt::ScrollBar&, rt::ScrollBar&, rt::Frame&, Precisione) {
    // The layout of the bars is being built; until then they keep their
    // design places.
}

void CollegaBarre(rt::ScrollBar& VScroll1, rt::ScrollBar& HScroll1, rt::Control& contenuto) {
    HScroll1.scroll = [&HScroll1, &contenuto] { contenuto.setLeft(-HScroll1.value()); };
    HScroll1.change = HScroll1.scroll;
    VScroll1.scroll = [&VScroll1, &contenuto] { contenuto.setTop(-VScroll1.value()); };
    VScroll1.change = VScroll1.scroll;
}

void FrmScorrino::Form_Resize() {
    DisponiBarre(*this, PictureStampa, VScroll1, HScroll1, FrameBuco, Precisione::Singola);
}

}  // namespace scorrino

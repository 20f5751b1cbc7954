#include "options/classifica.h"

#include "board/modulo_comune.h"
#include "options/frm_griglia_mosse.h"
#include "runtime/platform.h"

namespace scorrino {

void Classifica::MostraClassifica(rt::Platform& platform, ModuloComune& modulo, const QString& applicazione) {
    const TabellaClassifica tabella = LeggiClassifica(platform.store(), applicazione);

    // A fresh dialog for every showing: its load sets the option controls
    // from the settings, before the grid is filled.
    FrmGrigliaMosse dialogo(platform, modulo);
    dialogo.load();

    // Filling Grid1 from the table, and sizing the dialog from the grid's
    // column widths, come here.

    platform.ui().showModal(dialogo);
    SogliaMosse(tabella);
}

}  // namespace scorrino

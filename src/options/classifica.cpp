#include "options/classifica.h"

#include "comune/modulo_comune.h"
#include "options/frm_griglia_mosse.h"
#include "runtime/platform.h"
#include "runtime/settings_store.h"

namespace scorrino {

void Classifica::MostraClassifica(rt::Platform& platform, ModuloComune& modulo, const QString& applicazione) {
    // What another copy of the game stored since this one last read the
    // store shows too, and counts for the thresholds.
    platform.store().refresh(applicazione);
    const TabellaClassifica tabella = leggiClassifica(platform.store(), applicazione);

    // A fresh dialog for every showing: its load sets the option controls
    // from the settings, before the grid is filled.
    FrmGrigliaMosse dialogo(platform, modulo);
    dialogo.load();

    // The dialog is as wide as the grid's columns report, plus its margins.
    dialogo.setWidth(riempiGriglia(dialogo.Grid1, tabella));

    platform.ui().showModal(dialogo);
    sogliaMosse(tabella);
}

}  // namespace scorrino

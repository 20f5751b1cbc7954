#include "options/impostazioni.h"

#include "options/lettura.h"
#include "runtime/convert.h"
#include "runtime/form.h"
#include "runtime/platform.h"
#include "runtime/settings_store.h"

namespace scorrino {

void leggiImpostazioni(rt::SettingsStore& store, const QString& app, const QString& sezione, rt::Form& finestra,
                       ModuloComune& modulo, QString& nomeGiocatore) {
    auto piazza = [&](const QString& chiave, double attuale, auto imposta) {
        const float valore = leggiValore(store, app, sezione, chiave, rt::textOf(float(attuale)), rt::floatFromText);
        // A value the window refuses (a negative size) leaves it as it was.
        rt::passOver([&] { imposta(valore); });
    };
    piazza(kChiaveLeft, finestra.left(), [&](float v) { finestra.setLeft(v); });
    piazza(kChiaveTop, finestra.top(), [&](float v) { finestra.setTop(v); });
    piazza(kChiaveWidth, finestra.width(), [&](float v) { finestra.setWidth(v); });
    piazza(kChiaveHeight, finestra.height(), [&](float v) { finestra.setHeight(v); });
    // A placement the player could not reach (its monitor is gone, or it
    // was stored by another desktop) is brought onto a screen.
    finestra.keepOnScreen();
    nomeGiocatore = store.read(app, sezione, kChiaveNome, QString());
    modulo.Modo = leggiValore(store, app, sezione, kChiaveModo, kDefaultModo, rt::int16FromText);
    modulo.Varie = leggiValore(store, app, sezione, kChiaveVarie, kDefaultVarie, rt::int16FromText);
    modulo.FileImmagine = store.read(app, sezione, kChiaveFile, QString());
    modulo.ColoreSfondo = leggiValore(store, app, sezione, kChiaveColoreSfondo, kDefaultColoreSfondo,
                                      rt::int32FromText);
    modulo.ColoreBordo = leggiValore(store, app, sezione, kChiaveColoreBordo, kDefaultColoreBordo, rt::int32FromText);
}

void salvaImpostazioni(rt::Platform& platform, const QString& app, const QString& sezione, const rt::Form& finestra,
                       ModuloComune& modulo, const QString& nomeGiocatore) {
    rt::SettingsStore& store = platform.store();
    bool elimina = false;
    if (modulo.Varie & VarieElimina) {
        modulo.Varie = int16_t(modulo.Varie - VarieElimina);
        elimina = true;
    }
    // A placement the window does not know is left as an earlier run stored
    // it, as in the minimised and maximised states: where the window system
    // places the windows itself (Wayland) the place, and where it also draws
    // a frame round the client area the outer size.
    if (finestra.windowState() == rt::kStateNormal) {
        if (finestra.placementKnown()) {
            store.save(app, sezione, kChiaveLeft, rt::textOf(float(finestra.left())));
            store.save(app, sezione, kChiaveTop, rt::textOf(float(finestra.top())));
        }
        if (finestra.outerSizeKnown()) {
            store.save(app, sezione, kChiaveWidth, rt::textOf(float(finestra.width())));
            store.save(app, sezione, kChiaveHeight, rt::textOf(float(finestra.height())));
        }
    }
    store.save(app, sezione, kChiaveNome, nomeGiocatore);
    store.save(app, sezione, kChiaveModo, rt::textOf(int32_t(modulo.Modo)));
    store.save(app, sezione, kChiaveVarie, rt::textOf(int32_t(modulo.Varie)));
    store.save(app, sezione, kChiaveFile, modulo.FileImmagine);
    store.save(app, sezione, kChiaveColoreSfondo, rt::textOf(modulo.ColoreSfondo));
    store.save(app, sezione, kChiaveColoreBordo, rt::textOf(modulo.ColoreBordo));
    if (!store.flush(app)) {
        // The options are lost for the next run; the player should know why.
        platform.ui().messageBox(QStringLiteral("Impossibile salvare le impostazioni: la cartella di "
                                                "configurazione non è scrivibile o il disco è pieno (%1).")
                                     .arg(store.filePath(app)),
                                 rt::msgbox::OkOnly, kTitoloApplicazione);
    }
    if (elimina && platform.ui().messageBox(QStringLiteral("Eliminare le impostazioni ?"), rt::msgbox::YesNo,
                                            kTitoloApplicazione) == rt::msgbox::Yes)
        store.remove(app);
}

}  // namespace scorrino

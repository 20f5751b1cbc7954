#pragma once
// Reading a stored text as a value: a text that does not convert reads as
// the key's default, so a hand-edited settings file never stops the program.

#include "runtime/failure.h"
#include "runtime/settings_store.h"

namespace scorrino {

template <class Convert>
auto leggiValore(const rt::SettingsStore& store, const QString& app, const QString& sezione, const QString& chiave,
                 const QString& predefinito, Convert converti) {
    const QString testo = store.read(app, sezione, chiave, predefinito);
    try {
        return converti(testo);
    } catch (const rt::Failure&) {
        return converti(predefinito);
    }
}

}  // namespace scorrino

#pragma once
// Settings section "Form" of the game window: its keys, read once at start
// and written back at every close of the game window.

#include "comune/modulo_comune.h"

#include <QString>

namespace rt {
class Form;
class Platform;
class SettingsStore;
}  // namespace rt

namespace scorrino {

inline const QString kChiaveLeft = QStringLiteral("Left");
inline const QString kChiaveTop = QStringLiteral("Top");
inline const QString kChiaveWidth = QStringLiteral("Width");
inline const QString kChiaveHeight = QStringLiteral("Height");
inline const QString kChiaveNome = QStringLiteral("Nome");
inline const QString kChiaveModo = QStringLiteral("Modo");
inline const QString kChiaveVarie = QStringLiteral("Varie");
inline const QString kChiaveFile = QStringLiteral("File");
inline const QString kChiaveColoreSfondo = QStringLiteral("Colore Sfondo");
inline const QString kChiaveColoreBordo = QStringLiteral("Colore Bordo");

inline const QString kDefaultModo = QStringLiteral("0");
inline const QString kDefaultVarie = QStringLiteral("1");
inline const QString kDefaultColoreSfondo = QStringLiteral("3972085");  // red 245, green 155, blue 60
inline const QString kDefaultColoreBordo = QStringLiteral("9541184");   // red 64, green 150, blue 145

// Reads the ten keys in their order, each placement value applied to the
// window at once. A value that does not convert to its variable's type reads
// as that key's default.
void leggiImpostazioni(rt::SettingsStore& store, const QString& applicazione, const QString& sezione,
                       rt::Form& finestra, ModuloComune& modulo, QString& nomeGiocatore);

// The close request of the game window: saves the placement (only in the
// normal window state) and the options; with switch VarieElimina, which is
// taken out of Varie first, asks whether to delete everything stored.
void salvaImpostazioni(rt::Platform& platform, const QString& applicazione, const QString& sezione,
                       const rt::Form& finestra, ModuloComune& modulo, const QString& nomeGiocatore);

}  // namespace scorrino

// Any text through the locale conversions, and any bytes as the settings
// file under the ranking's read, save and read again.
//
// The first byte picks the user's locale; the rest is the input. As text
// it goes to every conversion, which may only fail with the runtime's
// Failure; what converts must come back through its own text form. As the
// raw content of the settings file it goes to the ranking: what the table
// writes back must read back as the store can hold it, and once written in
// the store's own forms it must read back exactly.

#include "options/classifica.h"
#include "runtime/convert.h"
#include "runtime/failure.h"
#include "runtime/settings_store.h"
#include "support/slot_classifica.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace {

using scorrino::Classifica;

const QString kApp = QStringLiteral("Nordavo\\Scorrino");

// A broken property: says what it saw and stops the run, which libFuzzer
// reports with the input that did it.
[[noreturn]] void guasto(const char* cosa, const QString& dettaglio) {
    std::fprintf(stderr, "FAULT: %s: %s\n", cosa, dettaglio.toUtf8().constData());
    std::abort();
}

// The conversion's value, or nothing when it failed as the platform fails.
template <class Convert>
auto converti(Convert c, const QString& testo) -> std::optional<decltype(c(testo))> {
    try {
        return c(testo);
    } catch (const rt::Failure&) {
        return std::nullopt;
    }
}

void conversioni(const QString& testo) {
    converti(rt::doubleFromText, testo);

    if (const auto f = converti(rt::floatFromText, testo)) {
        // The text of a single has at most seven significant digits, which
        // not every single survives (16777217 comes back as 16777220): the
        // text is a fixed point, and the number it gives is as near as seven
        // digits allow.
        const QString t = rt::textOf(*f);
        const auto g = converti(rt::floatFromText, t);
        if (!g) guasto("the text of a single does not read back", testo + QStringLiteral(" -> ") + t);
        if (rt::textOf(*g) != t) guasto("the text of a single is no fixed point", testo + QStringLiteral(" -> ") + t);
        if (std::fabs(double(*g) - double(*f)) > std::fabs(double(*f)) * 1e-6)
            guasto("the text of a single gives another number", testo + QStringLiteral(" -> ") + t);
        rt::formatOneDecimal(*f);
    }
    if (const auto n = converti(rt::int16FromText, testo)) {
        if (converti(rt::int16FromText, rt::textOf(int32_t(*n))) != n)
            guasto("a 16-bit integer does not read back", testo);
    }
    if (const auto n = converti(rt::int32FromText, testo)) {
        if (converti(rt::int32FromText, rt::textOf(*n)) != n) guasto("a 32-bit integer does not read back", testo);
    }
    if (const auto d = converti(rt::dateTimeFromText, testo)) {
        const QString t = rt::textOf(*d);
        const auto e = converti(rt::dateTimeFromText, t);
        if (!e || *e != *d) guasto("a date-time does not read back", testo + QStringLiteral(" -> ") + t);
        rt::formatShortDate(*d);
        rt::formatShortTime(*d);
    }
}

using testing_support::Slot;
using testing_support::Slots;

// Each reading gets a folder of its own: QSettings keeps what it read of a
// file by the file's name, and must not hand one reading another's file.
struct Cartella {
    QTemporaryDir dir;
    QString ini() const { return dir.filePath(QStringLiteral("Nordavo/Scorrino.ini")); }
    void scrivi(const QByteArray& contenuto) const {
        QDir().mkpath(dir.filePath(QStringLiteral("Nordavo")));
        QFile f(ini());
        if (!f.open(QIODevice::WriteOnly) || f.write(contenuto) != contenuto.size()) guasto("cannot write", ini());
    }
    QByteArray contenuto() const {
        QFile f(ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

Slots leggi(const Cartella& c, Classifica& classifica) {
    rt::SettingsStore store(c.dir.path());
    classifica.leggiClassifica(store, kApp);
    return testing_support::slotDi(classifica);
}

void salva(const Cartella& c, Classifica& classifica) {
    rt::SettingsStore store(c.dir.path());
    if (!classifica.SalvaClassifica(store, kApp)) guasto("the ranking could not be written", c.ini());
}

QString descrivi(size_t n, const Slot& a, const Slot& b) {
    return QStringLiteral("slot %1: \"%2\" %3 %4 %5 s, then \"%6\" %7 %8 %9 s")
        .arg(n)
        .arg(a.nome.left(40))
        .arg(a.mosse)
        .arg(a.data.toString(Qt::ISODate))
        .arg(double(a.tempo), 0, 'g', 9)
        .arg(b.nome.left(40))
        .arg(b.mosse)
        .arg(b.data.toString(Qt::ISODate))
        .arg(double(b.tempo), 0, 'g', 9);
}

// The store keeps a time as whole seconds and tenths, each as a number of
// at most seven significant digits; a time that comes to no tenths at all
// is one it cannot tell from none.
bool tempoConservato(float prima, float dopo) {
    const float senza = float(scorrino::LimiteMassimo);
    if (prima == senza || dopo == senza) return prima == dopo || std::fabs(double(prima)) < 0.05;
    return std::fabs(double(prima) - double(dopo)) <= 0.05 + 1e-5 + std::fabs(double(prima)) * 1e-6;
}

// Every slot of one reading equal to the other's, the times as stessoTempo
// tells.
template <class StessoTempo>
void confronta(const Slots& prima, const Slots& dopo, StessoTempo stessoTempo, const char* guastoSe) {
    for (size_t n = 1; n <= 10; ++n) {
        const Slot& a = prima[n];
        const Slot& b = dopo[n];
        if (a.nome != b.nome || a.mosse != b.mosse || a.data != b.data || !stessoTempo(a.tempo, b.tempo))
            guasto(guastoSe, descrivi(n, a, b));
    }
}

void classificaRiletta(const QByteArray& contenuto) {
    Cartella prima;
    prima.scrivi(contenuto);
    Classifica c1;
    const Slots letti = leggi(prima, c1);
    salva(prima, c1);

    Cartella seconda;
    seconda.scrivi(prima.contenuto());
    Classifica c2;
    const Slots riletti = leggi(seconda, c2);
    confronta(letti, riletti, tempoConservato, "the ranking reads back otherwise");

    // Written in the store's own forms, the table is a fixed point.
    salva(seconda, c2);
    Cartella terza;
    terza.scrivi(seconda.contenuto());
    Classifica c3;
    const Slots ancora = leggi(terza, c3);
    confronta(riletti, ancora, std::equal_to<float>(), "the ranking written in its own forms reads back otherwise");
}

const std::array<QLocale, 4> kLocali = {QLocale(QLocale::Italian, QLocale::Italy),
                                        QLocale(QLocale::English, QLocale::UnitedStates),
                                        QLocale(QLocale::German, QLocale::Germany),
                                        QLocale(QLocale::French, QLocale::France)};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    QLocale::setDefault(kLocali[data[0] % kLocali.size()]);
    const QByteArray resto(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    conversioni(QString::fromUtf8(resto));
    classificaRiletta(resto);
    return 0;
}

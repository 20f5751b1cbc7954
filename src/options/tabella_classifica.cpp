// The ranking table: reading the ten slots, sorting them, the thresholds a
// finished game must beat, and entering a result.

#include "comune/modulo_comune.h"
#include "options/classifica.h"
#include "options/lettura.h"
#include "runtime/convert.h"
#include "runtime/grid.h"
#include "runtime/settings_store.h"

#include <cmath>

namespace scorrino {

namespace {

const QString kNome = QStringLiteral("Nome");
const QString kMosse = QStringLiteral("Mosse");
const QString kData = QStringLiteral("Data");
const QString kSecondi = QStringLiteral("Secondi");
const QString kDecimi = QStringLiteral("Decimi");
const QString kSenzaTempo = QStringLiteral("z");

constexpr int kNomeCol = 0, kMosseCol = 1, kDataCol = 2, kTempoCol = 3;

// Numbers by value, date-times in time order; in the time column every
// number is smaller than "z" and two "z" are equal.
int confronta(const Cella& a, const Cella& b) {
    auto ordine = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (const auto* fa = std::get_if<float>(&a)) {
        if (const auto* fb = std::get_if<float>(&b)) return ordine(*fa, *fb);
        return -1;
    }
    if (std::holds_alternative<float>(b)) return 1;
    if (const auto* ia = std::get_if<int32_t>(&a)) return ordine(*ia, std::get<int32_t>(b));
    if (const auto* da = std::get_if<QDateTime>(&a)) return ordine(*da, std::get<QDateTime>(b));
    if (const auto* sa = std::get_if<QString>(&a)) return ordine(*sa, std::get<QString>(b));
    return 0;
}

void scambiaRighe(TabellaClassifica& t, int n, int b) {
    for (int c = 0; c < 4; ++c) Scambia(t.righe[size_t(n)][size_t(c)], t.righe[size_t(b)][size_t(c)]);
}

template <class Condizione>
void passata(TabellaClassifica& t, Condizione condizione) {
    for (int b = 1; b <= 9; ++b)
        for (int n = b + 1; n <= 10; ++n)
            if (condizione(t.righe[size_t(n)], t.righe[size_t(b)])) scambiaRighe(t, n, b);
}

bool senzaNome(const std::array<Cella, 4>& riga) {
    const auto* nome = std::get_if<QString>(&riga[kNomeCol]);
    return !nome || nome->isEmpty();
}

// The stored date of a slot; one that reads in no form gives the date-time
// zero, as the key's default does, and its text, so that it can be written
// back as it stands: it may well read again under the locale that wrote it.
QDateTime leggiData(const rt::SettingsStore& store, const QString& app, const QString& sezione, QString& illeggibile) {
    const QString testo = store.read(app, sezione, kData, QStringLiteral("0"));
    illeggibile.clear();
    try {
        return rt::dateTimeFromText(testo);
    } catch (const rt::Failure&) {
        illeggibile = testo;
        return rt::dateTimeZero();
    }
}

}  // namespace

QString sezioneGiocatore(int n) { return QStringLiteral("Giocatori\\") + QString::number(n); }

TabellaClassifica Classifica::leggiClassifica(const rt::SettingsStore& store, const QString& app) {
    TabellaClassifica t;
    ClassificaPiena = true;
    TempoPeggiore = 0;
    for (int n = 1; n <= 10; ++n) {
        const QString sezione = sezioneGiocatore(n);
        NomiClassifica[size_t(n)] = store.read(app, sezione, kNome, QString());
        MosseClassifica[size_t(n)] = leggiValore(store, app, sezione, kMosse, QStringLiteral("0"), rt::int32FromText);
        DateClassifica[size_t(n)] = leggiData(store, app, sezione, dateIlleggibili[size_t(n)]);
        float decimi = leggiValore(store, app, sezione, kDecimi, QStringLiteral("0"), rt::floatFromText);
        const float secondi = leggiValore(store, app, sezione, kSecondi, QStringLiteral("0"), rt::floatFromText);
        if (decimi > 10 || decimi < 0) decimi = 0;
        decimi = float(rt::toByte(decimi));
        float& tempo = TempiClassifica[size_t(n)];
        tempo = secondi + decimi / 10.0f;
        auto& riga = t.righe[size_t(n)];
        riga[kNomeCol] = NomiClassifica[size_t(n)];
        riga[kMosseCol] = MosseClassifica[size_t(n)];
        riga[kDataCol] = DateClassifica[size_t(n)];
        if (tempo != 0) {
            riga[kTempoCol] = tempo;
        } else {
            tempo = float(LimiteMassimo);
            riga[kTempoCol] = kSenzaTempo;
        }
        if (NomiClassifica[size_t(n)].isEmpty()) ClassificaPiena = false;
        if (tempo > TempoPeggiore) TempoPeggiore = tempo;
    }

    // Shortest time first, rows without a time last; equal times by fewer
    // moves; equal time and moves by the earlier date.
    passata(t, [](const auto& n, const auto& b) { return confronta(n[kTempoCol], b[kTempoCol]) < 0; });
    passata(t, [](const auto& n, const auto& b) {
        return confronta(n[kTempoCol], b[kTempoCol]) == 0 && confronta(n[kMosseCol], b[kMosseCol]) < 0;
    });
    passata(t, [](const auto& n, const auto& b) {
        return confronta(n[kTempoCol], b[kTempoCol]) == 0 && confronta(n[kMosseCol], b[kMosseCol]) == 0 &&
               confronta(n[kDataCol], b[kDataCol]) < 0;
    });

    // The free slots leave the table; the rows behind them move up.
    t.k = 10;
    for (bool tolta = true; tolta;) {
        tolta = false;
        for (int r = 1; r <= t.k; ++r) {
            if (!senzaNome(t.righe[size_t(r)])) continue;
            for (int s = r; s < t.k; ++s) t.righe[size_t(s)] = t.righe[size_t(s + 1)];
            t.righe[size_t(t.k)] = {};
            --t.k;
            tolta = true;
            break;
        }
    }

    t.righe[0] = {QStringLiteral("   Nome"), QStringLiteral(" Mosse"), QStringLiteral("    Data"),
                  QStringLiteral("  Tempo")};
    return t;
}

int32_t Classifica::riempiGriglia(rt::Grid& Grid1, const TabellaClassifica& t) {
    // The first setting of a width is the showing's first touch of the grid.
    const std::array<std::pair<int, double>, 6> larghezze = {
        {{0, 1150}, {2, 1000}, {1, 2200}, {3, 800}, {4, 1400}, {5, 1000}}};
    for (const auto& [col, twips] : larghezze) Grid1.setColWidth(col, twips);

    auto scrivi = [&Grid1](int col, const QString& testo) {
        Grid1.setCol(col);
        Grid1.setText(testo);
    };
    int p = 1;
    for (int r = 0; r <= t.k; ++r) {
        Grid1.setRow(r);
        const auto& riga = t.righe[size_t(r)];
        if (r == 0) {
            scrivi(0, QStringLiteral("Posizione"));
            scrivi(1, std::get<QString>(riga[kNomeCol]));
            scrivi(2, std::get<QString>(riga[kTempoCol]));
            scrivi(3, std::get<QString>(riga[kMosseCol]));
            scrivi(4, std::get<QString>(riga[kDataCol]));
            scrivi(5, QStringLiteral("  Ora"));
            continue;
        }
        // Ties in time and moves share a place; the next row takes its own number.
        if (r >= 2) {
            const auto& sopra = t.righe[size_t(r - 1)];
            const bool pari = confronta(riga[kMosseCol], sopra[kMosseCol]) == 0 &&
                              confronta(riga[kTempoCol], sopra[kTempoCol]) == 0;
            if (!pari) p = r;
        }
        const QDateTime quando = std::get<QDateTime>(riga[kDataCol]);
        const auto* tempo = std::get_if<float>(&riga[kTempoCol]);
        scrivi(0, QString::number(p) + QChar(0x00B0));
        scrivi(1, std::get<QString>(riga[kNomeCol]));
        scrivi(2, tempo ? rt::formatOneDecimal(*tempo) : QString());
        scrivi(3, rt::textOf(std::get<int32_t>(riga[kMosseCol])));
        scrivi(4, rt::formatShortDate(quando));
        scrivi(5, rt::formatShortTime(quando));
    }

    int32_t larghezza = 0;
    for (int col = 0; col < 6; ++col) larghezza += rt::toInt32(Grid1.colWidth(col));
    for (int col : {0, 2, 3, 4, 5}) Grid1.setColAlignment(col, rt::Grid::AlignRight);
    Grid1.setHeight(3200);
    return larghezza + 580;
}

void Classifica::sogliaMosse(const TabellaClassifica& tabella) {
    MossePeggiori = LimiteMassimo;
    if (ClassificaPiena && tabella.k >= 1)
        MossePeggiori = std::get<int32_t>(tabella.righe[size_t(tabella.k)][kMosseCol]);
}

bool Classifica::entra(float secondi, int32_t mosse) const {
    return secondi < TempoPeggiore || (secondi == TempoPeggiore && mosse < MossePeggiori);
}

bool Classifica::InserisciRisultato(rt::SettingsStore& store, const QString& app, const QString& nome, int32_t mosse,
                                    const QDateTime& quando, float secondi) {
    // Another copy of the game on the same store may have entered results
    // since this one read the table: the result is placed against the table
    // as the store holds it now, and written before any other copy can
    // change it, so that neither copy writes over the other's results.
    return store.update(app, [&] {
        sogliaMosse(leggiClassifica(store, app));
        if (entra(secondi, mosse)) colloca(nome, mosse, quando, secondi);
        return SalvaClassifica(store, app);
    });
}

void Classifica::colloca(const QString& nome, int32_t mosse, const QDateTime& quando, float secondi) {
    int slot = 0;
    if (!ClassificaPiena) {
        for (int n = 1; n <= 10 && slot == 0; ++n)
            if (NomiClassifica[size_t(n)].isEmpty()) slot = n;
    } else {
        // The result takes the place of the one that stands last in the
        // sorted table: the longest time and, among equal longest times, the
        // most moves (the lowest slot when the moves are equal too). Any
        // other slot of that time may hold a better result than the new one,
        // which would then be lost while a worse one stayed.
        float migliore = 0;
        for (int n = 1; n <= 10; ++n) {
            const float tempo = TempiClassifica[size_t(n)];
            const bool piuMosse = slot != 0 && tempo == migliore &&
                                  MosseClassifica[size_t(n)] > MosseClassifica[size_t(slot)];
            if (tempo > migliore || piuMosse) {
                slot = n;
                migliore = tempo;
            }
        }
    }
    if (slot != 0) {
        NomiClassifica[size_t(slot)] = nome;
        MosseClassifica[size_t(slot)] = mosse;
        // The store keeps whole seconds: the table holds what it will read back.
        DateClassifica[size_t(slot)] = quando.addMSecs(-quando.time().msec());
        dateIlleggibili[size_t(slot)].clear();
        TempiClassifica[size_t(slot)] = secondi;
    }
}

bool Classifica::SalvaClassifica(rt::SettingsStore& store, const QString& app) {
    for (int n = 1; n <= 10; ++n) {
        if (NomiClassifica[size_t(n)].isEmpty()) continue;
        const QString sezione = sezioneGiocatore(n);
        float tempo = TempiClassifica[size_t(n)];
        // A slot read without a time is written back without one.
        if (tempo == float(LimiteMassimo)) tempo = 0;
        const float intero = std::floor(tempo);
        const float decimi = (tempo - intero) * 10.0f;
        store.save(app, sezione, kNome, NomiClassifica[size_t(n)]);
        store.save(app, sezione, kMosse, rt::textOf(MosseClassifica[size_t(n)]));
        const QString& illeggibile = dateIlleggibili[size_t(n)];
        store.save(app, sezione, kData, illeggibile.isEmpty() ? rt::textOf(DateClassifica[size_t(n)]) : illeggibile);
        store.save(app, sezione, kSecondi, rt::textOf(intero));
        store.save(app, sezione, kDecimi, rt::textOf(rt::toInt32(decimi)));
    }
    return store.flush(app);
}

}  // namespace scorrino

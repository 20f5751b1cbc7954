// Start-up of the game window: the first title, the settings of section
// "Form" as read from an empty or a filled store, values that are no values,
// and the first game ready to play.

#include "board/partita.h"
#include "options/impostazioni.h"

#include <QLocale>

#include <string>
#include <vector>

using namespace board_test;
using namespace scorrino;

namespace {

const QString kForm = QStringLiteral("Form");

// Sets the default locale for one scope and puts the suite's back.
struct Locale {
    explicit Locale(const QLocale& l) { QLocale::setDefault(l); }
    // The locale put back is fixed, not the one found on entry, so a Locale nested in another
    // would not restore the outer one.
    ~Locale() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
};

TEST_F(Partita, EmptyStoreReadsTheDesignPlacement) {
    // Read on a window that is not shown yet: the fitting that switch 1
    // asks for comes later and would move it.
    FrmScorrino f(ps.platform, ps.modulo);
    ps.modulo.Modo = 7;
    QString nome = QStringLiteral("prima");
    leggiImpostazioni(ps.store, ps.app, kForm, f, ps.modulo, nome);
    EXPECT_EQ(f.left(), 405);
    EXPECT_EQ(f.top(), 750);
    EXPECT_EQ(f.width(), 6300);
    EXPECT_EQ(f.height(), 6375);
    EXPECT_EQ(nome, QString());
    EXPECT_EQ(ps.modulo.Modo, 0);
    EXPECT_EQ(ps.modulo.Varie, 1);
    EXPECT_EQ(ps.modulo.FileImmagine, QString());
    EXPECT_EQ(ps.modulo.ColoreSfondo, 3972085);
    EXPECT_EQ(ps.modulo.ColoreBordo, 9541184);
    EXPECT_EQ(ps.modulo.ColoreSfondo, 245 | (155 << 8) | (60 << 16));
    EXPECT_EQ(ps.modulo.ColoreBordo, 64 | (150 << 8) | (145 << 16));
}

TEST_F(Partita, EmptyStoreStartsAReadyGameWithTheDefaults) {
    FrmScorrino& f = avvia();
    EXPECT_EQ(f.tavola.TitoloBase, QStringLiteral("Scorrino ") + SuffissoTitolo());
    EXPECT_EQ(f.tavola.TitoloBase, QStringLiteral("Scorrino di " SCORRINO_COMPANY " " SCORRINO_VERSION_TEXT));
    EXPECT_EQ(f.Applicazione, QStringLiteral("Nordavo\\Scorrino"));
    EXPECT_EQ(f.Applicazione, QStringLiteral(SCORRINO_COMPANY "\\" SCORRINO_PRODUCT));
    EXPECT_EQ(f.Sezione, kForm);
    EXPECT_EQ(f.NomeGiocatore, QString());
    EXPECT_EQ(ps.modulo.Modo, ModoNumeri);
    EXPECT_EQ(ps.modulo.Varie, VarieRidimensiona);
    EXPECT_EQ(ps.modulo.ColoreSfondo, 3972085);
    EXPECT_EQ(ps.modulo.ColoreBordo, 9541184);
    EXPECT_TRUE(ps.modulo.Continua);
    EXPECT_EQ(f.windowState(), rt::kStateNormal);
    EXPECT_EQ(f.tavola.Colonne, 4);
    EXPECT_EQ(f.tavola.Righe, 4);

    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.caption(), kPronta);
    EXPECT_TRUE(f.tavola.PartitaPronta);
    EXPECT_EQ(f.tavola.ContaMosse, 0);
    EXPECT_EQ(f.tavola.SecondiGioco, 0);
    EXPECT_EQ(f.tavola.DecimiGioco, 0);
    EXPECT_EQ(f.Timer1.interval(), 0) << "the clock runs before the first move";
    EXPECT_EQ(f.PictCasella.count(), 17);
    EXPECT_TRUE(tavolaInOrdine(f));
    EXPECT_FALSE(f.tavola.risolta()) << "800 random moves left the board solved";
    EXPECT_EQ(f.widget()->focusWidget(), f.PictCasella(1).widget()) << "tile 1 should have the focus";
    EXPECT_EQ(f.PictContenitore.backColor(), 3972085);
    EXPECT_EQ(f.PictureStampa.backColor(), 9541184);
    // Reading changes nothing in the store.
    EXPECT_FALSE(ps.hasKey(kForm, QStringLiteral("Modo")));
}

TEST_F(Partita, StoredSettingsAreApplied) {
    // Every value stored here differs from the default that an empty store gives, so a key that
    // was skipped or misspelt in the reading shows up as a failed check. The four placement values
    // are multiples of 15 and come back without rounding.
    ps.stored(kForm, QStringLiteral("Left"), QStringLiteral("1500"));
    ps.stored(kForm, QStringLiteral("Top"), QStringLiteral("900"));
    ps.stored(kForm, QStringLiteral("Width"), QStringLiteral("7500"));
    ps.stored(kForm, QStringLiteral("Height"), QStringLiteral("6000"));
    // The comma and the accented letter must come back unchanged, with the name still one text.
    ps.stored(kForm, QStringLiteral("Nome"), QStringLiteral("Nicolò, il primo"));
    ps.stored(kForm, QStringLiteral("Modo"), QStringLiteral("1"));
    ps.stored(kForm, QStringLiteral("Varie"), QStringLiteral("12"));  // no fitting: the placement stays
    ps.stored(kForm, QStringLiteral("File"), QStringLiteral("/home/anna/le foto/mare.jpg"));
    // 255 fills only the lowest byte and 16711680, which is 255 * 65536, only the third. Swapping
    // the two keys, or reversing the byte order of a colour, would therefore be noticed.
    ps.stored(kForm, QStringLiteral("Colore Sfondo"), QStringLiteral("255"));
    ps.stored(kForm, QStringLiteral("Colore Bordo"), QStringLiteral("16711680"));
    FrmScorrino& f = avvia();
    EXPECT_EQ(f.left(), 1500);
    EXPECT_EQ(f.top(), 900);
    EXPECT_EQ(f.width(), 7500);
    EXPECT_EQ(f.height(), 6000);
    EXPECT_EQ(f.NomeGiocatore, QStringLiteral("Nicolò, il primo"));
    EXPECT_EQ(ps.modulo.Modo, ModoNumeriPiccoli);
    EXPECT_EQ(ps.modulo.Varie, 12);
    EXPECT_EQ(ps.modulo.FileImmagine, QStringLiteral("/home/anna/le foto/mare.jpg"));
    EXPECT_EQ(ps.modulo.ColoreSfondo, 255);
    EXPECT_EQ(ps.modulo.ColoreBordo, 16711680);
    EXPECT_EQ(f.PictContenitore.backColor(), 255);
    EXPECT_EQ(f.PictureStampa.backColor(), 16711680);
    EXPECT_EQ(f.tavola.LarghezzaCasella, 1200) << "the stored mode 1 was not built";
    EXPECT_EQ(f.caption(), kPronta);
}

// A placement the player could not reach is brought the least way onto the
// screen (1280 by 984 pixels here): the whole title bar and a third of the
// window on it. Its size stays.
TEST_F(Partita, StoredPlacementOffTheScreenIsBroughtOntoIt) {
    ps.stored(kForm, QStringLiteral("Left"), QStringLiteral("-3000"));
    ps.stored(kForm, QStringLiteral("Top"), QStringLiteral("30000"));
    ps.stored(kForm, QStringLiteral("Varie"), QStringLiteral("0"));
    FrmScorrino& f = avvia();
    EXPECT_EQ(f.left(), 0);
    EXPECT_EQ(f.top(), (984 - 142) * 15) << "a third of the window's 425 pixels, rounded up, on the screen";
    EXPECT_EQ(f.width(), 6300);
    EXPECT_EQ(f.height(), 6375);
}

// One whose title bar stands on the screen, if only just, is the player's.
TEST_F(Partita, StoredPlacementPartlyOffTheScreenIsAppliedUnchanged) {
    ps.stored(kForm, QStringLiteral("Left"), QStringLiteral("-3000"));
    ps.stored(kForm, QStringLiteral("Top"), QStringLiteral("14700"));  // 980 pixels: 4 of the title bar show
    ps.stored(kForm, QStringLiteral("Varie"), QStringLiteral("0"));
    FrmScorrino& f = avvia();
    EXPECT_EQ(f.left(), -3000);
    EXPECT_EQ(f.top(), 14700);
}

// The tiles in reading order, as the shuffle left them.
std::vector<int16_t> numeri(const Tavola& t) {
    std::vector<int16_t> v;
    for (int r = 1; r <= t.Righe; ++r)
        for (int c = 1; c <= t.Colonne; ++c) v.push_back(t.NumeroCasella(c, r));
    return v;
}

std::string disegnoDi(const std::vector<int16_t>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i % 4 ? " " : " |") + std::to_string(v[i]);
    return s;
}

// The first board of a run started at `quando`; with `seconda`, also the
// board of the game that follows, at the same moment still.
std::vector<int16_t> primaTavola(const QDateTime& quando, std::vector<int16_t>* seconda = nullptr) {
    ProgramState ps;
    ps.platform.setNow(quando);
    attendiDialogo(ps.ui);
    FrmScorrino f(ps.platform, ps.modulo);
    f.load();
    EXPECT_EQ(f.caption(), kPronta);
    const std::vector<int16_t> prima = numeri(f.tavola);
    if (seconda) {
        f.CostruisciCaselle();
        f.IniziaPartita();
        EXPECT_EQ(f.caption(), kPronta);
        *seconda = numeri(f.tavola);
    }
    return prima;
}

// The shuffle draws from a generator seeded once at start from the time of
// day: a start at another moment shuffles another board, one at the same
// time of day (on any day) the same board, and the next game goes on from
// where the generator stands.
TEST(AvvioSeme, TheTimeOfDayAtStartDecidesTheShuffle) {
    const QDate giorno(2024, 5, 6);
    const QDateTime mattina(giorno, QTime(10, 20, 30));
    std::vector<int16_t> seconda;
    const std::vector<int16_t> prima = primaTavola(mattina, &seconda);
    EXPECT_EQ(primaTavola(mattina), prima) << "the same moment shuffled another board";
    EXPECT_EQ(primaTavola(QDateTime(giorno.addDays(300), mattina.time())), prima)
        << "the same time of day on another day shuffled another board";
    EXPECT_NE(seconda, prima) << "the next game repeated the first board:" << disegnoDi(prima);
    const QTime altre[] = {QTime(10, 20, 31), QTime(10, 20, 30, 500), QTime(10, 21, 30), QTime(0, 0),
                           QTime(23, 59, 59)};
    for (const QTime& ora : altre) {
        SCOPED_TRACE(::testing::Message()
                     << "started at " << ora.toString(QStringLiteral("HH:mm:ss.zzz")).toStdString());
        EXPECT_NE(primaTavola(QDateTime(giorno, ora)), prima)
            << "another moment shuffled the same board:" << disegnoDi(prima);
    }
}

// A fractional placement is read in the user's locale; the window then
// stands on the nearest pixel (100.5 pixels go to the even 100).
TEST(AvvioLocale, PlacementIsReadInTheUsersLocale) {
    struct Caso {
        QLocale locale;
        const char* testo;
        double left;
    };
    // In the first three rows 1507.5 twips are 100.5 pixels, which round to the even 100 and give
    // 1500 twips. The last row has the same digits with the wrong separator and must fall back to
    // 405, so a reader that accepted either separator would fail.
    const Caso casi[] = {
        {QLocale(QLocale::Italian, QLocale::Italy), "1507,5", 1500},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1507.5", 1500},
        {QLocale(QLocale::German, QLocale::Germany), "1507,5", 1500},
        // Not a number in Italian (the point groups thousands): the design value.
        {QLocale(QLocale::Italian, QLocale::Italy), "1507.5", 405},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(::testing::Message() << k.locale.name().toStdString() << " \"" << k.testo << "\"");
        // The locale has to be in place before load reads the store. Being declared first it is
        // also destroyed last, after the window and the program state of this round.
        Locale locale(k.locale);
        ProgramState ps;
        ps.stored(kForm, QStringLiteral("Left"), QString::fromUtf8(k.testo));
        ps.stored(kForm, QStringLiteral("Varie"), QStringLiteral("0"));
        attendiDialogo(ps.ui);
        // Declared after ps and so destroyed before it, while the platform and the module it was
        // built from still exist.
        FrmScorrino f(ps.platform, ps.modulo);
        f.load();
        EXPECT_EQ(f.left(), k.left);
        EXPECT_EQ(f.caption(), kPronta);
    }
}

TEST(AvvioModo, ModeOutsideZeroToTwoBecomesZero) {
    struct Caso {
        const char* testo;
        int16_t modo;
        // The expected LarghezzaCasella, 1500 for mode 0 and 1200 for mode 1. It shows that the
        // board was built with the corrected mode, which a check of Modo alone would not.
        int32_t lato;
    };
    // The first three texts are whole numbers that fit 16 bits, so the conversion succeeds and
    // only the range check can turn them into 0. The rows for 1 and 0 make sure that valid modes
    // are kept.
    const Caso casi[] = {{"3", 0, 1500}, {"-1", 0, 1500}, {"32767", 0, 1500}, {"1", 1, 1200}, {"0", 0, 1500}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(::testing::Message() << "Modo \"" << k.testo << "\"");
        // Each round gets a fresh program state, so no value stored for one row can influence the
        // next.
        ProgramState ps;
        ps.stored(kForm, QStringLiteral("Modo"), QString::fromLatin1(k.testo));
        attendiDialogo(ps.ui);
        FrmScorrino f(ps.platform, ps.modulo);
        f.load();
        EXPECT_EQ(ps.modulo.Modo, k.modo);
        EXPECT_EQ(f.tavola.LarghezzaCasella, k.lato);
        EXPECT_EQ(f.caption(), kPronta);
    }
}

// A hand-edited store: a value that is no value of its type reads as that
// key's default, and the game starts all the same.
TEST(AvvioValori, ValuesThatDoNotConvertReadAsTheDefault) {
    struct Caso {
        const char* chiave;
        const char* testo;
        std::function<void(const FrmScorrino&, const scorrino::ModuloComune&)> verifica;
    };
    const Caso casi[] = {
        {"Modo", "due", [](auto&, auto& m) { EXPECT_EQ(m.Modo, 0); }},
        {"Modo", "", [](auto&, auto& m) { EXPECT_EQ(m.Modo, 0); }},
        {"Varie", "70000", [](auto&, auto& m) { EXPECT_EQ(m.Varie, 1); }},
        {"Varie", "-40000", [](auto&, auto& m) { EXPECT_EQ(m.Varie, 1); }},
        {"Varie", "otto", [](auto&, auto& m) { EXPECT_EQ(m.Varie, 1); }},
        {"Left", "abc", [](auto& f, auto&) { EXPECT_EQ(f.left(), 405); }},
        {"Top", "", [](auto& f, auto&) { EXPECT_EQ(f.top(), 750); }},
        {"Width", "-300", [](auto& f, auto&) { EXPECT_EQ(f.width(), 6300); }},
        {"Height", "1e40", [](auto& f, auto&) { EXPECT_EQ(f.height(), 6375); }},
        {"Colore Bordo", "", [](auto&, auto& m) { EXPECT_EQ(m.ColoreBordo, 9541184); }},
        {"Colore Sfondo", "rosso", [](auto&, auto& m) { EXPECT_EQ(m.ColoreSfondo, 3972085); }},
        {"Colore Sfondo", "99999999999", [](auto&, auto& m) { EXPECT_EQ(m.ColoreSfondo, 3972085); }},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(::testing::Message() << "\"" << k.chiave << "\" = \"" << k.testo << "\"");
        ProgramState ps;
        ps.stored(kForm, QString::fromLatin1(k.chiave), QString::fromLatin1(k.testo));
        if (QLatin1String(k.chiave) != QLatin1String("Varie"))
            ps.stored(kForm, QStringLiteral("Varie"), QStringLiteral("0"));
        attendiDialogo(ps.ui);
        FrmScorrino f(ps.platform, ps.modulo);
        f.load();
        k.verifica(f, ps.modulo);
        EXPECT_EQ(f.caption(), kPronta);
        EXPECT_TRUE(tavolaInOrdine(f));
    }
}

}  // namespace

// Saving section "Form" when the game window closes: the ten keys, the
// placement only in the normal window state, switch 2 and the question that
// deletes everything, a store that cannot be written, and the next start
// reading back what the last close wrote.

#include "board/frm_scorrino.h"
#include "options/impostazioni.h"
#include "runtime/convert.h"
#include "support/fixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

// Failure messages show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace scorrino;
using testing_support::ProgramEnded;
using testing_support::ScriptedInteraction;

namespace {

// The backslash parts a folder from a file name: the store keeps these settings in
// Nordavo/Scorrino.ini below its own folder. Two tests rely on that path, one to see the file gone
// and one to block the folder.
const QString kApp = QStringLiteral("Nordavo\\Scorrino");
const QString kForm = QStringLiteral("Form");
// A section outside "Form", filled in by the deletion test to show that the question covers the
// whole store and not just the window's ten keys.
const QString kClassifica1 = QStringLiteral("Giocatori\\1");
// The order matters: EveryCloseWritesAllTenKeys pairs these keys with its expected values by
// index, so a key moved or added here needs the same change there. The first four are the
// placement, the rest the options.
const char* const kChiavi[] = {"Left", "Top",   "Width", "Height",        "Nome",
                               "Modo", "Varie", "File",  "Colore Sfondo", "Colore Bordo"};

// The player starts the game from the options and ranking dialog.
void iniziaGioco(rt::Form& dialogo) {
    // The search goes through nested children too, so the button is found wherever the dialog's
    // layout puts it. It is known only by its caption, which must match exactly.
    for (QAbstractButton* b : dialogo.widget()->findChildren<QAbstractButton*>()) {
        if (b->text() == QLatin1String("Inizia gioco")) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    // This records a failure and lets the function return, so a renamed button shows up as this
    // message.
    ADD_FAILURE() << "the dialog has no \"Inizia gioco\" button";
}

// One run of the program on a store folder that outlives it.
struct Corsa {
    // The platform gets ui and store here, so both must be declared before it: members are built
    // in declaration order and destroyed in reverse, which also makes the form go before the
    // platform and module it was given.
    explicit Corsa(const QString& cartella) : store(cartella), platform(ui, store) {
        // A forced end becomes an exception, because the test process has to live on. The normal
        // end is counted in fini instead, so a test can tell the two apart.
        platform.setEndHandler([] { throw ProgramEnded(); });
        // A fixed screen size keeps the window placement independent of the machine that runs the
        // tests.
        platform.setUsableScreenPixels(QRect(0, 0, 1280, 984));
        platform.setLastFormUnloadedHandler([this] { ++fini; });
    }

    FrmScorrino& avvia() {
        // The answer to the dialog has to be queued before load(), which opens it. When load()
        // returns the dialog has been answered, so tests change the module's options only after
        // avvia().
        ui.expectModal(iniziaGioco);
        frm = std::make_unique<FrmScorrino>(platform, modulo);
        frm->load();
        return *frm;
    }
    // The player's close box: Qt's close event on the window.
    void chiudi() { frm->widget()->close(); }

    rt::SettingsStore store;
    ScriptedInteraction ui;
    rt::Platform platform;
    ModuloComune modulo;
    // The form object outlives its own closing, which lets tests ask isLoaded() afterwards. A
    // second avvia() would replace it and leave earlier references dangling.
    std::unique_ptr<FrmScorrino> frm;
    // Counts how often the last form was unloaded. One run that ends properly leaves exactly 1.
    int fini = 0;
};

// What a later run finds in the store.
QString letto(const QString& cartella, const QString& sezione, const QString& chiave) {
    // A store object of its own reads what the folder holds, not what the running program's object
    // may still have in memory. The default "<missing>" keeps an absent key apart from one stored
    // as an empty text.
    rt::SettingsStore fresco(cartella);
    return fresco.read(kApp, sezione, chiave, QStringLiteral("<missing>"));
}

// Puts one value in the store as an earlier run would have left it. It must be called before the
// Corsa that is meant to find it.
void memorizza(const QString& cartella, const QString& sezione, const QString& chiave, const QString& valore) {
    rt::SettingsStore s(cartella);
    s.save(kApp, sezione, chiave, valore);
    // Without the flush the value might not be in the folder when the next store object opens it.
    // A failed ASSERT leaves only this helper: the calling test is marked as failed but goes on.
    ASSERT_TRUE(s.flush(kApp));
}

// The placement in its stored text forms.
struct Posizione {
    // Held as texts, so that a comparison covers exactly the characters written to the store and
    // no rounding can hide a difference.
    std::string left, top, width, height;
};
// Has to be called before the window is closed, since it asks the form itself and not the store.
Posizione posizione(const FrmScorrino& f) {
    return {rt::textOf(float(f.left())).toStdString(), rt::textOf(float(f.top())).toStdString(),
            rt::textOf(float(f.width())).toStdString(), rt::textOf(float(f.height())).toStdString()};
}

// The folder serves tests that look at one store. Tests that loop over cases make a folder "qui"
// for each turn instead, so that no case reads what the one before it wrote.
struct Salvataggio : ::testing::Test {
    QTemporaryDir dir;
    QString cartella() const { return dir.path(); }
    QString chiave(const char* k) const { return letto(cartella(), kForm, QString::fromLatin1(k)); }
};

TEST_F(Salvataggio, EveryCloseWritesAllTenKeys) {
    // The two ways out of the program: a close event from the window system, or an unload by the
    // code itself. Both have to save the same things.
    enum class Come { CloseBox, Unload };
    for (Come come : {Come::CloseBox, Come::Unload}) {
        SCOPED_TRACE(come == Come::CloseBox ? "the player's close box" : "the program's unload");
        QTemporaryDir qui;
        Corsa corsa(qui.path());
        FrmScorrino& f = corsa.avvia();
        // As the dialog and a game would leave them.
        corsa.modulo.Modo = ModoNumeriPiccoli;
        // The two switches are bits of one number and add up to the 9 expected below.
        corsa.modulo.Varie = VarieRidimensiona | VarieMouseSensibile;
        // The comma and the blank are there on purpose: the path must come back as one text and
        // not be split like a list.
        corsa.modulo.FileImmagine = QStringLiteral("/home/bea/foto, mare/onda.gif");
        corsa.modulo.ColoreSfondo = 255;
        corsa.modulo.ColoreBordo = 65280;
        f.NomeGiocatore = QStringLiteral("Bea");
        // Taken while the window is still loaded. The values depend on the fitting at start, so
        // they are read from the form and not written out as numbers.
        const Posizione p = posizione(f);
        if (come == Come::CloseBox) corsa.chiudi();
        else f.unload();
        EXPECT_FALSE(f.isLoaded());
        EXPECT_EQ(corsa.fini, 1) << "the program did not end after its last window";
        // In the order of kChiavi. ModoNumeriPiccoli is stored as its number, 1, and colours as
        // plain decimal numbers.
        const QString atteso[] = {QString::fromStdString(p.left),
                                  QString::fromStdString(p.top),
                                  QString::fromStdString(p.width),
                                  QString::fromStdString(p.height),
                                  QStringLiteral("Bea"),
                                  QStringLiteral("1"),
                                  QStringLiteral("9"),
                                  QStringLiteral("/home/bea/foto, mare/onda.gif"),
                                  QStringLiteral("255"),
                                  QStringLiteral("65280")};
        for (size_t i = 0; i < std::size(kChiavi); ++i)
            EXPECT_EQ(letto(qui.path(), kForm, QString::fromLatin1(kChiavi[i])).toStdString(), atteso[i].toStdString())
                << kChiavi[i];
    }
}

TEST_F(Salvataggio, EmptyNameAndFileAreWrittenToo) {
    Corsa corsa(cartella());
    corsa.avvia();
    corsa.chiudi();
    // An empty text differs from "<missing>", so this loop fails for a key that was skipped
    // because its value was empty.
    for (const char* k : kChiavi) EXPECT_NE(chiave(k), QStringLiteral("<missing>")) << k << " was not written";
    // A null and an empty QString compare equal, so this holds for a key stored with no text.
    EXPECT_EQ(chiave("Nome"), QString());
    EXPECT_EQ(chiave("File"), QString());
    EXPECT_EQ(chiave("Modo"), QStringLiteral("0"));
    // Nothing was changed after the start, so these four are the defaults. The deletion test
    // expects the same numbers after everything has been removed.
    EXPECT_EQ(chiave("Varie"), QStringLiteral("1"));
    EXPECT_EQ(chiave("Colore Sfondo"), QStringLiteral("3972085"));
    EXPECT_EQ(chiave("Colore Bordo"), QStringLiteral("9541184"));
}

TEST_F(Salvataggio, MinimisedOrMaximisedWindowKeepsTheStoredPlacement) {
    struct Caso {
        int stato;
        bool giaMemorizzata;
    };
    // Each state is tried with and without a stored placement: in the first case the old values
    // must survive, in the second no key may appear.
    const Caso casi[] = {{rt::kStateMinimised, true},
                         {rt::kStateMaximised, true},
                         {rt::kStateMinimised, false},
                         {rt::kStateMaximised, false}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(::testing::Message()
                     << "state " << k.stato << (k.giaMemorizzata ? ", stored before" : ", never stored"));
        QTemporaryDir qui;
        if (k.giaMemorizzata) {
            memorizza(qui.path(), kForm, QStringLiteral("Left"), QStringLiteral("1500"));
            memorizza(qui.path(), kForm, QStringLiteral("Top"), QStringLiteral("900"));
            memorizza(qui.path(), kForm, QStringLiteral("Width"), QStringLiteral("7500"));
            memorizza(qui.path(), kForm, QStringLiteral("Height"), QStringLiteral("6000"));
        }
        // Without this key the start would take 1 for Varie, and the window would be fitted to the
        // board. With 0 it keeps the placement it is given.
        memorizza(qui.path(), kForm, QStringLiteral("Varie"), QStringLiteral("0"));
        Corsa corsa(qui.path());
        FrmScorrino& f = corsa.avvia();
        // The player moved and sized the window before minimising or
        // maximising it: that placement must not be written.
        f.setLeft(3000);
        f.setTop(1500);
        f.setWidth(8250);
        f.setHeight(7050);
        // The state changes after the placement is set, as when a player moves a normal window and
        // then minimises it.
        f.setWindowState(k.stato);
        // The default is 0, so the 1 found in the store at the end can only come from this close.
        corsa.modulo.Modo = ModoNumeriPiccoli;
        corsa.chiudi();
        const char* const placement[] = {"Left", "Top", "Width", "Height"};
        const QString prima[] = {QStringLiteral("1500"), QStringLiteral("900"), QStringLiteral("7500"),
                                 QStringLiteral("6000")};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(letto(qui.path(), kForm, QString::fromLatin1(placement[i])),
                      k.giaMemorizzata ? prima[i] : QStringLiteral("<missing>"))
                << placement[i];
        EXPECT_EQ(letto(qui.path(), kForm, QStringLiteral("Modo")), QStringLiteral("1"))
            << "the options must still be written";
    }
}

TEST_F(Salvataggio, NormalWindowWritesWhereThePlayerPutIt) {
    memorizza(cartella(), kForm, QStringLiteral("Varie"), QStringLiteral("0"));
    Corsa corsa(cartella());
    FrmScorrino& f = corsa.avvia();
    // The values are multiples of 15, so at 15 twips a pixel they are whole pixels: 3000 is 200
    // pixels and 8250 is 550. No rounding can change them on the way to the store.
    f.setLeft(3000);
    f.setTop(1500);
    f.setWidth(8250);
    f.setHeight(7050);
    corsa.chiudi();
    EXPECT_EQ(chiave("Left"), QStringLiteral("3000"));
    EXPECT_EQ(chiave("Top"), QStringLiteral("1500"));
    EXPECT_EQ(chiave("Width"), QStringLiteral("8250"));
    EXPECT_EQ(chiave("Height"), QStringLiteral("7050"));
}

// Where the window system places the windows itself (Wayland), the window
// tells no place and, with a frame of its own drawn round the client area,
// no outer size: what it does not know stays as an earlier run stored it,
// or missing. The fitted window is sized by its client area: the board's
// frame exactly, with no bar.
TEST_F(Salvataggio, WhereTheWindowSystemPlacesTheWindowsTheCloseLeavesWhatTheWindowDoesNotKnow) {
    struct Caso {
        const char* nome;
        QMargins cornice;  // what the window system draws round the client area
        bool giaMemorizzata;
    };
    // Margins that are not null stand for a frame whose outer size the window cannot tell. With
    // null margins the outer size equals the client area, so width and height are known.
    const Caso casi[] = {{"Qt's title bar, stored before", QMargins(3, 30, 3, 3), true},
                         {"Qt's title bar, never stored", QMargins(3, 30, 3, 3), false},
                         {"no frame of its own, stored before", QMargins(), true},
                         {"no frame of its own, never stored", QMargins(), false}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QTemporaryDir qui;
        // The negative Left and Top show that a stored place off the screen is left as it is,
        // neither corrected nor replaced.
        const QString prima[] = {QStringLiteral("-45"), QStringLiteral("-450"), QStringLiteral("7500"),
                                 QStringLiteral("6000")};
        const char* const placement[] = {"Left", "Top", "Width", "Height"};
        if (k.giaMemorizzata)
            for (int i = 0; i < 4; ++i) memorizza(qui.path(), kForm, QString::fromLatin1(placement[i]), prima[i]);
        Corsa corsa(qui.path());
        // This and the frame source must be set before avvia(), because the window is already
        // shown while the form loads.
        corsa.platform.setPlacesWindows(false);
        // The frame counts only once the window is visible; before that the margins are empty. The
        // second function returns no value at all. The lambda refers to k, which lives as long as
        // this turn of the loop.
        corsa.platform.setFrameSource([&](const QWindow& w) { return w.isVisible() ? k.cornice : QMargins(); },
                                      [](QWindow&) { return std::optional<QMargins>(); });
        FrmScorrino& f = corsa.avvia();
        ASSERT_TRUE(f.isVisible());
        EXPECT_EQ(f.scaleWidth(), f.PictureStampa.width());
        EXPECT_EQ(f.scaleHeight(), f.PictureStampa.height());
        EXPECT_FALSE(f.VScroll1.visible());
        EXPECT_FALSE(f.HScroll1.visible());
        corsa.modulo.Modo = ModoNumeriPiccoli;
        corsa.chiudi();
        // Left and Top are unknown in all four cases, so the frame plays no part in what is
        // expected here.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(letto(qui.path(), kForm, QString::fromLatin1(placement[i])),
                      k.giaMemorizzata ? prima[i] : QStringLiteral("<missing>"))
                << placement[i];
        // With null margins the outer size is the client area fitted to the board, 6330 each way.
        // It replaces a stored 7500 by 6000.
        const QString dimensioni[] = {QStringLiteral("6330"), QStringLiteral("6330")};
        // Three outcomes: with a frame the old value stays or the key stays missing, without one
        // the fitted size is written. The index i - 2 maps Width and Height to the two sizes.
        for (int i = 2; i < 4; ++i)
            EXPECT_EQ(letto(qui.path(), kForm, QString::fromLatin1(placement[i])),
                      !k.cornice.isNull() ? (k.giaMemorizzata ? prima[i] : QStringLiteral("<missing>"))
                                          : dimensioni[i - 2])
                << placement[i];
        EXPECT_EQ(letto(qui.path(), kForm, QStringLiteral("Modo")), QStringLiteral("1"))
            << "the options must still be written";
    }
}

TEST_F(Salvataggio, SwitchTwoIsTakenOutAndAsksBeforeDeleting) {
    for (int risposta : {rt::msgbox::Yes, rt::msgbox::No}) {
        SCOPED_TRACE(risposta == rt::msgbox::Yes ? "Yes" : "No");
        QTemporaryDir qui;
        // A ranking entry that the close has no reason to write. It must vanish with Yes and be
        // untouched with No.
        memorizza(qui.path(), kClassifica1, QStringLiteral("Nome"), QStringLiteral("Ugo"));
        memorizza(qui.path(), kClassifica1, QStringLiteral("Mosse"), QStringLiteral("143"));
        {
            // The inner block ends the whole run, store object included, before the folder is
            // examined.
            Corsa corsa(qui.path());
            FrmScorrino& f = corsa.avvia();
            corsa.modulo.Varie = 11;  // switches 1, 2 and 8, as the dialog leaves them
            corsa.modulo.Modo = ModoNumeriPiccoli;
            f.NomeGiocatore = QStringLiteral("Ada");
            corsa.ui.expectMessage(QStringLiteral("Eliminare le impostazioni ?"), risposta);
            corsa.chiudi();
            EXPECT_TRUE(corsa.ui.finished()) << "no question was asked";
            EXPECT_EQ(corsa.ui.lastStyle, rt::msgbox::YesNo);
            EXPECT_EQ(corsa.ui.lastTitle, QStringLiteral("Scorrino"));
            // 11 is 1 + 2 + 8, and taking out the 2 leaves 9. This happens with either answer, so
            // the switch never reaches the store and the next start does not find it set.
            EXPECT_EQ(corsa.modulo.Varie, 9);
            EXPECT_EQ(corsa.fini, 1);
        }
        if (risposta == rt::msgbox::Yes) {
            for (const char* k : kChiavi)
                EXPECT_EQ(letto(qui.path(), kForm, QString::fromLatin1(k)), QStringLiteral("<missing>")) << k;
            EXPECT_EQ(letto(qui.path(), kClassifica1, QStringLiteral("Nome")), QStringLiteral("<missing>"));
            // Empty sections are not enough: the file itself has to be gone.
            EXPECT_FALSE(QFile::exists(qui.filePath(QStringLiteral("Nordavo/Scorrino.ini"))));
            // The next start finds only defaults.
            Corsa dopo(qui.path());
            // This form is never loaded. Reading into it directly shows the default placement as
            // such, before a start with Varie 1 fits the window to the board.
            FrmScorrino lettura(dopo.platform, dopo.modulo);
            // The question mark makes sure the empty name checked below was really assigned by the
            // reading.
            QString nome = QStringLiteral("?");
            leggiImpostazioni(dopo.store, kApp, kForm, lettura, dopo.modulo, nome);
            EXPECT_EQ(lettura.left(), 405);
            EXPECT_EQ(lettura.top(), 750);
            EXPECT_EQ(lettura.width(), 6300);
            EXPECT_EQ(lettura.height(), 6375);
            EXPECT_EQ(nome, QString());
            // Now a full start on the same empty store, through the dialog, to check that the
            // defaults also arrive in the module and the form.
            FrmScorrino& g = dopo.avvia();
            EXPECT_EQ(dopo.modulo.Modo, 0);
            EXPECT_EQ(dopo.modulo.Varie, 1);
            EXPECT_EQ(dopo.modulo.FileImmagine, QString());
            EXPECT_EQ(dopo.modulo.ColoreSfondo, 3972085);
            EXPECT_EQ(dopo.modulo.ColoreBordo, 9541184);
            EXPECT_EQ(g.NomeGiocatore, QString());
        } else {
            // With No the close saves as usual, and the stored number is already without switch 2.
            EXPECT_EQ(letto(qui.path(), kForm, QStringLiteral("Varie")), QStringLiteral("9"));
            EXPECT_EQ(letto(qui.path(), kForm, QStringLiteral("Modo")), QStringLiteral("1"));
            EXPECT_EQ(letto(qui.path(), kForm, QStringLiteral("Nome")), QStringLiteral("Ada"));
            for (const char* k : kChiavi)
                EXPECT_NE(letto(qui.path(), kForm, QString::fromLatin1(k)), QStringLiteral("<missing>")) << k;
            EXPECT_EQ(letto(qui.path(), kClassifica1, QStringLiteral("Nome")), QStringLiteral("Ugo"));
            EXPECT_EQ(letto(qui.path(), kClassifica1, QStringLiteral("Mosse")), QStringLiteral("143"));
        }
    }
}

TEST_F(Salvataggio, NoQuestionWithoutSwitchTwo) {
    // None of these has bit 2: 9 is 8 + 1 and 29 is 16 + 8 + 4 + 1. The 29 shows that the other
    // switches, even many at once, do not bring up the question.
    for (int16_t varie : {int16_t(9), int16_t(1), int16_t(0), int16_t(29)}) {
        SCOPED_TRACE(::testing::Message() << "Varie " << varie);
        QTemporaryDir qui;
        Corsa corsa(qui.path());
        corsa.avvia();
        corsa.ui.log.clear();  // the dialog at start
        corsa.modulo.Varie = varie;
        corsa.chiudi();
        EXPECT_TRUE(corsa.ui.log.isEmpty()) << corsa.ui.log.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(letto(qui.path(), kForm, QStringLiteral("Varie")), QString::number(varie));
    }
}

// A regular file where the company folder should be: nobody, root
// included, can create the store's file below it.
TEST_F(Salvataggio, UnwritableStoreIsToldAndTheProgramStillEnds) {
    for (bool elimina : {false, true}) {
        SCOPED_TRACE(elimina ? "with switch 2" : "without switch 2");
        QTemporaryDir qui;
        {
            // Opening for writing creates an empty file, and the end of the block closes it before
            // the program starts.
            QFile blocco(qui.filePath(QStringLiteral("Nordavo")));
            ASSERT_TRUE(blocco.open(QIODevice::WriteOnly));
        }
        Corsa corsa(qui.path());
        FrmScorrino& f = corsa.avvia();
        // The start must succeed on such a store: reading finds nothing, and the game waits for
        // its first move.
        EXPECT_EQ(f.caption(), QStringLiteral("Il tempo parte alla prima mossa."));
        if (elimina) corsa.modulo.Varie = VarieRidimensiona | VarieElimina;
        // With switch 2 two messages are expected, the failure and the question. finished() below
        // holds only when both have been shown.
        corsa.ui.expectMessageContaining(QStringLiteral("Impossibile salvare le impostazioni"));
        if (elimina) corsa.ui.expectMessage(QStringLiteral("Eliminare le impostazioni ?"), rt::msgbox::Yes);
        // The end handler throws ProgramEnded, so an abrupt end after the failed save would
        // surface here. The run has to end by unloading its window.
        EXPECT_NO_THROW(corsa.chiudi());
        EXPECT_TRUE(corsa.ui.finished()) << "the player was not told";
        EXPECT_EQ(corsa.ui.lastTitle, QStringLiteral("Scorrino"));
        EXPECT_FALSE(f.isLoaded());
        EXPECT_FALSE(corsa.platform.anyFormLoaded());
        EXPECT_EQ(corsa.fini, 1) << "the program did not end normally";
        // The obstacle must still be there as a file: the program may not clear it away to make
        // room for its folder.
        EXPECT_TRUE(QFileInfo(qui.filePath(QStringLiteral("Nordavo"))).isFile());
    }
}

// Sets the default locale for one scope and puts the suite's back.
struct Locale {
    // The destructor sets Italian whatever was set before, so one Locale inside another would not
    // bring back the outer one.
    explicit Locale(const QLocale& l) { QLocale::setDefault(l); }
    ~Locale() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
};

TEST_F(Salvataggio, NextStartReadsBackWhatWasSaved) {
    // Italian writes decimals with a comma and American English with a point. The stored texts
    // have to read back the same under both.
    for (const QLocale& l :
         {QLocale(QLocale::Italian, QLocale::Italy), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        SCOPED_TRACE(l.name().toStdString());
        Locale locale(l);
        QTemporaryDir qui;
        // Declared outside the block because it must outlive the first run, which is over before
        // the later ones start.
        Posizione p;
        {
            Corsa prima(qui.path());
            FrmScorrino& f = prima.avvia();
            prima.modulo.Modo = ModoNumeriPiccoli;
            prima.modulo.Varie = VarieMouseSensibile | VarieDelimita;  // no fitting: the placement stays the player's
            prima.modulo.FileImmagine = QStringLiteral("C:\\Giochi\\mare, sole.bmp");
            // The two ends of the range of 24-bit colours, 16777215 and 0. The 0 also shows that a
            // stored zero is not taken for a missing key.
            prima.modulo.ColoreSfondo = 16777215;
            prima.modulo.ColoreBordo = 0;
            // An accented letter and an apostrophe check that the name survives the store's
            // encoding and quoting.
            f.NomeGiocatore = QStringLiteral("Nicolò D'Amico");
            f.setLeft(1515);
            f.setTop(915);
            f.setWidth(7005);
            f.setHeight(6510);
            p = posizione(f);
            prima.chiudi();
        }
        // Two later runs: the second shows that nothing drifts from run to run.
        for (int corsa = 2; corsa <= 3; ++corsa) {
            SCOPED_TRACE(::testing::Message() << "run " << corsa);
            Corsa dopo(qui.path());
            FrmScorrino& g = dopo.avvia();
            EXPECT_EQ(dopo.modulo.Modo, ModoNumeriPiccoli);
            EXPECT_EQ(dopo.modulo.Varie, VarieMouseSensibile | VarieDelimita);
            EXPECT_EQ(dopo.modulo.FileImmagine, QStringLiteral("C:\\Giochi\\mare, sole.bmp"));
            EXPECT_EQ(dopo.modulo.ColoreSfondo, 16777215);
            EXPECT_EQ(dopo.modulo.ColoreBordo, 0);
            EXPECT_EQ(g.NomeGiocatore, QStringLiteral("Nicolò D'Amico"));
            EXPECT_EQ(g.tavola.LarghezzaCasella, 1200);
            const Posizione q = posizione(g);
            EXPECT_EQ(q.left, p.left);
            EXPECT_EQ(q.top, p.top);
            EXPECT_EQ(q.width, p.width);
            EXPECT_EQ(q.height, p.height);
            // This close writes the placement again, so run 3 reads what run 2 wrote. A shift of
            // one frame or one pixel per run would show there.
            dopo.chiudi();
        }
    }
}

}  // namespace

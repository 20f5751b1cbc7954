// The dialog as the game window opens it at start: shown modally, and what
// the player does in it decides whether the game starts or the program
// ends, with the options saved as the player left them.

#include "board/frm_scorrino.h"
#include "dialogo.h"

using namespace dialogo_test;
using namespace scorrino;

namespace {

// Throws rather than returning null, so a script that meets another window stops there instead of
// going on to use a dialog that does not exist.
FrmGrigliaMosse& comeDialogo(rt::Form& f) {
    auto* d = dynamic_cast<FrmGrigliaMosse*>(&f);
    if (!d) throw std::logic_error("the modal window is not the options dialog");
    return *d;
}

class AvvioTest : public ::testing::Test {
protected:
    // The handler is in place before any window exists, so the count also covers a window that
    // unloads during its own load.
    AvvioTest() {
        ps.platform.setLastFormUnloadedHandler([this] { ++fini; });
    }
    // Everything the player will see or do must be queued on ps.ui before this call: the dialog
    // runs inside load(), and the result is already decided when it returns. The reference stays
    // valid as long as frm holds the window.
    FrmScorrino& avvia() {
        frm = std::make_unique<FrmScorrino>(ps.platform, ps.modulo);
        frm->load();
        return *frm;
    }
    QString salvato(const char* chiave) const { return ps.read(QStringLiteral("Form"), QString::fromLatin1(chiave)); }

    // Declared before frm and therefore destroyed after it: the window is built on this object's
    // platform and modulo.
    ProgramState ps;
    std::unique_ptr<FrmScorrino> frm;
    int fini = 0;
    QString titolo;
};

TEST_F(AvvioTest, TheCloseBoxOfTheFirstDialogEndsTheProgramAndSavesTheChangedOptions) {
    ps.ui.expectModal([this](rt::Form& f) {
        FrmGrigliaMosse& d = comeDialogo(f);
        titolo = d.caption();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.OptGioco(0).value()) << "a new store opens in mode 0";
        EXPECT_EQ(d.CheckVarie(0).value(), 1) << "and with switch 1";
        EXPECT_EQ(d.LblColore(0).backColor(), 3972085);
        EXPECT_EQ(d.LblColore(1).backColor(), 9541184);
        // Varie adds up the switches as powers of two: it starts at 1, switch 3 adds 8 to make 9,
        // and clearing switch 0 takes 1 away, which leaves the 8 checked below.
        clicca(d.OptGioco(1));
        clicca(d.CheckVarie(3));
        clicca(d.CheckVarie(0));
        // The answer is queued before the click that asks for a colour. The store holds it in
        // decimal, so 0x00445566 is read back as 4478310.
        ps.ui.expectColour(0x00445566);
        clicca(d.CmdColore(1));
        d.widget()->close();  // the close box
    });
    FrmScorrino& f = avvia();
    EXPECT_EQ(titolo, QStringLiteral("Classifica dei primi 10"));
    EXPECT_FALSE(ps.modulo.Continua);
    EXPECT_FALSE(f.isLoaded()) << "the game window unloads itself";
    EXPECT_FALSE(f.widget()->isVisible()) << "and was never shown";
    EXPECT_EQ(fini, 1) << "no window is left: the program ends";
    EXPECT_EQ(salvato("Modo"), QStringLiteral("1"));
    EXPECT_EQ(salvato("Varie"), QStringLiteral("8"));
    EXPECT_EQ(salvato("Colore Bordo"), QString::number(0x00445566));
    EXPECT_EQ(salvato("Colore Sfondo"), QStringLiteral("3972085"));
}

TEST_F(AvvioTest, FineGiocoEndsTheProgramBeforeAnyGame) {
    // Written before avvia(), because the settings are read while the window loads.
    ps.stored(QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("2"));
    ps.ui.expectModal([](rt::Form& f) {
        FrmGrigliaMosse& d = comeDialogo(f);
        EXPECT_TRUE(d.OptGioco(2).value()) << "a stored mode 2 opens on the picture button";
        EXPECT_TRUE(d.FrameFile.enabled());
        clicca(d.CmdFine);
    });
    FrmScorrino& f = avvia();
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(fini, 1);
    EXPECT_EQ(salvato("Modo"), QStringLiteral("2"));
}

TEST_F(AvvioTest, IniziaGiocoStartsTheGameInTheModeChosen) {
    ps.ui.expectModal([](rt::Form& f) {
        FrmGrigliaMosse& d = comeDialogo(f);
        clicca(d.OptGioco(1));
        // The key goes to the dialog as a whole, not to a button, so this also covers which button
        // Enter triggers.
        QTest::keyClick(d.widget(), Qt::Key_Return);  // Enter: "Inizia gioco"
    });
    FrmScorrino& f = avvia();
    EXPECT_TRUE(ps.modulo.Continua);
    EXPECT_EQ(ps.modulo.Modo, ModoNumeriPiccoli);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.caption(), QStringLiteral("Il tempo parte alla prima mossa."));
    EXPECT_EQ(fini, 0);
    f.unload();
}

TEST_F(AvvioTest, AStoredPictureThatIsNoPictureSpeaksBeforeTheDialogShows) {
    QTemporaryDir cartella;
    const QString falso = scriviFile(cartella.filePath(QStringLiteral("falso.bmp")), "BM? no");
    ps.stored(QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("2"));
    ps.stored(QStringLiteral("Form"), QStringLiteral("File"), falso);
    // The order counts: the message belongs to the loading of the dialog, so it is queued ahead of
    // the modal script.
    ps.ui.expectMessage(rt::describeFailure(rt::codes::InvalidPicture)).expectModal([](rt::Form& f) {
        FrmGrigliaMosse& d = comeDialogo(f);
        EXPECT_TRUE(d.Img.picture().isEmpty());
        clicca(d.OptGioco(0));
        clicca(d.CmdOk);
    });
    FrmScorrino& f = avvia();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(ps.modulo.Modo, ModoNumeri);
    EXPECT_EQ(ps.modulo.FileImmagine, falso) << "the path is kept for a later picture game";
    f.unload();
    // Read after the unload, so a close that overwrote or emptied the stored path would show here.
    EXPECT_EQ(salvato("File"), falso);
}

}  // namespace

// The end of the desktop session while the program runs: from the dialog
// at start and from a game, the windows close as the session ending. The
// dialog's close request leaves Continua as it is, no game starts, and the
// game window's close request writes section "Form" as at any close, with
// the question of switch 2 after it; a second end while that question waits
// ends the program with everything already written.

#include "board/frm_scorrino.h"
#include "options/frm_griglia_mosse.h"
#include "support/fixture.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace scorrino;
using testing_support::ProgramState;

namespace {

// Ends the desktop session inside the starting dialog, during a game, and while the closing
// question waits, then reads back what reached the settings. SessionEnded stands in for the end of
// the process: the fixture's handler counts the end and throws, so the exception unwinds through
// the dialog callback and the form's load, or out of endSession, to the test. The dialog must be
// scripted before the game form is loaded, since that load runs it. Form and program state outlive
// the throw and are inspected afterwards.
struct SessionEnded : std::runtime_error {
    SessionEnded() : std::runtime_error("the session ended") {}
};

const QString kForm = QStringLiteral("Form");

// Finds the button by its caption, so the callback needs only an rt::Form; the first match is
// clicked. A missing caption is a non-fatal failure, and the callback goes on.
void clicca(rt::Form& finestra, const QString& testo) {
    for (QAbstractButton* b : finestra.widget()->findChildren<QAbstractButton*>()) {
        if (b->text() == testo) {
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
            return;
        }
    }
    ADD_FAILURE() << "no control \"" << testo.toStdString() << "\"";
}

class FineSessione : public ::testing::Test {
protected:
    FineSessione() {
        // The count goes up before the throw, so it holds even though nothing after the throw
        // runs.
        ps.platform.setSessionEndHandler([this] {
            ++fini;
            throw SessionEnded();
        });
    }
    void avvia(std::function<void(rt::Form&)> nelDialogo) {
        ps.ui.expectModal(std::move(nelDialogo));
        // The form is stored before load() runs, so a test can still question frm when load() is
        // left by an exception.
        frm = std::make_unique<FrmScorrino>(ps.platform, ps.modulo);
        frm->load();
    }
    ProgramState ps;
    std::unique_ptr<FrmScorrino> frm;
    int fini = 0;
};

TEST_F(FineSessione, FromTheDialogAtStartTheChoicesAreSavedAndNoGameStarts) {
    // Starts false so that a run without the exception fails the later check too.
    bool continuaAllaChiusura = false;
    try {
        avvia([&](rt::Form& dialogo) {
            clicca(dialogo, QStringLiteral("Con numeri piccoli"));
            clicca(dialogo, QStringLiteral("Mouse molto sensibile"));
            ps.platform.endSession();
        });
        ADD_FAILURE() << "the program went on after the end of the session";
    } catch (const SessionEnded&) {
        continuaAllaChiusura = ps.modulo.Continua;
    }
    EXPECT_EQ(fini, 1);
    EXPECT_TRUE(continuaAllaChiusura) << "the dialog's close request at the end of the session changed Continua";
    EXPECT_FALSE(frm->isLoaded());
    EXPECT_FALSE(frm->isVisible()) << "a game window was shown";
    EXPECT_EQ(frm->PictCasella.count(), 1) << "tiles were built after the end of the session";
    EXPECT_EQ(ps.read(kForm, QStringLiteral("Modo")), QStringLiteral("1"));
    // 9 is the initial 1 plus 8, the switch of "Mouse molto sensibile".
    EXPECT_EQ(ps.read(kForm, QStringLiteral("Varie")), QStringLiteral("9"));
    EXPECT_EQ(ps.read(kForm, QStringLiteral("Left")), QStringLiteral("405"));
    EXPECT_EQ(ps.read(kForm, QStringLiteral("Height")), QStringLiteral("6375"));
}

TEST_F(FineSessione, FromAGameThePlacementAndTheOptionsAreSaved) {
    avvia([&](rt::Form& dialogo) { clicca(dialogo, QStringLiteral("Inizia gioco")); });
    ASSERT_TRUE(frm->isVisible());
    frm->NomeGiocatore = QStringLiteral("Ada");
    const double left = frm->left(), width = frm->width();
    EXPECT_THROW(ps.platform.endSession(), SessionEnded);
    EXPECT_EQ(fini, 1);
    EXPECT_EQ(ps.read(kForm, QStringLiteral("Nome")), QStringLiteral("Ada"));
    EXPECT_EQ(ps.read(kForm, QStringLiteral("Left")), QString::number(left));
    EXPECT_EQ(ps.read(kForm, QStringLiteral("Width")), QString::number(width));
    EXPECT_EQ(ps.read(kForm, QStringLiteral("Modo")), QStringLiteral("0"));
}

// The player who does not answer the question: the session ends again
// while it waits.
class SenzaRisposta : public testing_support::ScriptedInteraction {
public:
    explicit SenzaRisposta(rt::Platform& p) : platform_(p) {}
    // The second end comes from within the question. The handler throws there, so the scripted
    // answer below is reached only for other messages.
    int messageBox(const QString& text, int style, const QString& title) override {
        if (text == QLatin1String("Eliminare le impostazioni ?")) {
            ++domande;
            platform_.endSession();
        }
        return ScriptedInteraction::messageBox(text, style, title);
    }
    int domande = 0;

private:
    rt::Platform& platform_;
};

TEST_F(FineSessione, WithSwitchTwoTheQuestionFollowsAndASecondEndLeavesAllWritten) {
    ps.stored(QStringLiteral("Giocatori\\1"), QStringLiteral("Nome"), QStringLiteral("Ugo"));
    SenzaRisposta giocatore(ps.platform);
    // From here the platform asks giocatore, not ps.ui, so the dialog is scripted on giocatore and
    // avvia is not used.
    ps.platform.setInteraction(giocatore);
    giocatore.expectModal([&](rt::Form& dialogo) {
        clicca(dialogo, QStringLiteral("Elimina le impostazioni e record alla fine del gioco"));
        clicca(dialogo, QStringLiteral("Inizia gioco"));
    });
    frm = std::make_unique<FrmScorrino>(ps.platform, ps.modulo);
    frm->load();
    ASSERT_TRUE(frm->isVisible());
    EXPECT_THROW(ps.platform.endSession(), SessionEnded);
    EXPECT_EQ(giocatore.domande, 1);
    // endSession is entered twice but the handler runs once: the inner call throws out through the
    // outer one.
    EXPECT_EQ(fini, 1) << "the second end did not end the program at once";
    // The box made the switches 1 + 2 = 3; the value 2 is left out on saving, so 1 is stored.
    EXPECT_EQ(ps.read(kForm, QStringLiteral("Varie")), QStringLiteral("1")) << "switch 2 was saved";
    EXPECT_EQ(ps.read(kForm, QStringLiteral("Modo")), QStringLiteral("0"));
    EXPECT_EQ(ps.read(QStringLiteral("Giocatori\\1"), QStringLiteral("Nome")), QStringLiteral("Ugo"))
        << "the settings were deleted without the player's Yes";
}

}  // namespace

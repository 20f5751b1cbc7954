// The options and ranking dialog: its design, its load from the settings,
// the mode buttons and the switches, "Inizia gioco" with its checks, "Fine
// gioco", the close box and the keyboard.

#include "dialogo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace dialogo_test;
using namespace scorrino;

namespace {

// Drives the dialog through real widget input and checks three things against each other: the
// controls, the settings in ps.modulo, and the messages scripted in ps.ui. Settings and expected
// messages have to be in place before the step that uses them, because loading fills the controls
// and may already raise a message. apri() loads and shows the dialog, carica() only loads it,
// which lets a test look at the design or change the size before the first layout. Choices outlive
// a dialog because they are kept in ps.modulo; each new dialog is filled from there again.
QString didascalia(const rt::Control& c) {
    if (auto* b = qobject_cast<QAbstractButton*>(c.widget())) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(c.widget())) return g->title();
    return QString();
}

// One expected row of the design. Places and sizes are in twips, relative to the container and not
// to the window.
struct Progetto {
    const char* nome;
    const rt::Control* controllo;
    // The Qt parent the control must have: the client area of the window or of one of the two
    // frames.
    QWidget* contenitore;
    double left, top, width, height;
    QString didascalia;
};

// Builds the expected design for one dialog. The rows point into d, so they are valid only while
// that dialog exists. Controls without a caption have an empty one, which is also what didascalia
// returns for widgets that are neither buttons nor group boxes.
std::vector<Progetto> progetto(FrmGrigliaMosse& d) {
    QWidget* finestra = d.clientArea();
    QWidget* principale = d.FramePrincipale.clientArea();
    QWidget* file = d.FrameFile.clientArea();
    return {
        {"VScroll1", &d.VScroll1, finestra, 8280, 4800, 255, 1215, {}},
        {"HScroll1", &d.HScroll1, finestra, 5880, 6120, 1695, 255, {}},
        {"FrameBuco", &d.FrameBuco, finestra, 7560, 6000, 330, 375, {}},
        {"FramePrincipale", &d.FramePrincipale, finestra, 0, 0, 7935, 6255, {}},
        {"Grid1", &d.Grid1, principale, 0, 0, 6735, 3255, {}},
        {"OptGioco(0)", &d.OptGioco(0), principale, 1200, 3240, 1755, 195, "Gioco con numeri"},
        {"OptGioco(1)", &d.OptGioco(1), principale, 1200, 3480, 1750, 255, "Con numeri piccoli"},
        {"OptGioco(2)", &d.OptGioco(2), principale, 1200, 3720, 1750, 255, "Gioco con immagine"},
        {"CmdOk", &d.CmdOk, principale, 120, 3360, 1000, 375, "Inizia gioco"},
        {"CheckVarie(0)", &d.CheckVarie(0), principale, 120, 3960, 2895, 495,
         "Ridimensiona automaticamente la finestra del gioco"},
        {"CheckVarie(1)", &d.CheckVarie(1), principale, 120, 4440, 2895, 495,
         "Elimina le impostazioni e record alla fine del gioco"},
        {"CheckVarie(3)", &d.CheckVarie(3), principale, 120, 4920, 2895, 300, "Mouse molto sensibile"},
        {"CmdColore(0)", &d.CmdColore(0), principale, 120, 5280, 1125, 375, "Colore sfondo"},
        {"CmdColore(1)", &d.CmdColore(1), principale, 120, 5760, 1125, 375, "Colore bordo"},
        {"LblColore(0)", &d.LblColore(0), principale, 1320, 5280, 900, 375, {}},
        {"LblColore(1)", &d.LblColore(1), principale, 1320, 5760, 900, 375, {}},
        {"CmdFine", &d.CmdFine, principale, 2280, 5760, 900, 375, "Fine gioco"},
        {"FrameFile", &d.FrameFile, principale, 3360, 3240, 4455, 2895, "File immagine"},
        {"TxtFile", &d.TxtFile, file, 120, 240, 3375, 285, {}},
        {"CmdSfoglia", &d.CmdSfoglia, file, 3600, 195, 800, 375, "Sfoglia"},
        {"Img", &d.Img, file, 120, 600, 4215, 1815, {}},
        {"CheckVarie(2)", &d.CheckVarie(2), file, 120, 2500, 1575, 300, "Delimita le caselle"},
        {"CheckVarie(4)", &d.CheckVarie(4), file, 1920, 2450, 2415, 405,
         "Adatta immagine allo schermo (solo se supera schermo)"},
    };
}

using FrmGrigliaMosseTest = DialogoTest;

TEST_F(FrmGrigliaMosseTest, EveryControlStandsAtItsDesignPlaceWithItsCaption) {
    // Loaded, not yet shown: the layout of the bars has not run.
    FrmGrigliaMosse& d = carica();
    EXPECT_EQ(d.caption(), QStringLiteral("Classifica dei primi 10"));
    EXPECT_FALSE(d.widget()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(d.widget()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(d.widget()->windowFlags() & Qt::WindowCloseButtonHint);
    for (const Progetto& p : progetto(d)) {
        SCOPED_TRACE(p.nome);
        EXPECT_EQ(p.controllo->widget()->parentWidget(), p.contenitore);
        EXPECT_EQ(p.controllo->left(), p.left);
        EXPECT_EQ(p.controllo->top(), p.top);
        EXPECT_EQ(p.controllo->width(), p.width);
        EXPECT_EQ(p.controllo->height(), p.height);
        // The control keeps its twips as given, while the widget stands on whole pixels, 15 twips
        // each: "Fine gioco" at 2280, 5760 is at pixel 152, 384.
        EXPECT_EQ(p.controllo->widget()->pos(), QPoint(rt::pixelsFromTwips(p.left), rt::pixelsFromTwips(p.top)));
        EXPECT_EQ(didascalia(*p.controllo), p.didascalia);
    }
    EXPECT_TRUE(d.CmdOk.isDefault());
    EXPECT_FALSE(d.CmdFine.isDefault());
    EXPECT_TRUE(d.Img.stretch());
    EXPECT_EQ(d.LblColore(0).borderStyle(), 1);
    EXPECT_EQ(d.LblColore(1).borderStyle(), 1);
    EXPECT_EQ(d.OptGioco.count(), 3);
    EXPECT_EQ(d.CheckVarie.count(), 5);
    EXPECT_EQ(d.Grid1.rows(), 11);
    EXPECT_EQ(d.Grid1.cols(), 6);
    EXPECT_EQ(d.Grid1.fixedRows(), 1);
    EXPECT_EQ(d.Grid1.fixedCols(), 0);
}

TEST_F(FrmGrigliaMosseTest, ShowingMakesTheGridAsWideAsTheContentFrame) {
    FrmGrigliaMosse& d = carica();
    // Still the design width, because only showing or resizing runs the layout that widens the
    // grid.
    EXPECT_EQ(d.Grid1.width(), 6735);
    d.show();
    EXPECT_EQ(d.Grid1.width(), d.FramePrincipale.width());
    EXPECT_EQ(d.Grid1.width(), 7935);
    // 5000 is less than the frame's 7935, so a grid that followed the window instead of the frame
    // would be caught here.
    d.setWidth(5000);  // and at every resize, whatever the window's size
    EXPECT_EQ(d.Grid1.width(), 7935);
    EXPECT_TRUE(d.HScroll1.visible()) << "a window narrower than its content shows the bar";
}

TEST_F(FrmGrigliaMosseTest, BarsAndCornerLieAboveTheContentFrame) {
    FrmGrigliaMosse& d = apri();
    // Qt paints later siblings over earlier ones.
    QList<QWidget*> ordine;
    for (QObject* o : d.clientArea()->children())
        if (auto* w = qobject_cast<QWidget*>(o)) ordine << w;
    // A control's place among the siblings: the higher the index, the later it is painted and the
    // nearer it lies to the viewer.
    const auto posto = [&](const rt::Control& c) { return ordine.indexOf(c.widget()); };
    EXPECT_LT(posto(d.FramePrincipale), posto(d.HScroll1));
    EXPECT_LT(posto(d.HScroll1), posto(d.FrameBuco));
    EXPECT_LT(posto(d.FrameBuco), posto(d.VScroll1));
}

TEST_F(FrmGrigliaMosseTest, EveryCaptionFitsItsBoxInTheDialogFont) {
    FrmGrigliaMosse& d = apri();
    for (const Progetto& p : progetto(d)) {
        // A group box draws its title into its frame, so the room computed below does not apply to
        // it.
        if (p.didascalia.isEmpty() || qobject_cast<QGroupBox*>(p.controllo->widget())) continue;
        SCOPED_TRACE(p.nome);
        QWidget* w = p.controllo->widget();
        const QFontMetrics fm(w->font());
        // Check boxes and option buttons keep the indicator's room on the
        // left; command buttons their frame around the text.
        const bool pulsante = qobject_cast<QPushButton*>(w) != nullptr;
        const int spazio = pulsante ? w->width() - 8 : w->width() - 20;
        // The number of whole text lines the box can hold, at least one. A box of 495 twips is 33
        // pixels high, so with a line spacing of 15 it holds two lines and may wrap; one of 300
        // twips, 20 pixels, holds one and must not.
        const int righe = std::max(1, w->height() / fm.lineSpacing());
        // The height of 1000 leaves the text free to grow downwards, so a caption with too many
        // lines shows up as a height larger than the box.
        const QRect ingombro = fm.boundingRect(QRect(0, 0, spazio, 1000), righe > 1 ? Qt::TextWordWrap : 0,
                                               p.didascalia);
        EXPECT_LE(ingombro.width(), spazio) << "the caption runs out of its box";
        EXPECT_LE(ingombro.height(), w->height()) << "the caption needs more lines than its box holds";
    }
}

TEST_F(FrmGrigliaMosseTest, TabWalksTheControlsInTheirTabIndexOrder) {
    ps.modulo.Modo = ModoImmagine;  // every control enabled
    FrmGrigliaMosse& d = apri();
    // The position in this list is the expected tab index. Frames and labels have an index too,
    // although Tab does not stop at them, so they must stay in the list or the later positions
    // shift.
    const std::vector<const rt::Control*> perIndice = {
        &d.VScroll1,      &d.HScroll1,      &d.FrameBuco, &d.FramePrincipale, &d.FrameFile,    &d.TxtFile,
        &d.CmdSfoglia,    &d.CheckVarie(2), &d.CmdFine,   &d.CmdColore(1),    &d.CmdColore(0), &d.CheckVarie(3),
        &d.CheckVarie(1), &d.CheckVarie(0), &d.CmdOk,     &d.OptGioco(2),     &d.OptGioco(1),  &d.OptGioco(0),
        &d.LblColore(1),  &d.LblColore(0),  &d.Grid1,     &d.CheckVarie(4)};
    for (size_t i = 0; i < perIndice.size(); ++i) EXPECT_EQ(perIndice[i]->tabIndex(), int(i));
    // The chain holds the controls that take the focus by Tab, in the
    // order of their indexes, and comes round to the first again.
    std::vector<QWidget*> attesi;
    for (const rt::Control* c : perIndice)
        if (c->widget()->focusPolicy() & Qt::TabFocus) attesi.push_back(c->widget());
    // Without this lower bound, controls that had lost their Tab focus would drop out of both
    // lists and the comparison would still pass.
    ASSERT_GE(attesi.size(), 15u) << "the buttons, boxes, the text box and the grid all take the focus";
    std::vector<QWidget*> visti;
    QWidget* w = attesi.front();
    // The limit of 1000 steps ends the walk even if the chain never gives enough tab stops; the
    // comparison then fails instead of the test hanging.
    for (int passi = 0; visti.size() < attesi.size() && passi < 1000; ++passi) {
        w = w->nextInFocusChain();
        if (w->focusPolicy() & Qt::TabFocus) visti.push_back(w);
    }
    // The walk steps on before it records, so the starting widget comes last. Expected stops 1, 2,
    // 3 are therefore compared as 2, 3, 1.
    std::rotate(attesi.begin(), attesi.begin() + 1, attesi.end());
    EXPECT_EQ(visti, attesi);

    // And the player's Tab goes that way.
    QApplication::setActiveWindow(d.widget());
    d.TxtFile.setFocus();
    // Focus may arrive only after events are processed, hence the wait. It is an ASSERT because
    // the next line sends a key to the focus widget, which would be null without focus.
    ASSERT_TRUE(testing_support::waitFor([&] { return d.TxtFile.hasFocus(); })) << "the text box never got the focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(d.CmdSfoglia.hasFocus()) << "Tab from the path went to "
                                         << (QApplication::focusWidget()
                                                 ? QApplication::focusWidget()->metaObject()->className()
                                                 : "nothing");
    // Index 13, directly before "Inizia gioco" at 14, so a single Tab must get there.
    d.CheckVarie(0).setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(d.CmdOk.hasFocus());
}

// A dialog that opens with its bars shown has the focus on VScroll1, the
// first tab stop, so Enter presses the default button "Inizia gioco"; one
// that opens without them has it on the first enabled tab stop after them.
TEST_F(FrmGrigliaMosseTest, TheFocusAtOpeningIsOnTheFirstTabStopShownAndEnterStartsTheGame) {
    for (bool barre : {true, false}) {
        SCOPED_TRACE(barre ? "bars shown" : "no bars");
        // With Continua false the load hides "Fine gioco", which is the expected first stop when
        // no bars are shown.
        ps.modulo.Continua = true;
        // Only loaded here, so that the size can be reduced before showing decides on the bars and
        // the first focus.
        FrmGrigliaMosse& d = carica();
        // A smaller dialog than its content, in both directions: the frame
        // of a window manager takes that much from the client area.
        if (barre) {
            // 7800 is below the content's width of 7935 and 5700 below its height of 6255, so both
            // bars are needed.
            d.setWidth(7800);
            d.setHeight(5700);
        }
        d.show();
        QApplication::setActiveWindow(d.widget());
        ASSERT_EQ(d.VScroll1.widget()->isVisible(), barre);
        ASSERT_EQ(d.HScroll1.widget()->isVisible(), barre);
        // In the initial number mode the picture group, indexes 4 to 7, is disabled, so after the
        // bars the first stop is "Fine gioco" at index 8. The cast gives both branches of the
        // choice a common type.
        const rt::Control& primo = barre ? static_cast<const rt::Control&>(d.VScroll1) : d.CmdFine;
        EXPECT_TRUE(testing_support::waitFor([&] { return primo.hasFocus(); }))
            << "the focus is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
        if (barre) {
            // Tab goes on to the horizontal bar, then past the disabled
            // picture group to "Fine gioco".
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_TRUE(d.HScroll1.hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_TRUE(d.CmdFine.hasFocus());
            // Two steps back, over the horizontal bar to the vertical one, so that Enter is tried
            // on a control that is not a button.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            ASSERT_TRUE(d.VScroll1.hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(d.isLoaded()) << "Enter on the bar did not press \"Inizia gioco\"";
            EXPECT_TRUE(ps.modulo.Continua);
        } else {
            // The other branch has already closed its dialog with Enter. This one closes here, so
            // no round leaves a loaded dialog behind.
            d.unload();
        }
    }
}

// ---------------------------------------------------------------------------
// The load

struct Apertura {
    int16_t modo;
    int16_t varie;
    int opzione;  // the button selected
};

// Each parameter is one state of the settings before the load, together with the option button
// that must come out selected.
class CaricamentoTest : public DialogoTest, public ::testing::WithParamInterface<Apertura> {};

TEST_P(CaricamentoTest, SetsTheControlsFromTheSettingsAndLeavesTheSettingsAlone) {
    const Apertura a = GetParam();
    ps.modulo.Modo = a.modo;
    ps.modulo.Varie = a.varie;
    ps.modulo.ColoreSfondo = 0x00102030;
    ps.modulo.ColoreBordo = 0x00A0B0C0;
    // A readable picture is stored for each case, since the preview is expected in the number
    // modes too.
    ps.modulo.FileImmagine = salva(immagine(40, 30), file("a.bmp"), "BMP");
    FrmGrigliaMosse& d = carica();

    EXPECT_EQ(ps.modulo.Modo, a.modo) << "the load's own clicks must not change the mode";
    EXPECT_EQ(ps.modulo.Varie, a.varie) << "nor the switches";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.OptGioco(i).value(), i == a.opzione) << "OptGioco(" << i << ")";
    // Box n shows bit n of the switches: 2 | 8 ticks boxes 1 and 3. In 4 | 32 only box 2 is
    // ticked, since 32 has no box, and the check above makes sure that bit is still there after
    // the load. -1 ticks all five.
    for (int n = 0; n < 5; ++n) EXPECT_EQ(d.CheckVarie(n).value(), (a.varie >> n) & 1) << "CheckVarie(" << n << ")";
    // The group follows the mode itself and not the selected button: modes -1 and 7 select button
    // 2 as well, yet the group stays disabled for them.
    const bool immagine = a.modo == ModoImmagine;
    for (const rt::Control* c :
         {static_cast<const rt::Control*>(&d.FrameFile), static_cast<const rt::Control*>(&d.CmdSfoglia),
          static_cast<const rt::Control*>(&d.TxtFile), static_cast<const rt::Control*>(&d.CheckVarie(2)),
          static_cast<const rt::Control*>(&d.CheckVarie(4))}) {
        EXPECT_EQ(c->enabled(), immagine);
        // Checked beside the control's own flag because a Qt widget also counts as disabled when
        // its parent is.
        EXPECT_EQ(c->widget()->isEnabled(), immagine);
    }
    for (const rt::Control* c :
         {static_cast<const rt::Control*>(&d.CheckVarie(0)), static_cast<const rt::Control*>(&d.CmdOk),
          static_cast<const rt::Control*>(&d.OptGioco(0)), static_cast<const rt::Control*>(&d.CmdColore(1))})
        EXPECT_TRUE(c->widget()->isEnabled()) << "outside the picture group everything stays enabled";
    EXPECT_EQ(d.TxtFile.text(), ps.modulo.FileImmagine);
    EXPECT_FALSE(d.Img.picture().isEmpty()) << "the load shows the preview in every mode";
    EXPECT_EQ(d.LblColore(0).backColor(), 0x00102030);
    EXPECT_EQ(d.LblColore(1).backColor(), 0x00A0B0C0);
    EXPECT_TRUE(d.CmdFine.visible());
    EXPECT_EQ(d.VScroll1.value(), 0);
    EXPECT_EQ(d.HScroll1.value(), 0);
    EXPECT_EQ(d.FramePrincipale.left(), 0);
    EXPECT_EQ(d.FramePrincipale.top(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modi, CaricamentoTest,
                         ::testing::Values(Apertura{0, 1, 0}, Apertura{1, 0, 1}, Apertura{2, 31, 2},
                                           Apertura{2, 2 | 8, 2}, Apertura{1, 4 | 32, 1},
                                           // every bit set, and a mode no opener leaves
                                           Apertura{0, -1, 0}, Apertura{-1, 16, 2}, Apertura{7, 0, 2}));

TEST_F(FrmGrigliaMosseTest, WithoutContinuaTheLoadHidesFineGioco) {
    ps.modulo.Continua = false;
    FrmGrigliaMosse& d = carica();
    EXPECT_FALSE(d.CmdFine.visible());
    EXPECT_FALSE(ps.modulo.Continua);
}

TEST_F(FrmGrigliaMosseTest, AnEmptyStoredPathLeavesBoxAndPreviewEmpty) {
    FrmGrigliaMosse& d = carica();
    EXPECT_EQ(d.TxtFile.text(), QString());
    EXPECT_TRUE(d.Img.picture().isEmpty());
    // With no picture the preview keeps its design size.
    EXPECT_EQ(d.Img.width(), 4215);
    EXPECT_EQ(d.Img.height(), 1815);
}

// ---------------------------------------------------------------------------
// The player's clicks

TEST_F(FrmGrigliaMosseTest, TheModeButtonsSetModoAndGreyThePictureGroupKeepingItsContent) {
    ps.modulo.Modo = ModoImmagine;
    ps.modulo.Varie = VarieDelimita | VarieAdattaSchermo;
    ps.modulo.FileImmagine = salva(immagine(400, 300), file("foto.jpg"), "JPEG");
    FrmGrigliaMosse& d = apri();
    // The cache key identifies the image's content in memory. A preview loaded again from the same
    // file would have another key, so an equal key shows the picture was not reloaded.
    const qint64 anteprima = d.Img.picture().image().cacheKey();
    ASSERT_FALSE(d.Img.picture().isEmpty());

    // Starting from mode 2, this order goes through each of the six changes between two different
    // modes once: 2 to 0, 0 to 1, 1 to 2, 2 to 1, 1 to 0 and 0 to 2.
    for (int i : {0, 1, 2, 1, 0, 2}) {
        SCOPED_TRACE(i);
        clicca(d.OptGioco(i));
        EXPECT_EQ(ps.modulo.Modo, i);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(d.OptGioco(j).value(), j == i);
        const bool attivo = i == ModoImmagine;
        EXPECT_EQ(d.FrameFile.widget()->isEnabled(), attivo);
        EXPECT_EQ(d.CmdSfoglia.widget()->isEnabled(), attivo);
        EXPECT_EQ(d.TxtFile.widget()->isEnabled(), attivo);
        EXPECT_EQ(d.CheckVarie(2).widget()->isEnabled(), attivo);
        EXPECT_EQ(d.CheckVarie(4).widget()->isEnabled(), attivo);
        EXPECT_EQ(d.TxtFile.text(), ps.modulo.FileImmagine);
        EXPECT_EQ(d.Img.picture().image().cacheKey(), anteprima) << "the preview is kept, not rebuilt";
        EXPECT_EQ(d.CheckVarie(2).value(), 1);
        EXPECT_EQ(d.CheckVarie(4).value(), 1);
        EXPECT_EQ(ps.modulo.Varie, VarieDelimita | VarieAdattaSchermo);
    }
    // A greyed browse button does not open the file dialog: the script has
    // no file dialog, so one would fail the test.
    clicca(d.OptGioco(0));
    clicca(d.CmdSfoglia);
    // A disabled box must ignore the click, or its switch would be taken out of Varie here.
    clicca(d.CheckVarie(2));
    EXPECT_EQ(ps.modulo.Varie, VarieDelimita | VarieAdattaSchermo);
}

// The parameter is the index of the box, which is also the number of its bit in Varie.
class InterruttoreTest : public DialogoTest, public ::testing::WithParamInterface<int> {};

TEST_P(InterruttoreTest, TheBoxAddsAndTakesOutItsOwnSwitchOnly) {
    const int n = GetParam();
    const int16_t b = int16_t(1 << n);
    // Boxes 2 and 4 belong to the picture group and answer clicks only in this mode.
    ps.modulo.Modo = ModoImmagine;
    // No switch set, all five set, and a value with bit 6, which has no box and must survive both
    // clicks.
    for (int16_t prima : {int16_t(0), int16_t(31), int16_t(64 | 1)}) {
        SCOPED_TRACE(prima);
        ps.modulo.Varie = prima;
        FrmGrigliaMosse& d = apri();
        clicca(d.CheckVarie(n));
        // One click flips the box's own bit and nothing else: from 65, box 0 gives 64 and box 3
        // gives 73. The second click brings the old value back.
        EXPECT_EQ(ps.modulo.Varie, int16_t(prima ^ b));
        EXPECT_EQ(d.CheckVarie(n).value(), (prima & b) ? 0 : 1);
        clicca(d.CheckVarie(n));
        EXPECT_EQ(ps.modulo.Varie, prima);
        d.unload(rt::CloseKind::Program);
    }
}

// The upper end is excluded, so this covers boxes 0 to 4.
INSTANTIATE_TEST_SUITE_P(Caselle, InterruttoreTest, ::testing::Range(0, 5));

TEST_F(FrmGrigliaMosseTest, ASwitchTickedBeforeIniziaGiocoStaysForTheNextDialog) {
    {
        FrmGrigliaMosse& d = apri();
        clicca(d.CheckVarie(1));
        clicca(d.CmdOk);
        EXPECT_FALSE(d.isLoaded());
    }
    // The initial 1 with the 2 of the ticked box makes 3. It is read from ps.modulo, from which
    // the second dialog, a new object, ticks its box.
    EXPECT_EQ(ps.modulo.Varie, VarieRidimensiona | VarieElimina);
    FrmGrigliaMosse& d = apri();
    EXPECT_EQ(d.CheckVarie(1).value(), 1);
}

// ---------------------------------------------------------------------------
// Closing

TEST_F(FrmGrigliaMosseTest, IniziaGiocoAndFineGiocoSetContinuaAndUnload) {
    {
        FrmGrigliaMosse& d = apri();
        clicca(d.CmdOk);
        // Unloading does not destroy the object; the fixture owns it until the next apri()
        // replaces it, so d can still be questioned here but not after that.
        EXPECT_FALSE(d.isLoaded());
        EXPECT_FALSE(d.widget()->isVisible());
        EXPECT_TRUE(ps.modulo.Continua);
    }
    FrmGrigliaMosse& d = apri();
    clicca(d.CmdFine);
    EXPECT_FALSE(d.isLoaded());
    EXPECT_FALSE(ps.modulo.Continua);
}

TEST_F(FrmGrigliaMosseTest, TheCloseBoxEndsPlayOtherClosingsLeaveContinua) {
    {
        FrmGrigliaMosse& d = apri();
        clicca(d.OptGioco(1));
        d.widget()->close();  // what the close box and the window menu send
        EXPECT_FALSE(d.isLoaded());
        EXPECT_FALSE(ps.modulo.Continua);
        EXPECT_EQ(ps.modulo.Modo, ModoNumeriPiccoli) << "nothing is undone by the close box";
    }
    for (rt::CloseKind tipo : {rt::CloseKind::Program, rt::CloseKind::Session}) {
        // The close box has just set Continua to false, and the first of these closings would
        // leave it so. Each round starts from true to show that the closing itself does not touch
        // it.
        ps.modulo.Continua = true;
        FrmGrigliaMosse& d = apri();
        d.unload(tipo);
        EXPECT_FALSE(d.isLoaded());
        EXPECT_TRUE(ps.modulo.Continua);
    }
}

struct Controllo {
    const char* caso;
    // A function and not a fixed text, because the path lies in the temporary folder of the
    // running test, which does not exist yet when the parameters are listed. It also writes the
    // file where the case needs one.
    std::function<QString(DialogoTest&)> percorso;  // the path typed into the box
    QString messaggio;                              // "" when the dialog closes
};

class IniziaGiocoTest : public DialogoTest, public ::testing::WithParamInterface<Controllo> {
public:
    // Hands the running fixture to the case, which reaches the folder through the public file().
    QString percorsoDi(const Controllo& c) { return c.percorso(*this); }
};

TEST_P(IniziaGiocoTest, InPictureModeChecksNameFileAndPictureInThisOrder) {
    const Controllo c = GetParam();
    ps.modulo.Modo = ModoImmagine;
    // Worked out before the dialog opens, so the file is already on disk when its path is typed.
    const QString percorso = percorsoDi(c);
    FrmGrigliaMosse& d = apri();
    // The preview follows the typing and reports an unreadable picture by itself. For such a file
    // two messages come, first the preview's and then the one of "Inizia gioco", and they are
    // scripted in that order. A missing file or an empty path gives only the second.
    if (esitoCaricamento(percorso.trimmed()) == rt::codes::InvalidPicture)
        ps.ui.expectMessage(rt::describeFailure(rt::codes::InvalidPicture));
    QTest::keyClicks(d.TxtFile.widget(), percorso);
    if (!c.messaggio.isEmpty()) ps.ui.expectMessage(c.messaggio);
    clicca(d.CmdOk);
    if (c.messaggio.isEmpty()) {
        EXPECT_FALSE(d.isLoaded());
        EXPECT_TRUE(ps.modulo.Continua);
    } else {
        EXPECT_TRUE(d.isLoaded()) << "a failed check leaves the dialog open";
        EXPECT_TRUE(d.widget()->isVisible());
        EXPECT_TRUE(ps.modulo.Continua);
        EXPECT_EQ(ps.modulo.Modo, ModoImmagine);
        // Title and style are those of the last message, so for the unreadable file they belong to
        // the check made by "Inizia gioco".
        EXPECT_EQ(ps.ui.lastTitle, kScorrino);
        EXPECT_EQ(ps.ui.lastStyle, rt::msgbox::OkOnly);
    }
    EXPECT_TRUE(ps.ui.finished()) << "expected messages that never came";
}

// The cases follow the order of the checks: blanks alone count as no name, a folder as a file not
// found, and an existing file without a picture fails last. Blanks around a good path do no harm.
INSTANTIATE_TEST_SUITE_P(
    Percorsi, IniziaGiocoTest,
    ::testing::Values(
        Controllo{"empty", [](DialogoTest&) { return QString(); }, "Immettere un nome di file"},
        Controllo{"blanks", [](DialogoTest&) { return QStringLiteral("    "); }, "Immettere un nome di file"},
        Controllo{"no such file", [](DialogoTest& t) { return t.file(QStringLiteral("manca.bmp")); },
                  "File non trovato"},
        Controllo{"a folder", [](DialogoTest& t) { return t.file(QString()); }, "File non trovato"},
        Controllo{"no picture",
                  [](DialogoTest& t) { return scriviFile(t.file("testo.jpg"), "solo testo, niente immagine\n"); },
                  "Immagine non valida"},
        Controllo{"a picture", [](DialogoTest& t) { return salva(immagine(64, 48), t.file("ok.bmp"), "BMP"); },
                  QString()},
        Controllo{"a picture between blanks",
                  [](DialogoTest& t) { return "  " + salva(immagine(64, 48), t.file("ok2.bmp"), "BMP") + "  "; },
                  QString()}),
    [](const ::testing::TestParamInfo<Controllo>& i) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so "no such
        // file" becomes "no_such_file". Two cases must not end up with the same name.
        std::string n = i.param.caso;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(FrmGrigliaMosseTest, InTheNumberModesIniziaGiocoClosesWhateverThePathHolds) {
    const QString testo = scriviFile(file("testo.jpg"), "niente\n");
    const QString percorsi[] = {QString(), QStringLiteral("   "), file("manca.bmp"), testo};
    for (int16_t modo : {ModoNumeri, ModoNumeriPiccoli}) {
        for (const QString& percorso : percorsi) {
            SCOPED_TRACE(percorso.toStdString() + " in mode " + std::to_string(modo));
            ps.modulo.Modo = modo;
            ps.modulo.FileImmagine = percorso;
            // Only this path names an existing file that is no picture. The load shows the preview
            // in the number modes too, so its message comes while the dialog opens and must be
            // scripted before apri(). The click on "Inizia gioco" adds none.
            if (percorso == testo) ps.ui.expectMessage(rt::describeFailure(rt::codes::InvalidPicture));
            FrmGrigliaMosse& d = apri();
            clicca(d.CmdOk);
            EXPECT_FALSE(d.isLoaded());
            EXPECT_TRUE(ps.modulo.Continua);
        }
    }
}

TEST_F(FrmGrigliaMosseTest, APictureModeDialogWithAReadablePictureStartsAtOnce) {
    ps.modulo.Modo = ModoImmagine;
    // The path comes from the settings and is not typed, so the checks must accept what the load
    // put into the box.
    ps.modulo.FileImmagine = salva(immagine(120, 90), file("pronta.jpg"), "JPEG");
    FrmGrigliaMosse& d = apri();
    clicca(d.CmdOk);
    EXPECT_FALSE(d.isLoaded());
    EXPECT_TRUE(ps.modulo.Continua);
}

// ---------------------------------------------------------------------------
// The keyboard

TEST_F(FrmGrigliaMosseTest, EnterStartsTheGameFromWhereverTheFocusIsButAnotherButton) {
    {
        FrmGrigliaMosse& d = apri();
        QTest::keyClick(d.widget(), Qt::Key_Escape);
        QTest::keyClick(d.TxtFile.widget(), Qt::Key_Escape);
        EXPECT_TRUE(d.isLoaded()) << "no button answers Esc";
        QTest::keyClick(d.TxtFile.widget(), Qt::Key_Return);
        EXPECT_FALSE(d.isLoaded());
        EXPECT_TRUE(ps.modulo.Continua);
    }
    {
        FrmGrigliaMosse& d = apri();
        // A command button with the focus answers Enter itself, so play ends although "Inizia
        // gioco" is the default button.
        QTest::keyClick(d.CmdFine.widget(), Qt::Key_Return);  // "Fine gioco" has the focus
        EXPECT_FALSE(d.isLoaded());
        EXPECT_FALSE(ps.modulo.Continua);
    }
    {
        // "Fine gioco" has just cleared Continua in the block above.
        ps.modulo.Continua = true;
        ps.modulo.Modo = ModoImmagine;
        FrmGrigliaMosse& d = apri();
        // Picture mode with an empty path makes the press visible: Enter on the check box must
        // reach "Inizia gioco", whose first check then raises this message and keeps the dialog
        // open.
        ps.ui.expectMessage(QStringLiteral("Immettere un nome di file"));
        QTest::keyClick(d.CheckVarie(0).widget(), Qt::Key_Return);
        EXPECT_TRUE(d.isLoaded()) << "Enter ran the checks of Inizia gioco";
        EXPECT_EQ(ps.modulo.Varie, VarieRidimensiona) << "Enter does not tick the box";
    }
}

}  // namespace

// The dialog's controls on their own: option buttons grouped by container,
// check boxes and text boxes whose events come also when code sets them,
// the default button and Enter, labels showing their colour, the grid and
// the common dialog.

#include "dialogo.h"
#include "runtime/common_dialog.h"
#include "runtime/dialog_controls.h"
#include "runtime/grid.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QTableWidget>
#include <QWidget>

using namespace dialogo_test;

namespace {

// A window of its own for the controls under test; the test shows it once
// its controls are in, as a window is shown after its design.
class ControlliTest : public ::testing::Test {
protected:
    ControlliTest() { finestra.resize(400, 300); }
    void mostra() { finestra.show(); }
    QWidget finestra;
};

// The widgets that Tab reaches from `da`, in turn: the focus chain without
// the widgets that take no focus by Tab.
std::vector<QWidget*> ordineTab(QWidget* da, int quanti) {
    std::vector<QWidget*> visti;
    QWidget* w = da;
    for (int passi = 0; int(visti.size()) < quanti && passi < 1000; ++passi) {
        w = w->nextInFocusChain();
        if (w->focusPolicy() & Qt::TabFocus) visti.push_back(w);
    }
    return visti;
}

int codiceFallimento(const std::function<void()>& passo) {
    try {
        passo();
    } catch (const rt::Failure& f) {
        return f.code();
    }
    return 0;
}

TEST_F(ControlliTest, OptionButtonsOfOneContainerFormOneGroupAndClickWhenSelected) {
    QWidget altro(&finestra);
    altro.setGeometry(200, 0, 200, 100);
    altro.show();
    rt::OptionButton a(&finestra, QStringLiteral("a")), b(&finestra, QStringLiteral("b")),
        c(&altro, QStringLiteral("c"));
    a.move(0, 0, 1500, 255);
    b.move(0, 300, 1500, 255);
    c.move(0, 0, 1500, 255);
    mostra();
    std::vector<std::string> clic;
    a.events.click = [&] { clic.push_back("a"); };
    b.events.click = [&] { clic.push_back("b"); };
    c.events.click = [&] { clic.push_back("c"); };

    a.setValue(true);  // by code: Click, as on the platform
    c.setValue(true);  // another container, another group
    EXPECT_TRUE(a.value());
    EXPECT_TRUE(c.value());
    clicca(b);  // the player
    EXPECT_FALSE(a.value()) << "selecting b must clear a of the same container";
    EXPECT_TRUE(b.value());
    EXPECT_TRUE(c.value()) << "a button of another container keeps its selection";
    clicca(b);  // already selected: no change, no Click
    b.setValue(true);
    EXPECT_EQ(clic, (std::vector<std::string>{"a", "c", "b"}));

    b.setValue(false);  // code may leave a group with none selected
    EXPECT_FALSE(a.value());
    EXPECT_FALSE(b.value());
    EXPECT_EQ(clic.size(), 3u) << "clearing raises no Click";
}

TEST_F(ControlliTest, CheckBoxClicksWhenItsValueChangesByThePlayerOrByCode) {
    rt::CheckBox box(&finestra, QStringLiteral("Una casella con una didascalia lunga"));
    box.move(0, 0, 2000, 495);
    mostra();
    std::vector<int16_t> visti;
    box.events.click = [&] { visti.push_back(box.value()); };

    box.setValue(rt::CheckBox::Checked);
    box.setValue(rt::CheckBox::Checked);  // no change, no Click
    // The whole box answers the mouse, also far right of the caption.
    QTest::mouseClick(box.widget(), Qt::LeftButton, {}, QPoint(box.widget()->width() - 2, box.widget()->height() / 2));
    box.setValue(rt::CheckBox::Unchecked);  // already clear: no Click
    box.setValue(rt::CheckBox::Checked);
    clicca(box);
    EXPECT_EQ(visti, (std::vector<int16_t>{1, 0, 1, 0}));
    EXPECT_EQ(box.value(), rt::CheckBox::Unchecked);

    for (int16_t sbagliato : {int16_t(-1), int16_t(2), int16_t(255)})
        EXPECT_EQ(codiceFallimento([&] { box.setValue(sbagliato); }), rt::codes::InvalidProperty) << sbagliato;
    EXPECT_EQ(box.value(), rt::CheckBox::Unchecked) << "an invalid value changes nothing";
}

TEST_F(ControlliTest, TextBoxRaisesChangeAtEveryKeystrokeAndForATextSetByCodeThatDiffers) {
    rt::TextBox box(&finestra);
    box.move(0, 0, 3000, 285);
    mostra();
    QStringList visti;
    box.change = [&] { visti << box.text(); };

    box.setText(QStringLiteral("abc"));
    box.setText(QStringLiteral("abc"));  // the same text: no Change
    QTest::keyClicks(box.widget(), QStringLiteral("de"));
    QTest::keyClick(box.widget(), Qt::Key_Backspace);
    box.setText(QString());
    EXPECT_EQ(visti, (QStringList{"abc", "abcd", "abcde", "abcd", ""}));

    // No length limit worth the name: a long path stays whole.
    const QString lungo(40000, QLatin1Char('x'));
    box.setText(lungo);
    EXPECT_EQ(box.text().size(), lungo.size());
}

TEST_F(ControlliTest, EnterPressesTheDefaultButtonUnlessAnotherCommandButtonHasTheFocus) {
    rt::TextBox testo(&finestra);
    rt::CheckBox casella(&finestra, QStringLiteral("casella"));
    rt::CommandButton ok(&finestra, QStringLiteral("OK")), altro(&finestra, QStringLiteral("Altro"));
    testo.move(0, 0, 1500, 285);
    casella.move(0, 400, 1500, 255);
    ok.move(0, 800, 1000, 375);
    altro.move(1200, 800, 1000, 375);
    ok.setDefault(true);
    mostra();
    std::vector<std::string> clic;
    ok.events.click = [&] { clic.push_back("ok"); };
    altro.events.click = [&] { clic.push_back("altro"); };

    QTest::keyClick(&finestra, Qt::Key_Return);        // the window itself
    QTest::keyClick(testo.widget(), Qt::Key_Return);   // a text box passes Enter on
    QTest::keyClick(casella.widget(), Qt::Key_Enter);  // so does a check box, keypad Enter too
    QTest::keyClick(altro.widget(), Qt::Key_Return);   // another command button answers itself
    QTest::keyClick(ok.widget(), Qt::Key_Return);      // the default one with the focus: once
    EXPECT_EQ(clic, (std::vector<std::string>{"ok", "ok", "ok", "altro", "ok"}));

    clic.clear();
    QTest::keyClick(&finestra, Qt::Key_Escape);  // no button answers Esc
    QTest::keyClick(testo.widget(), Qt::Key_Escape);
    ok.setEnabled(false);  // a greyed default button does not answer
    QTest::keyClick(testo.widget(), Qt::Key_Return);
    ok.setEnabled(true);
    ok.setVisible(false);  // nor a hidden one
    QTest::keyClick(testo.widget(), Qt::Key_Return);
    ok.setVisible(true);
    ok.setDefault(false);
    QTest::keyClick(testo.widget(), Qt::Key_Return);
    EXPECT_TRUE(clic.empty()) << "pressed: " << clic.size();
}

TEST_F(ControlliTest, LabelShowsItsBackColourInsideItsBorder) {
    rt::Label etichetta(&finestra);
    etichetta.move(0, 0, 900, 375);
    etichetta.setBorderStyle(1);
    mostra();
    for (int32_t colore : {int32_t(3972085), int32_t(9541184), int32_t(0x00FF0000), int32_t(0)}) {
        etichetta.setBackColor(colore);
        EXPECT_EQ(etichetta.backColor(), colore);
        const QImage vista = etichetta.widget()->grab().toImage();
        ASSERT_EQ(vista.size(), QSize(60, 25));
        EXPECT_EQ(rt::valueFromColor(vista.pixelColor(30, 12)), colore) << "inside the label";
        EXPECT_EQ(vista.pixelColor(0, 12), QColor(Qt::black)) << "the border's left line";
    }
    EXPECT_EQ(codiceFallimento([&] { etichetta.setBorderStyle(2); }), rt::codes::InvalidProperty);
}

TEST_F(ControlliTest, TabWalksControlsInTheOrderListed) {
    rt::CommandButton a(&finestra, QStringLiteral("a")), b(&finestra, QStringLiteral("b"));
    rt::Label etichetta(&finestra);  // takes no focus: Tab passes it by
    rt::CommandButton c(&finestra, QStringLiteral("c"));
    // Created a, b, c: the listed order, not the creation order, rules.
    rt::applyTabOrder({&b, &etichetta, &c, &a});
    EXPECT_EQ(ordineTab(b.widget(), 3), (std::vector<QWidget*>{c.widget(), a.widget(), b.widget()}));
    EXPECT_EQ(b.tabIndex(), 0);
    EXPECT_EQ(etichetta.tabIndex(), 1);
    EXPECT_EQ(c.tabIndex(), 2);
    EXPECT_EQ(a.tabIndex(), 3);
}

// ---------------------------------------------------------------------------

rt::GridDesign griglia11x6() {
    rt::GridDesign d;
    d.rows = 11;
    d.cols = 6;
    d.fixedRows = 1;
    d.fixedCols = 0;
    return d;
}

TEST_F(ControlliTest, GridWritesTheCurrentCellAndReportsColumnWidthsInTwipsAsSet) {
    rt::Grid g(&finestra, griglia11x6());
    g.move(0, 0, 6735, 3255);
    mostra();
    EXPECT_EQ(g.rows(), 11);
    EXPECT_EQ(g.cols(), 6);
    EXPECT_EQ(g.row(), 1) << "the current cell starts below the fixed row";
    EXPECT_EQ(g.col(), 0);

    for (int r : {0, 5, 10}) {
        g.setRow(r);
        for (int c = 0; c < 6; ++c) {
            g.setCol(c);
            g.setText(QStringLiteral("%1,%2").arg(r).arg(c));
        }
    }
    auto* tabella = static_cast<QTableWidget*>(g.widget());
    EXPECT_EQ(tabella->item(0, 0)->text(), QStringLiteral("0,0"));
    EXPECT_EQ(tabella->item(5, 3)->text(), QStringLiteral("5,3"));
    EXPECT_EQ(tabella->item(10, 5)->text(), QStringLiteral("10,5"));
    g.setRow(5);
    g.setCol(3);
    EXPECT_EQ(g.text(), QStringLiteral("5,3"));
    EXPECT_TRUE(tabella->item(5, 3)->isSelected()) << "the current cell is highlighted";
    EXPECT_FALSE(tabella->item(0, 3)->flags() & Qt::ItemIsSelectable) << "fixed cells are never selected";
    EXPECT_TRUE(tabella->showGrid());

    const double larghezze[] = {1150, 2200, 1000, 800, 1400, 1000};
    for (int c = 0; c < 6; ++c) g.setColWidth(c, larghezze[c]);
    double somma = 0;
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(g.colWidth(c), larghezze[c]) << "column " << c;
        EXPECT_EQ(tabella->columnWidth(c), rt::pixelsFromTwips(larghezze[c])) << "column " << c;
        somma += g.colWidth(c);
    }
    EXPECT_EQ(somma, 7550);

    // A click of the player moves the current cell too.
    const QRect cella = tabella->visualItemRect(tabella->item(7, 2));
    QTest::mouseClick(tabella->viewport(), Qt::LeftButton, {}, cella.center());
    EXPECT_EQ(g.row(), 7);
    EXPECT_EQ(g.col(), 2);

    g.setHeight(3200);
    EXPECT_EQ(g.height(), 3200);
    EXPECT_EQ(g.widget()->height(), 213);
}

TEST_F(ControlliTest, GridRightAlignsAColumnBelowTheFixedRowOnly) {
    rt::Grid g(&finestra, griglia11x6());
    auto* tabella = static_cast<QTableWidget*>(g.widget());
    EXPECT_EQ(g.colAlignment(2), rt::Grid::AlignLeft);
    g.setColAlignment(2, rt::Grid::AlignRight);
    EXPECT_EQ(g.colAlignment(2), rt::Grid::AlignRight);
    for (int r = 1; r < 11; ++r)
        EXPECT_TRUE(Qt::Alignment(tabella->item(r, 2)->textAlignment()) & Qt::AlignRight) << "row " << r;
    EXPECT_TRUE(Qt::Alignment(tabella->item(0, 2)->textAlignment()) & Qt::AlignLeft) << "the header keeps its own";
    EXPECT_TRUE(Qt::Alignment(tabella->item(5, 1)->textAlignment()) & Qt::AlignLeft) << "other columns keep theirs";
}

TEST_F(ControlliTest, GridRefusesCellsAndValuesOutsideItsDesign) {
    rt::Grid g(&finestra, griglia11x6());
    const std::pair<const char*, std::function<void()>> passi[] = {
        {"Row 11", [&] { g.setRow(11); }},
        {"Row -1", [&] { g.setRow(-1); }},
        {"Col 6", [&] { g.setCol(6); }},
        {"ColWidth(6)", [&] { g.setColWidth(6, 100); }},
        {"ColWidth(0) = -5", [&] { g.setColWidth(0, -5); }},
        {"ColWidth(-1) read", [&] { (void)g.colWidth(-1); }},
        {"ColAlignment 7", [&] { g.setColAlignment(0, 7); }},
    };
    for (const auto& [nome, passo] : passi) EXPECT_EQ(codiceFallimento(passo), rt::codes::InvalidProperty) << nome;
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 0);
}

TEST_F(ControlliTest, GridTextIsAFixedPitchFontOfNineAndThreeQuarterPoints) {
    rt::Grid g(&finestra, griglia11x6());
    const QFont f = g.font();
    EXPECT_EQ(f.family(), QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 9.75);
    EXPECT_EQ(f.weight(), QFont::Normal);
    EXPECT_FALSE(f.italic());
    // The leading blanks of the headers line up only in a fixed-pitch face.
    EXPECT_TRUE(QFontInfo(f).fixedPitch()) << "resolved to " << QFontInfo(f).family().toStdString();
}

// ---------------------------------------------------------------------------

TEST(ComDlg, ShowOpenHandsTheSettingsToTheDialogAndReturnsTheChosenPath) {
    ProgramState ps;
    rt::CommonDialog dlg(ps.platform);
    dlg.setFileName(QStringLiteral("/tmp/prima.bmp"));
    dlg.setFilter(kFiltro);
    dlg.setInitDir(QStringLiteral("/tmp"));
    dlg.setFlags(4);
    ps.ui.expectOpenFile(QStringLiteral("/home/giocatore/foto.jpg"));
    dlg.showOpen();
    EXPECT_EQ(dlg.fileName(), QStringLiteral("/home/giocatore/foto.jpg"));
    EXPECT_EQ(ps.ui.lastFileRequest.fileName, QStringLiteral("/tmp/prima.bmp"));
    EXPECT_EQ(ps.ui.lastFileRequest.filter, kFiltro);
    EXPECT_EQ(ps.ui.lastFileRequest.initialDir, QStringLiteral("/tmp"));
    EXPECT_EQ(ps.ui.lastFileRequest.flags, 4);
}

TEST(ComDlg, ACancelledDialogFailsWithItsCancelCodeAndChangesNothing) {
    ProgramState ps;
    rt::CommonDialog dlg(ps.platform);
    dlg.setFileName(QStringLiteral("/tmp/prima.bmp"));
    dlg.setColor(0x123456);
    dlg.setFlags(3);
    ps.ui.expectOpenFile(std::nullopt).expectColour(std::nullopt).expectColour(0x00ABCDEF);
    EXPECT_EQ(codiceFallimento([&] { dlg.showOpen(); }), rt::codes::Cancel);
    EXPECT_EQ(dlg.fileName(), QStringLiteral("/tmp/prima.bmp"));
    EXPECT_EQ(codiceFallimento([&] { dlg.showColor(); }), rt::codes::Cancel);
    EXPECT_EQ(dlg.color(), 0x123456);
    EXPECT_EQ(ps.ui.lastColourInitial, 0x123456);
    EXPECT_EQ(ps.ui.lastColourFlags, 3);
    dlg.showColor();
    EXPECT_EQ(dlg.color(), 0x00ABCDEF);
}

}  // namespace

namespace {

// Command buttons, check boxes and option buttons click for the left button
// alone, as on the platform; the right and the middle button raise nothing.
TEST_F(ControlliTest, ButtonsAndBoxesClickForTheLeftButtonAlone) {
    rt::CommandButton pulsante(&finestra, QStringLiteral("Inizia gioco"));
    rt::CheckBox casella(&finestra, QStringLiteral("Mouse molto sensibile"));
    rt::OptionButton opzione(&finestra, QStringLiteral("Con numeri piccoli"));
    pulsante.move(0, 0, 1500, 375);
    casella.move(0, 600, 1500, 300);
    opzione.move(0, 1200, 1500, 300);
    mostra();
    std::vector<std::string> clic;
    pulsante.events.click = [&] { clic.push_back("pulsante"); };
    casella.events.click = [&] { clic.push_back("casella"); };
    opzione.events.click = [&] { clic.push_back("opzione"); };
    for (Qt::MouseButton tasto : {Qt::RightButton, Qt::MiddleButton}) {
        for (const rt::Control* c : std::initializer_list<const rt::Control*>{&pulsante, &casella, &opzione})
            QTest::mouseClick(c->widget(), tasto);
    }
    EXPECT_TRUE(clic.empty()) << clic.size() << " clicks by the right or middle button";
    EXPECT_EQ(casella.value(), rt::CheckBox::Unchecked);
    EXPECT_FALSE(opzione.value());
    for (const rt::Control* c : std::initializer_list<const rt::Control*>{&pulsante, &casella, &opzione})
        QTest::mouseClick(c->widget(), Qt::LeftButton);
    EXPECT_EQ(clic, (std::vector<std::string>{"pulsante", "casella", "opzione"}));
}

}  // namespace

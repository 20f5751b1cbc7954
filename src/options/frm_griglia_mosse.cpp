/*
 * Lays out and serves the dialog that shows the ranking grid and lets the player choose the game
 * mode, the option switches, the picture file and the colours. The constructor builds the controls
 * and connects their handlers; onLoad then copies the shared settings from modulo_ into them. From
 * there the handlers write each choice straight back into modulo_, so closing has nothing left to
 * gather. Continua carries the player's answer, play on or end, out of the dialog. The picture
 * path drives the preview through TxtFile_Change, and CmdOk_Click relies on that preview to judge
 * the picture.
 */
#include "options/frm_griglia_mosse.h"

#include "layout/scorrimento.h"
#include "options/impostazioni.h"
#include "runtime/failure.h"
#include "runtime/platform.h"

#include <QFont>
#include <QScopedValueRollback>

namespace scorrino {

namespace {

const QString kFiltroImmagini = QStringLiteral("File immagine |*.bmp;*.jpg;*.gif|Tutti i file (*.*)|*.*");
constexpr int32_t kFlagsApri = 4;    // the read-only check box hidden
constexpr int32_t kFlagsColore = 3;  // start on the colour given, custom colours shown

// Row 0 is the fixed header, which leaves ten rows for the ten ranking slots.
rt::GridDesign disegnoGriglia() {
    rt::GridDesign d;
    d.rows = 11;
    d.cols = 6;
    d.fixedRows = 1;
    d.fixedCols = 0;
    d.fontFamily = QStringLiteral("Courier New");
    d.fontPoints = 9.75;
    d.foreColor = rt::kSystemButtonText;
    d.backColor = 0x00FFFFFF;
    return d;
}

// Only blanks are trimmed, as the platform's Trim does: a tab is part of
// the name.
QString senzaSpazi(const QString& testo) {
    // The text kept is the half-open range from inizio to fine. For two blanks, "a b" and one
    // blank, inizio stops at 2 and fine at 5, so 3 characters remain and the inner blank stays. A
    // text of blanks alone lets inizio reach fine and gives an empty string.
    qsizetype inizio = 0, fine = testo.size();
    while (inizio < fine && testo.at(inizio) == QLatin1Char(' ')) ++inizio;
    while (fine > inizio && testo.at(fine - 1) == QLatin1Char(' ')) --fine;
    return testo.mid(inizio, fine - inizio);
}

// Makes one control inside the given container. The control arrays below use it both for element 0
// and in the function they are handed for making further elements.
template <class T>
std::unique_ptr<T> elemento(QWidget* contenitore) {
    return std::make_unique<T>(contenitore);
}

}  // namespace

rt::FormDesign FrmGrigliaMosse::disegno() {
    rt::FormDesign d;
    d.caption = QStringLiteral("Classifica dei primi 10");
    d.left = 510;
    d.top = 330;
    d.width = 8595;
    d.height = 6345;
    d.minimiseButton = false;
    d.maximiseButton = false;
    return d;
}

// Gives the content frame, the bars and the corner filler their design places. The bars and the
// filler are placed again by disponiBarre at each resize; the frame's size is not touched there.
void FrmGrigliaMosse::posizionaCornice(rt::Frame& principale, rt::ScrollBar& verticale, rt::ScrollBar& orizzontale,
                                       rt::Frame& buco) {
    verticale.move(8280, 4800, 255, 1215);
    orizzontale.move(5880, 6120, 1695, 255);
    buco.move(7560, 6000, 330, 375);
    principale.move(0, 0, 7935, 6255);
}

// Members are initialised in the order the class declares them, whatever the order written here.
// FramePrincipale must therefore be declared before the controls that take its client area, and
// FrameFile before TxtFile, CmdSfoglia and Img.
FrmGrigliaMosse::FrmGrigliaMosse(rt::Platform& platform, ModuloComune& modulo)
    : rt::Form(platform, disegno()),
      FramePrincipale(clientArea()),
      Grid1(FramePrincipale.clientArea(), disegnoGriglia()),
      OptGioco(elemento<rt::OptionButton>(FramePrincipale.clientArea()),
               [this] { return elemento<rt::OptionButton>(FramePrincipale.clientArea()); }),
      CmdOk(FramePrincipale.clientArea(), QStringLiteral("Inizia gioco")),
      CmdFine(FramePrincipale.clientArea(), QStringLiteral("Fine gioco")),
      CmdColore(elemento<rt::CommandButton>(FramePrincipale.clientArea()),
                [this] { return elemento<rt::CommandButton>(FramePrincipale.clientArea()); }),
      LblColore(elemento<rt::Label>(FramePrincipale.clientArea()),
                [this] { return elemento<rt::Label>(FramePrincipale.clientArea()); }),
      FrameFile(FramePrincipale.clientArea(), QStringLiteral("File immagine")),
      TxtFile(FrameFile.clientArea()),
      CmdSfoglia(FrameFile.clientArea(), QStringLiteral("Sfoglia")),
      Img(FrameFile.clientArea()),
      CheckVarie(elemento<rt::CheckBox>(FramePrincipale.clientArea()),
                 [this] { return elemento<rt::CheckBox>(FramePrincipale.clientArea()); }),
      HScroll1(clientArea(), rt::ScrollBar::Orientation::Horizontal),
      FrameBuco(clientArea()),
      VScroll1(clientArea(), rt::ScrollBar::Orientation::Vertical),
      ComDlg(platform),
      modulo_(modulo) {
    // The captions were laid out for the platform's 8-point dialog font,
    // narrower than Qt's default; Arial (Liberation Sans) at 7.5 points
    // takes the same room, so every caption fits its box. The grid keeps
    // its own font.
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPointSizeF(7.5);
    carattere.setStyleHint(QFont::SansSerif);
    widget()->setFont(carattere);

    posizionaCornice(FramePrincipale, VScroll1, HScroll1, FrameBuco);
    Grid1.move(0, 0, 6735, 3255);

    OptGioco(0).setCaption(QStringLiteral("Gioco con numeri"));
    OptGioco(0).move(1200, 3240, 1755, 195);
    OptGioco.load(1).setCaption(QStringLiteral("Con numeri piccoli"));
    OptGioco(1).move(1200, 3480, 1750, 255);
    OptGioco.load(2).setCaption(QStringLiteral("Gioco con immagine"));
    OptGioco(2).move(1200, 3720, 1750, 255);
    OptGioco(0).setValue(true);

    CmdOk.move(120, 3360, 1000, 375);
    CmdOk.setDefault(true);

    CheckVarie(0).setCaption(QStringLiteral("Ridimensiona automaticamente la finestra del gioco"));
    CheckVarie(0).move(120, 3960, 2895, 495);
    // The index of a check box is the number of its bit in Varie, so it must not follow the order
    // on the screen: box 3 stands for 8, VarieMouseSensibile.
    CheckVarie.load(1).setCaption(QStringLiteral("Elimina le impostazioni e record alla fine del gioco"));
    CheckVarie(1).move(120, 4440, 2895, 495);
    CheckVarie.load(3).setCaption(QStringLiteral("Mouse molto sensibile"));
    CheckVarie(3).move(120, 4920, 2895, 300);
    // Boxes 2 and 4 concern only the picture, so they go into FrameFile. Their positions below are
    // measured inside that frame.
    CheckVarie.load(2).setContainer(FrameFile.clientArea());
    CheckVarie(2).setCaption(QStringLiteral("Delimita le caselle"));
    CheckVarie(2).move(120, 2500, 1575, 300);
    CheckVarie.load(4).setContainer(FrameFile.clientArea());
    CheckVarie(4).setCaption(QStringLiteral("Adatta immagine allo schermo (solo se supera schermo)"));
    CheckVarie(4).move(1920, 2450, 2415, 405);

    CmdColore(0).setCaption(QStringLiteral("Colore sfondo"));
    CmdColore(0).move(120, 5280, 1125, 375);
    CmdColore.load(1).setCaption(QStringLiteral("Colore bordo"));
    CmdColore(1).move(120, 5760, 1125, 375);

    LblColore(0).setBorderStyle(1);
    LblColore(0).move(1320, 5280, 900, 375);
    LblColore.load(1).move(1320, 5760, 900, 375);

    CmdFine.move(2280, 5760, 900, 375);

    FrameFile.move(3360, 3240, 4455, 2895);
    TxtFile.move(120, 240, 3375, 285);
    CmdSfoglia.move(3600, 195, 800, 375);
    Img.move(120, 600, kLarghezzaAnteprima, kAltezzaAnteprima);
    Img.setStretch(true);

    // Array elements made after element 0 start hidden; at design all show.
    for (int i : {1, 2}) OptGioco(i).setVisible(true);
    for (int n : {1, 2, 3, 4}) CheckVarie(n).setVisible(true);
    CmdColore(1).setVisible(true);
    LblColore(1).setVisible(true);

    rt::applyTabOrder({&VScroll1,      &HScroll1,      &FrameBuco, &FramePrincipale, &FrameFile,    &TxtFile,
                       &CmdSfoglia,    &CheckVarie(2), &CmdFine,   &CmdColore(1),    &CmdColore(0), &CheckVarie(3),
                       &CheckVarie(1), &CheckVarie(0), &CmdOk,     &OptGioco(2),     &OptGioco(1),  &OptGioco(0),
                       &LblColore(1),  &LblColore(0),  &Grid1,     &CheckVarie(4)});

    collegaBarre(VScroll1, HScroll1, FramePrincipale);

    // Connected only after the controls have their starting values, so that the setup above, such
    // as choosing option 0, does not reach the handlers and overwrite modulo_.
    OptGioco.click = [this](int i) { OptGioco_Click(i); };
    CheckVarie.click = [this](int n) { CheckVarie_Click(n); };
    CmdOk.events.click = [this] { CmdOk_Click(); };
    CmdFine.events.click = [this] { CmdFine_Click(); };
    TxtFile.change = [this] { TxtFile_Change(); };
    CmdSfoglia.events.click = [this] { CmdSfoglia_Click(); };
    CmdColore.click = [this](int i) { CmdColore_Click(i); };
}

FrmGrigliaMosse::~FrmGrigliaMosse() = default;

// ---------------------------------------------------------------------------

void FrmGrigliaMosse::onLoad() {
    VScroll1.setValue(VScroll1.min());
    HScroll1.setValue(HScroll1.min());
    FramePrincipale.setLeft(0);
    FramePrincipale.setTop(0);

    {
        // While this is true the option and check box handlers return at once, so filling the
        // controls writes nothing back to modulo_. The previous value returns at the end of the
        // block, even when an exception leaves it.
        const QScopedValueRollback caricamento(caricamento_, true);
        if (modulo_.Modo == ModoNumeri) {
            OptGioco(0).setValue(true);
        } else if (modulo_.Modo == ModoNumeriPiccoli) {
            OptGioco(1).setValue(true);
        } else {
            OptGioco(2).setValue(true);
        }
        // Box n shows bit n: a Varie of 9, which is 8 + 1, checks boxes 0 and 3 and clears the
        // others.
        for (int n = 0; n < CheckVarie.count(); ++n)
            CheckVarie(n).setValue((modulo_.Varie & (1 << n)) ? rt::CheckBox::Checked : rt::CheckBox::Unchecked);
    }

    // The path goes in as the player's typing would: the change handling
    // trims it into FileImmagine and builds the preview.
    TxtFile.setText(modulo_.FileImmagine);

    // The button for ending is offered only when Continua was already true as the dialog loaded.
    CmdFine.setVisible(modulo_.Continua);
    abilitaFile(modulo_.Modo == ModoImmagine);
    LblColore(0).setBackColor(modulo_.ColoreSfondo);
    LblColore(1).setBackColor(modulo_.ColoreBordo);
}

void FrmGrigliaMosse::onResize() {
    // Outside the layout's guard: the grid always spans the content frame.
    Grid1.setWidth(FramePrincipale.width());
    // Only the range and place of the bars change here, worked in double precision. A frame 7935
    // twips wide in a client area of 5700 gives HScroll1 a Max of (7935 - (10830 - 7935)) / 1.9,
    // about 2653.
    disponiBarre(*this, FramePrincipale, VScroll1, HScroll1, FrameBuco, Precisione::Doppia);
}

// CmdOk_Click and CmdFine_Click set Continua first and then unload with CloseKind::Program, so
// their answer passes through here unchanged.
void FrmGrigliaMosse::onCloseRequest(rt::CloseKind kind) {
    // The close box ends the program; the dialog's own buttons and the end
    // of the session leave Continua as they found it.
    if (kind == rt::CloseKind::Player) modulo_.Continua = false;
}

// ---------------------------------------------------------------------------

void FrmGrigliaMosse::abilitaFile(bool abilita) {
    // Changes only what the player can reach. The path and the two picture switches stay in
    // modulo_, so they are still there when the player comes back to picture mode.
    FrameFile.setEnabled(abilita);
    CmdSfoglia.setEnabled(abilita);
    TxtFile.setEnabled(abilita);
    CheckVarie(2).setEnabled(abilita);
    CheckVarie(4).setEnabled(abilita);
}

void FrmGrigliaMosse::OptGioco_Click(int index) {
    if (caricamento_) return;
    // The option's index is the mode itself: 0 ModoNumeri, 1 ModoNumeriPiccoli, 2 ModoImmagine.
    modulo_.Modo = int16_t(index);
    abilitaFile(modulo_.Modo == ModoImmagine);
}

void FrmGrigliaMosse::CheckVarie_Click(int index) {
    if (caricamento_) return;
    if (index < 0 || index > CheckVarie.count() - 1) return;
    const int16_t b = int16_t(1 << index);
    // Any state other than Unchecked sets the bit. Clearing subtracts it, which is right only
    // because the test has found it set: with Varie at 11 and index 1, b is 2 and 9 remains. A bit
    // already clear is left alone.
    if (CheckVarie(index).value() != rt::CheckBox::Unchecked) {
        modulo_.Varie = int16_t(modulo_.Varie | b);
    } else if (modulo_.Varie & b) {
        modulo_.Varie = int16_t(modulo_.Varie - b);
    }
}

void FrmGrigliaMosse::messaggio(const QString& testo) {
    platform().ui().messageBox(testo, rt::msgbox::OkOnly, kTitoloApplicazione);
}

void FrmGrigliaMosse::CmdOk_Click() {
    // Only picture mode has something to check. Each failed check shows its message and returns
    // with the dialog still open and Continua unchanged.
    if (modulo_.Modo == ModoImmagine) {
        if (modulo_.FileImmagine.isEmpty()) {
            messaggio(QStringLiteral("Immettere un nome di file"));
            return;
        }
        if (!rt::fileExists(modulo_.FileImmagine)) {
            messaggio(QStringLiteral("File non trovato"));
            return;
        }
        // The preview holds the picture exactly when the path last set
        // loaded as one.
        if (Img.picture().isEmpty()) {
            messaggio(QStringLiteral("Immagine non valida"));
            return;
        }
    }
    modulo_.Continua = true;
    unload(rt::CloseKind::Program);
}

void FrmGrigliaMosse::CmdFine_Click() {
    modulo_.Continua = false;
    unload(rt::CloseKind::Program);
}

// ---------------------------------------------------------------------------

void FrmGrigliaMosse::TxtFile_Change() {
    // Runs at every change of the text, typed or set by code. Only the stored name is trimmed; the
    // text box keeps its blanks, so the player can type one in the middle of a name.
    const QString nome = senzaSpazi(TxtFile.text());
    modulo_.FileImmagine = nome;

    // Each step runs in the trap on its own, so a failing one does not stop those after it. The
    // image is hidden while it changes, and both ways out show it again.
    rt::FailureTrap trappola;
    trappola.run([&] { Img.setVisible(false); });
    trappola.run([&] {
        // AdattaImmagine only ever makes a side smaller. Without going back to the full box first,
        // the reduction made for one picture would carry over to the next.
        Img.setWidth(kLarghezzaAnteprima);
        Img.setHeight(kAltezzaAnteprima);
    });
    // A path still being typed often names no file yet, so the preview is emptied without a
    // message. CmdOk_Click reports a missing file when the player confirms.
    if (!rt::fileExists(nome)) {
        trappola.run([&] { Img.setPicture(rt::Picture()); });
        trappola.run([&] { Img.setVisible(true); });
        return;
    }
    // The preview is decoded at the size the box shows, not the file's:
    // a photograph of many megapixels must not stall each keystroke.
    const qreal scala = Img.widget()->devicePixelRatioF();
    // The decoding size is in device pixels: at a ratio of 1.5, a side of 200 logical pixels is
    // decoded at 300, which keeps the preview sharp on a scaled screen.
    const QSize riquadro(qRound(rt::pixelsFromTwips(kLarghezzaAnteprima) * scala),
                         qRound(rt::pixelsFromTwips(kAltezzaAnteprima) * scala));
    const bool caricata = trappola.run([&] { Img.setPicture(rt::loadPictureScaled(nome, riquadro)); });
    // Only a file that is no valid picture gets a message; other failures stay silent. Both empty
    // the preview, because a picture left from an earlier path would pass the check in
    // CmdOk_Click.
    if (!caricata && trappola.code() == rt::codes::InvalidPicture) {
        messaggio(trappola.description());
        trappola.run([&] { Img.setPicture(rt::Picture()); });
    } else if (!caricata) {
        trappola.run([&] { Img.setPicture(rt::Picture()); });
    } else {
        // A failure here leaves the preview at the box size.
        trappola.run([&] { AdattaImmagine(Img, kLarghezzaAnteprima, kAltezzaAnteprima); });
    }
    trappola.run([&] { Img.setVisible(true); });
}

void FrmGrigliaMosse::CmdSfoglia_Click() {
    // The dialog works on a copy, so cancelling leaves the stored path and the preview as they
    // were.
    QString nome = modulo_.FileImmagine;
    bool annullato = false;
    ScegliFile(nome, QString(), kFiltroImmagini, annullato);
    if (annullato) return;
    // Setting the text runs TxtFile_Change, which builds the preview and stores the trimmed name.
    // The assignment that follows stores the name as the file dialog gave it, so the order
    // matters.
    TxtFile.setText(nome);
    modulo_.FileImmagine = nome;
}

// nomeFile goes in as the starting name and comes out as the chosen one. annullato is only ever
// set to true, so the caller must pass it in as false; on cancel nomeFile is not written.
void FrmGrigliaMosse::ScegliFile(QString& nomeFile, const QString& cartellaIniziale, const QString& filtro,
                                 bool& annullato) {
    rt::FailureTrap trappola;
    trappola.run([&] { ComDlg.setFileName(nomeFile); });
    trappola.run([&] { ComDlg.setFilter(filtro); });
    trappola.run([&] { ComDlg.setInitDir(cartellaIniziale); });
    trappola.run([&] { ComDlg.setFlags(kFlagsApri); });
    const bool scelto = trappola.run([&] { ComDlg.showOpen(); });
    if (!scelto && trappola.code() == rt::codes::Cancel) {
        annullato = true;
        return;
    }
    nomeFile = ComDlg.fileName();
}

// Gives a reference, so CmdColore_Click reads and writes the setting through the same choice. The
// index is shared by the button, its label and the colour: 0 the background, 1 the border.
int32_t& FrmGrigliaMosse::colore(int index) { return index == 0 ? modulo_.ColoreSfondo : modulo_.ColoreBordo; }

void FrmGrigliaMosse::CmdColore_Click(int index) {
    ComDlg.setColor(colore(index));
    ComDlg.setFlags(kFlagsColore);
    rt::FailureTrap trappola;
    // Cancel leaves both the setting and its label as they were.
    if (!trappola.run([&] { ComDlg.showColor(); }) && trappola.code() == rt::codes::Cancel) return;
    colore(index) = ComDlg.color();
    LblColore(index).setBackColor(colore(index));
}

}  // namespace scorrino

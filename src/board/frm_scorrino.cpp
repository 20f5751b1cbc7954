/*
 * Runs the game window from start-up through each game to the next. Loading reads the settings,
 * shows the ranking, builds the board and prepares a game, which starts at once with numbered
 * tiles but waits for a click on the board in picture mode. Mouse and keyboard moves both go
 * through the board model, tavola, and then to ControllaSoluzione, which on a solved board records
 * the result and hands over to DopoPartita. The model calls back here to move tiles, set the title
 * and start the clock. The shared modulo_ carries the mode and the Continua flag, which is read
 * after each showing of the ranking to decide between playing on and unloading.
 */
#include "board/frm_scorrino.h"

#include "layout/adatta_finestra.h"
#include "layout/scorrimento.h"
#include "options/impostazioni.h"
#include "runtime/convert.h"
#include "runtime/dialog_controls.h"

#include <QCoreApplication>
#include <QImageReader>

// The tile pictures and the icon are compiled into the game's static
// library; registering them here keeps the linker from dropping them.
static void registraRisorse() { Q_INIT_RESOURCE(resources); }

namespace scorrino {

namespace {

// Makes the tile at index 0, which is never played: it stays hidden and serves as the surface on
// which the build scales pictures.
std::unique_ptr<rt::PictureBox> modelloCasella(QWidget* finestra) {
    auto t = std::make_unique<rt::PictureBox>(finestra);
    t->setBorderStyle(0);
    t->setVisible(false);
    t->setAutoRedraw(true);
    t->setBackColor(rt::kSystemWindowBackground);
    t->setForeColor(rt::kSystemWindowText);
    t->move(3000, 1080, 1455, 1095);
    return t;
}

// The stored picture of tile i; picture 0 is the blank tile.
// The stored pictures are BMP files: read as such, with no guessing, they go
// straight to Qt's own reader. Left to guess, Qt loads every image plugin
// to ask it first, which costs the start of the program its time.
rt::Picture figuraNumero(int i) {
    // The number is padded to two digits, so 7 reads num07.bmp. A failed read gives a null image,
    // not an exception.
    QImageReader lettore(QStringLiteral(":/tiles/num%1.bmp").arg(i, 2, 10, QLatin1Char('0')), "BMP");
    lettore.setAutoDetectImageFormat(false);
    return rt::Picture(lettore.read());
}

// Makes the blank picture's control at index 0. CostruisciCaselle takes the tile size from its
// width and height, so this one picture sets the size of all the numbered tiles.
std::unique_ptr<rt::Image> immagineNumero(QWidget* finestra) {
    auto img = std::make_unique<rt::Image>(finestra);
    img->setVisible(false);
    img->setStretch(false);
    img->setPicture(figuraNumero(0));
    return img;
}

}  // namespace

rt::FormDesign FrmScorrino::disegno() {
    // The base class is initialised with this design before the members, so the resources are
    // registered by the time ImgNum reads its first tile picture.
    registraRisorse();
    rt::FormDesign d;
    d.caption = kTitoloApplicazione;
    d.left = 405;
    d.top = 750;
    d.width = 6300;
    d.height = 6375;
    return d;
}

FrmScorrino::FrmScorrino(rt::Platform& platform, ModuloComune& modulo)
    : rt::Form(platform, disegno()),
      PictureStampa(clientArea()),
      PictContenitore(PictureStampa.clientArea()),
      PictCasella(modelloCasella(clientArea()), [this] { return std::make_unique<rt::PictureBox>(clientArea()); }),
      ImgNum(immagineNumero(clientArea()), [this] { return std::make_unique<rt::Image>(clientArea()); }),
      Img(clientArea()),
      FrameBuco(clientArea()),
      HScroll1(clientArea(), rt::ScrollBar::Orientation::Horizontal),
      VScroll1(clientArea(), rt::ScrollBar::Orientation::Vertical),
      modulo_(modulo) {
    setIcon(QIcon(QStringLiteral(":/icon/scorrino.ico")));
    PictureStampa.setAutoSize(true);
    PictureStampa.setBorderStyle(1);
    PictContenitore.setAutoSize(true);
    PictContenitore.setBorderStyle(1);
    // Picture 16 is needed although its tile is the hole during play: ControllaSoluzione shows
    // that tile once the board is solved.
    for (int i = 1; i <= 16; ++i) {
        ImgNum.load(i).setPicture(figuraNumero(i));
    }
    Img.setVisible(false);
    Img.setStretch(true);
    VScroll1.move(2400, 240, 255, 1215);
    HScroll1.move(480, 1920, 1695, 255);
    FrameBuco.move(2280, 1920, 330, 375);
    collegaBarre(VScroll1, HScroll1, PictureStampa);
    rt::applyTabOrder({&PictureStampa, &FrameBuco, &HScroll1, &VScroll1, &PictCasella(0), &PictContenitore});

    Timer1.tick = [this] { tavola.tick(); };
    PictContenitore.events.click = [this] { PictContenitore_Click(); };
    // The handlers belong to the array and receive the tile's index, so they are set once here and
    // not again when the tiles are rebuilt.
    PictCasella.mouseDown = [this](int index, int, int, float, float) { PictCasella_MouseDown(index); };
    PictCasella.click = [this](int index) { PictCasella_Click(index); };
    PictCasella.mouseUp = [this](int index, int, int, float, float) { PictCasella_MouseUp(index); };
    PictCasella.keyDown = [this](int index, int keyCode, int) { PictCasella_KeyDown(index, keyCode); };
}

FrmScorrino::~FrmScorrino() = default;

// ---------------------------------------------------------------------------
// Start-up

void FrmScorrino::onLoad() {
    tavola.TitoloBase = caption() + QLatin1Char(' ') + SuffissoTitolo();
    setCaption(tavola.TitoloBase);
    // Seeds the generator behind casuale, so it must come before the first shuffle.
    platform().randomize(platform().secondsSinceMidnight());
    Sezione = QStringLiteral("Form");
    // The company of the version information, a backslash and the product.
    Applicazione = QStringLiteral(SCORRINO_COMPANY "\\" SCORRINO_PRODUCT);
    setWindowState(rt::kStateNormal);
    tavola.Colonne = 4;
    tavola.Righe = 4;
    leggiImpostazioni(platform().store(), Applicazione, Sezione, *this, modulo_, NomeGiocatore);
    // A stored mode outside 0 to 2, say 7, would get the numbered tiles' size in CostruisciCaselle
    // but the picture branch in immagineCasella, with no picture loaded.
    if (modulo_.Modo > 2 || modulo_.Modo < 0) modulo_.Modo = ModoNumeri;
    // Set before the ranking is shown, because a false value afterwards means the player is
    // leaving, and then no board is built.
    modulo_.Continua = true;
    MostraClassifica();
    if (!modulo_.Continua) {
        unload();
        return;
    }
    CostruisciCaselle();
    PreparaPartita();
}

void FrmScorrino::PreparaPartita() {
    if (modulo_.Modo == ModoNumeri || modulo_.Modo == ModoNumeriPiccoli) {
        IniziaPartita();
        return;
    }
    setCaption(QStringLiteral("Fare clic sull'immagine per mischiare."));
}

// Needs a freshly built or solved board: the last tile, 16 on a 4 by 4 board, is hidden and its
// cell marked empty before the shuffle. The board's own picture is removed, or it would show
// through the hole.
void FrmScorrino::IniziaPartita() {
    PictCasella(tavola.Colonne * tavola.Righe).setVisible(false);
    PictContenitore.setPicture(rt::Picture());
    tavola.MappaVuoto(tavola.Colonne, tavola.Righe) = 1;
    tavola.Mischia();
    show();
    PictCasella(1).setFocus();
}

void FrmScorrino::PictContenitore_Click() {
    // A click on the hole during play must not shuffle again; DopoPartita clears the flag for the
    // next game.
    if (tavola.PartitaPronta) return;
    for (int i = 1; i <= tavola.Colonne * tavola.Righe; ++i) PictCasella(i).setVisible(true);
    IniziaPartita();
}

// ---------------------------------------------------------------------------
// The window's layout: the scroll bars at every resize, the frame round the
// board at every build.

void FrmScorrino::Form_Resize() {
    disponiBarre(*this, PictureStampa, VScroll1, HScroll1, FrameBuco, Precisione::Singola);
}

void FrmScorrino::AdattaFinestra() {
    incorniciaTavola(PictureStampa, PictContenitore, VScroll1, HScroll1, modulo_.ColoreBordo);
    // Without the switch the window keeps its placement; its bars follow the
    // new frame at the next resize.
    if (modulo_.Varie & VarieRidimensiona) adattaAllaCornice(*this, PictureStampa, VScroll1, HScroll1);
}

void FrmScorrino::MostraClassifica() { classifica.MostraClassifica(platform(), modulo_, Applicazione); }

void FrmScorrino::onCloseRequest(rt::CloseKind) {
    salvaImpostazioni(platform(), Applicazione, Sezione, *this, modulo_, NomeGiocatore);
}

// ---------------------------------------------------------------------------
// Moves by mouse and keyboard

void FrmScorrino::MuoviDaMouse(int16_t n) {
    // When the tile has no direction to move in, neither a move nor a check for the solution
    // follows.
    if (!tavola.DirezioneCasella(n)) return;
    tavola.ProvaMossa();
    ControllaSoluzione();
}

void FrmScorrino::MuoviDaTastiera(int16_t k) {
    // 37 to 40 are the virtual-key codes of the arrow keys. Other keys return at once, so the
    // direction left from an earlier move is not tried again.
    switch (k) {
    case 37: tavola.Direzione = MossaSinistra; break;
    case 38: tavola.Direzione = MossaSu; break;
    case 39: tavola.Direzione = MossaDestra; break;
    case 40: tavola.Direzione = MossaGiu; break;
    default: return;
    }
    tavola.ProvaMossa();
    ControllaSoluzione();
}

void FrmScorrino::PictCasella_MouseDown(int index) {
    PictCasella(index).setBorderStyle(1);
    if (modulo_.Varie & VarieMouseSensibile) MuoviDaMouse(int16_t(index));
}

void FrmScorrino::PictCasella_Click(int index) {
    // With this switch the press has already moved the tile, and handling the click too could move
    // it straight back.
    if (modulo_.Varie & VarieMouseSensibile) return;
    MuoviDaMouse(int16_t(index));
    // After a solved board the tiles may have been rebuilt, or the window
    // unloaded: only the tile that now bears this index is touched, and only
    // while play goes on.
    if (modulo_.Continua) PictCasella(index).setBorderStyle(0);
}

void FrmScorrino::PictCasella_MouseUp(int index) { PictCasella(index).setBorderStyle(0); }

// The index is ignored: the arrows act on the board whichever tile has the focus.
void FrmScorrino::PictCasella_KeyDown(int, int keyCode) { MuoviDaTastiera(int16_t(keyCode)); }

// ---------------------------------------------------------------------------
// Solved board and the next game

void FrmScorrino::ControllaSoluzione() {
    if (!tavola.risolta()) return;
    // The clock stops before any dialog opens, so waiting for the player's name adds nothing to
    // the time.
    Timer1.setInterval(0);
    PictCasella(tavola.Colonne * tavola.Righe).setVisible(true);
    // A game under one second counts as exactly one: 0 seconds and 4 tenths become 1, not 1.4.
    // Otherwise the tenths are added in, so 83 and 7 tenths become 83.7, the value shown, ranked
    // and saved.
    if (tavola.SecondiGioco < 1) {
        tavola.SecondiGioco = 1;
        tavola.DecimiGioco = 0;
    }
    tavola.SecondiGioco = tavola.SecondiGioco + float(tavola.DecimiGioco) / 10.0f;
    const QString testo = QStringLiteral("L'hai risolto in ") + rt::textOf(tavola.SecondiGioco) +
                          QStringLiteral(" secondi e ") + rt::textOf(tavola.ContaMosse) + QStringLiteral(" mosse");
    if (classifica.entra(tavola.SecondiGioco, tavola.ContaMosse)) {
        const QString domanda = testo + QLatin1Char('\r') + QStringLiteral("Bene, sei nei primi 10.") +
                                QLatin1Char('\r') + QStringLiteral("Immetti il tuo nome per la classifica.");
        // A result that enters the table cannot be declined: Cancel asks again.
        QString nome;
        do {
            nome = platform().ui().inputBox(domanda, kTitoloApplicazione, NomeGiocatore);
        } while (nome.isEmpty());
        // Kept as the name proposed next time, and passed to the settings when the window closes.
        NomeGiocatore = nome;
        if (!classifica.InserisciRisultato(platform().store(), Applicazione, NomeGiocatore, tavola.ContaMosse,
                                           platform().now(), tavola.SecondiGioco))
            platform().ui().messageBox(QStringLiteral("Impossibile salvare il risultato nella classifica: la "
                                                      "cartella di configurazione non è scrivibile o il "
                                                      "disco è pieno."),
                                       rt::msgbox::OkOnly, kTitoloApplicazione);
    } else {
        platform().ui().messageBox(testo, rt::msgbox::OkOnly, kTitoloApplicazione);
    }
    modulo_.Continua = true;
    DopoPartita();
}

void FrmScorrino::DopoPartita() {
    const int16_t modoPrima = modulo_.Modo;
    MostraClassifica();
    if (!modulo_.Continua) {
        unload();
        return;
    }
    tavola.PartitaPronta = false;
    PictureStampa.setBackColor(modulo_.ColoreBordo);
    PictContenitore.setBackColor(modulo_.ColoreSfondo);
    // Unchanged numbered tiles already stand in order and are reused. Picture mode rebuilds even
    // when unchanged, because IniziaPartita took the whole picture off the board.
    if (modulo_.Modo != modoPrima || modulo_.Modo == ModoImmagine) CostruisciCaselle();
    PreparaPartita();
}

// ---------------------------------------------------------------------------
// The board model's requests

void FrmScorrino::spostaCasella(int16_t t, int32_t left, int32_t top) {
    rt::PictureBox& casella = PictCasella(t);
    casella.setLeft(left);
    casella.setTop(top);
    // Removes the pressed look that PictCasella_MouseDown gave the tile.
    casella.setBorderStyle(0);
}

void FrmScorrino::impostaTitolo(const QString& titolo) { setCaption(titolo); }

void FrmScorrino::avviaOrologio() { Timer1.setInterval(100); }

void FrmScorrino::errore() {
    platform().ui().messageBox(QStringLiteral("ERRORE"), rt::msgbox::OkOnly, kTitoloApplicazione);
    platform().end();
}

double FrmScorrino::casuale() { return platform().rnd(); }

}  // namespace scorrino

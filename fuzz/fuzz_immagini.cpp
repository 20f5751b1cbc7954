// Any bytes as the player's picture file: the loader, the dialog's preview
// and the picture mode's build of the game window.
//
// Byte 0 picks the file's extension and the option switches that shape the
// build (fit the window, outline the tiles, shrink to the screen); byte 1
// the usable screen area; the rest is the file. The loader may fail only
// with the runtime's Failure, and for a regular file only as no picture or
// as too large; the build either cuts the picture into the board or falls
// back to the numbered tiles, and the game then starts.
//
// The game window and the dialog are loaded once and live on, as in the
// program, where every picture-mode game begins with a new build of the
// window that is already there.

#include "board/frm_scorrino.h"
#include "options/frm_griglia_mosse.h"
#include "runtime/failure.h"
#include "runtime/interaction.h"
#include "runtime/picture.h"
#include "runtime/platform.h"
#include "runtime/settings_store.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

using namespace scorrino;

[[noreturn]] void guasto(const char* cosa, const QString& dettaglio = {}) {
    std::fprintf(stderr, "FAULT: %s %s\n", cosa, dettaglio.toUtf8().constData());
    std::abort();
}

// A player who answers every message with OK (No to a question), names
// himself, cancels the file and colour dialogs and starts the game from the
// options dialog, with the numbered tiles when it refuses his picture.
class Giocatore : public rt::Interaction {
public:
    int messageBox(const QString&, int style, const QString&) override {
        ++messaggi;
        return style == rt::msgbox::YesNo ? rt::msgbox::No : rt::msgbox::Ok;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return QStringLiteral("Fuzz"); }
    std::optional<QString> openFile(const rt::FileRequest&) override { return std::nullopt; }
    std::optional<int32_t> chooseColour(int32_t, int) override { return std::nullopt; }
    void showModal(rt::Form& form) override {
        form.show();
        clicca(form, QStringLiteral("Inizia gioco"));
        if (form.isLoaded()) {
            clicca(form, QStringLiteral("Gioco con numeri"));
            clicca(form, QStringLiteral("Inizia gioco"));
        }
        if (form.isLoaded()) guasto("the options dialog would not let the game start");
    }
    int messaggi = 0;

private:
    static void clicca(rt::Form& form, const QString& testo) {
        for (QAbstractButton* b : form.widget()->findChildren<QAbstractButton*>())
            if (b->text() == testo) return b->click();
        guasto("no button", testo);
    }
};

struct Programma {
    QTemporaryDir cartella;
    rt::SettingsStore store{cartella.path()};
    Giocatore giocatore;
    rt::Platform platform{giocatore, store};
    ModuloComune modulo;
    std::unique_ptr<FrmScorrino> finestra;
    std::unique_ptr<FrmGrigliaMosse> dialogo;

    Programma() {
        platform.setEndHandler([] { guasto("the program ended (ERRORE)"); });
        platform.setNow(QDateTime(QDate(2024, 5, 6), QTime(10, 20, 30)));
        finestra = std::make_unique<FrmScorrino>(platform, modulo);
        finestra->load();
        if (!finestra->isLoaded()) guasto("the game window did not start");
        dialogo = std::make_unique<FrmGrigliaMosse>(platform, modulo);
        dialogo->load();
    }
};

Programma* programma = nullptr;

const char* const kEstensioni[] = {".bmp", ".jpg", ".gif", ""};

// A regular, readable file is either a picture or not one, or too large.
std::optional<rt::Picture> carica(const QString& percorso, std::optional<QSize> limite) {
    try {
        rt::Picture p = limite ? rt::loadPictureScaled(percorso, *limite) : rt::loadPicture(percorso);
        if (p.isEmpty() || p.widthPixels() <= 0 || p.heightPixels() <= 0) guasto("the loader gave an empty picture");
        if (qint64(p.fullSize().width()) * p.fullSize().height() > rt::kLargestPicturePixels)
            guasto("the loader decoded a picture beyond its bound");
        if (limite && (p.widthPixels() > limite->width() || p.heightPixels() > limite->height()))
            guasto("the preview is larger than its box");
        // The painter copies from these two in one step, and draws from any
        // other line by line.
        const QImage::Format f = p.image().format();
        if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied)
            guasto("a picture not made 32-bit", QStringLiteral("format %1").arg(int(f)));
        return p;
    } catch (const rt::Failure& f) {
        if (f.code() != rt::codes::InvalidPicture && f.code() != rt::codes::OutOfMemory)
            guasto("a regular file failed with", QString::number(f.code()));
        if (f.description().isEmpty()) guasto("a failure without a description");
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Nordavo"));
    app.setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    static Programma p;
    programma = &p;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Programma& p = *programma;
    const uint8_t scelta = data[0], schermo = data[1];
    const QString percorso = p.cartella.filePath(QStringLiteral("figura") + QLatin1String(kEstensioni[scelta & 3]));
    {
        QFile f(percorso);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) guasto("cannot write", percorso);
        f.write(reinterpret_cast<const char*>(data + 2), qint64(size - 2));
    }

    const std::optional<rt::Picture> intera = carica(percorso, std::nullopt);
    const std::optional<rt::Picture> ridotta = carica(percorso, QSize(281, 121));
    if (intera && ridotta && ridotta->fullSize() != intera->fullSize()) guasto("the preview knows another full size");

    // The dialog's preview, as the player's typing of the path sets it.
    p.dialogo->TxtFile.setText(QString());
    p.dialogo->TxtFile.setText(percorso);

    // The picture mode's build and the click that starts the game.
    FrmScorrino& f = *p.finestra;
    p.platform.setUsableScreenPixels(QRect(0, 0, 64 + (schermo & 0x0F) * 64, 48 + (schermo >> 4) * 48));
    f.setWindowState(rt::kStateNormal);
    f.setLeft(405);
    f.setTop(750);
    f.setWidth(6300);
    f.setHeight(6375);
    p.modulo.Modo = ModoImmagine;
    p.modulo.FileImmagine = percorso;
    p.modulo.Varie = int16_t(((scelta & 0x04) ? VarieRidimensiona : 0) | ((scelta & 0x08) ? VarieDelimita : 0) |
                             ((scelta & 0x10) ? VarieAdattaSchermo : 0));
    p.modulo.ColoreSfondo = 3972085;
    p.modulo.ColoreBordo = 9541184;
    f.tavola.PartitaPronta = false;
    const int prima = p.giocatore.messaggi;
    f.CostruisciCaselle();
    if (!intera && p.giocatore.messaggi == prima) guasto("a picture that does not load showed no message");
    if (!intera && p.modulo.Modo != ModoNumeri) guasto("a picture that does not load kept the picture mode");
    if (p.modulo.Modo == ModoImmagine && (f.tavola.LarghezzaCasella <= 0 || f.tavola.AltezzaCasella <= 0))
        guasto("picture tiles without a size");
    f.PreparaPartita();
    if (p.modulo.Modo == ModoImmagine) {
        if (f.caption() != QStringLiteral("Fare clic sull'immagine per mischiare."))
            guasto("no click asked", f.caption());
        f.PictContenitore.events.click();
    }
    if (f.caption() != QStringLiteral("Il tempo parte alla prima mossa."))
        guasto("the game did not start", f.caption());
    if (!f.tavola.PartitaPronta) guasto("the game is not ready");

    // What the event loop does between two games: paint the board and its
    // tiles, and destroy the tiles of the build before.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

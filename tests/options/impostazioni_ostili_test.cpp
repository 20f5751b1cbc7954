// Settings files that a person or a broken disk left behind: garbage in
// every key, numbers no variable can hold, bytes that are no UTF-8, a name of
// a megabyte, keys twice over, a file cut short, unquoted commas, ranking
// keys of slots that do not exist, a folder where the file should be, and
// plain random bytes. On each the program starts, plays a game to its end,
// closes, and what it wrote back reads back the same in the next run.

#include "board/partita.h"
#include "options/impostazioni.h"
#include "runtime/convert.h"
#include "support/slot_classifica.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <functional>
#include <sstream>
#include <vector>

using namespace board_test;
using namespace scorrino;
using testing_support::ScriptedInteraction;

namespace {

const QString kApp = ProgramState::app;
const QString kForm = QStringLiteral("Form");
const QString kRisultato = QStringLiteral("L'hai risolto in 1 secondi e 2 mosse");
const QString kDomandaNome = kRisultato +
                             QStringLiteral("\rBene, sei nei primi 10.\rImmetti il tuo nome per la classifica.");
const QString kNuovoNome = QStringLiteral("Ada");
const QString kNonImmagine = QStringLiteral("Immagine non valida: il file non contiene un'immagine leggibile.");

// Where the store keeps the program's settings, below its folder.
QString percorsoIni(const QString& cartella) { return QDir(cartella).filePath(QStringLiteral("Nordavo/Scorrino.ini")); }

QByteArray nomeLungo(char primo) {
    QByteArray n(1 << 20, 'x');
    for (qsizetype i = 0; i < n.size(); ++i) n[i] = char(primo + i % 26);
    return n;
}

// Ten results of one second and no move: a game of one second in two moves
// cannot enter the table.
QByteArray classificaImbattibile(const QByteArray& primoNome) {
    QByteArray t("[Giocatori]\n");
    for (int n = 1; n <= 10; ++n) {
        const QByteArray s = QByteArray::number(n) + '\\';
        t += s + "Nome=" + (n == 1 ? primoNome : "Campione" + QByteArray::number(n)) + '\n';
        t += s + "Mosse=0\n" + s + "Secondi=1\n" + s + "Decimi=0\n";
    }
    return t;
}

constexpr std::array<int32_t, 4> kPredefiniti = {0, 1, 3972085, 9541184};

struct Caso {
    const char* nome = "";
    // The file's raw bytes, given the store's folder; no function: a folder
    // stands where the file should be.
    std::function<QByteArray(const QString& cartella)> contenuto{};
    // What each loading of the dialog shows before the dialog itself.
    QStringList alCaricamento{};
    // What the player's first "Inizia gioco" shows; after it he picks
    // "Gioco con numeri" and starts again.
    QStringList primoDialogo{};
    bool entra = true;            // the game of one second in two moves enters the table
    bool domandaElimina = false;  // Varie holds switch 2: the close asks
    bool scrivibile = true;
    bool piazzamentoDiProgetto = false;  // the window keeps its design placement
    // Modo, Varie and the two colours as the first dialog finds them: a
    // value that is none of its type reads as the key's default.
    std::array<int32_t, 4> letti = kPredefiniti;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

const Caso kCasi[] = {
    {.nome = "GarbageInEveryKey",
     .contenuto =
         [](const QString&) {
             return QByteArray(
                 "[Form]\nLeft=sinistra\nTop=0x10\nWidth=--5\nHeight=1e\nNome=   \nModo=due\n"
                 "Varie=1.0.0\nFile=*?<>|\nColore%20Sfondo=rosso\nColore%20Bordo=#FF00FF\n"
                 "[Giocatori]\n1\\Nome=Ugo\n1\\Mosse=molte\n1\\Data=ieri\n1\\Secondi=tanti\n1\\Decimi=pochi\n"
                 "2\\Nome=Eva\n2\\Mosse=\n2\\Data=32/13/2024 25:61:61\n2\\Secondi=NaN\n2\\Decimi=inf\n"
                 "3\\Nome=Ivo\n3\\Mosse=1e3\n3\\Data=06/05/2024\n3\\Secondi=-7,25\n3\\Decimi=9,6\n");
         }},
    {.nome = "NumbersBeyondThirtyTwoBits",
     .contenuto =
         [](const QString&) {
             return QByteArray(
                 "[Form]\nLeft=99999999999999999999\nTop=-4294967296\nWidth=1e38\nHeight=3,4e38\n"
                 "Modo=65538\nVarie=-32769\nColore%20Sfondo=4294967295\nColore%20Bordo=-2147483649\n"
                 "[Giocatori]\n1\\Nome=Lontano\n1\\Mosse=2147483648\n1\\Data=0\n1\\Secondi=99999999999\n"
                 "1\\Decimi=1e20\n2\\Nome=Negativo\n2\\Mosse=-2147483649\n2\\Secondi=-1e30\n2\\Decimi=-1e40\n"
                 "3\\Nome=Troppo\n3\\Secondi=1e39\n3\\Mosse=99999999999999999999999999999999\n");
         }},
    // Far beyond any screen, with no fitting that would move the window
    // back: a placement no window can take leaves the design placement.
    {.nome = "PlacementNoWindowCanTake",
     .contenuto =
         [](const QString&) { return QByteArray("[Form]\nLeft=1e20\nTop=-3e38\nWidth=1e30\nHeight=3e37\nVarie=0\n"); },
     .piazzamentoDiProgetto = true,
     .letti = {0, 0, 3972085, 9541184}},
    {.nome = "InvalidUtf8",
     .contenuto =
         [](const QString&) {
             return QByteArray(
                 "[Form]\nNome=\xff\xfe\x80"
                 "abc\xc3\nFile=\xed\xa0\x80/x\xc0\xaf.bmp\nModo=\xef\xbc\x91\n"
                 "Colore%20Sfondo=12\xe2\x80\x8b"
                 "3\n[Giocatori]\n1\\Nome=\xc0\xaf\xf5\x80\xf8\x88\x80\x80\x80\n"
                 "1\\Secondi=1\xff"
                 "2\n1\\Mosse=\xd9\xa3\n2\\Nome=\xe2\x82\n2\\Secondi=4\n");
         }},
    // The INI file's own escapes can give half of a UTF-16 pair, which no
    // UTF-8 file can hold.
    {.nome = "EscapesOfHalfACharacter",
     .contenuto =
         [](const QString&) {
             return QByteArray(
                 "[Form]\nFile=a\\xd800b\\xdc00.bmp\n[Giocatori]\n1\\Nome=Eva\\xd83d\n1\\Secondi=3\n"
                 "2\\Nome=\\xde00\\xd83d\\xde00\n2\\Secondi=4\n");
         }},
    {.nome = "OneMegabyteNames",
     .contenuto =
         [](const QString&) {
             return "[Form]\nNome=" + nomeLungo('a') + "\nFile=" + nomeLungo('A') + '\n' +
                    classificaImbattibile(nomeLungo('k'));
         },
     .entra = false},
    {.nome = "DuplicateKeysAndSections",
     .contenuto =
         [](const QString&) {
             return QByteArray(
                 "[Form]\nModo=2\nModo=1\nVarie=0\nNome=Primo\n[Giocatori]\n1\\Nome=Primo\n1\\Nome=Secondo\n"
                 "1\\Secondi=10\n[Form]\nModo=0\nVarie=-1\nNome=Secondo\n[Giocatori]\n1\\Secondi=20\n"
                 "1\\Decimi=5\n1\\Decimi=6\n");
         },
     .domandaElimina = true,
     .letti = {0, -1, 3972085, 9541184}},
    {.nome = "CutMidLine",
     .contenuto = [](const QString&) { return QByteArray("[Form]\nModo=1\nNome=Bea\nColore%20Sfondo=39"); },
     .letti = {1, 1, 39, 9541184}},
    {.nome = "CutMidSectionHeader",
     .contenuto =
         [](const QString&) {
             return QByteArray("[Form]\nModo=1\nNome=Bea\n[Giocatori]\n1\\Nome=Ugo\n1\\Secondi=30\n[Giocat");
         },
     .letti = {1, 1, 3972085, 9541184}},
    // "Modo" 1,5 is one and a half, which rounds to the picture mode: the
    // dialog then finds no such picture.
    {.nome = "UnquotedCommas",
     .contenuto =
         [](const QString&) {
             return QByteArray(
                 "[Form]\nNome=Rossi, Mario\nFile=/non/esiste/mare, sole.bmp\nLeft=1,5e3\nModo=1,5\n"
                 "Varie=9,0\nColore%20Sfondo=255,0\nColore%20Bordo=1,2,3\n[Giocatori]\n"
                 "1\\Nome=Bianchi, Anna, Maria\n1\\Secondi=12,5\n1\\Decimi=3,0\n1\\Mosse=80,4\n"
                 "2\\Nome=Verdi\n2\\Secondi=1,2,3\n2\\Data=06/05/2024, 10:20:30\n");
         },
     .primoDialogo = {QStringLiteral("File non trovato")},
     .letti = {2, 9, 255, 9541184}},
    // Values the store's own text forms would never hold, and sections of
    // slots that are not there; the unterminated quote swallows the rest.
    {.nome = "BrokenRankingValues",
     .contenuto =
         [](const QString&) {
             return QByteArray(
                 "[Giocatori%5C1]\nNome=SezioneConBarra\n[Giocatori]\n"
                 "0\\Nome=Zero\n0\\Secondi=1\n11\\Nome=Undici\n11\\Secondi=1\n-1\\Nome=Meno\n-1\\Secondi=1\n"
                 "01\\Nome=ZeroUno\n1\\Nome=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\nQByteArray)\n"
                 "2\\Nome=@ByteArray(Byte)\n2\\Mosse=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"
                 "3\\Nome=@Rect(1 2 3 4)\n3\\Data=@DateTime(garbage)\n4\\Nome=\\xZZ\\x41\\u\n"
                 "5\\Nome=Cinque\n5\\Mosse\\Oltre=7\n6\\Nome=@Sei, sette\n7\\Nome=@Rect(0 0 1 1), otto\n"
                 "5\\Secondi=@Variant(\\0\\0\\0\\x87\\x40\\0\\0\\0)\n"
                 "10\\Nome=Dieci\n10\\Secondi=\"5\n10\\Decimi=\n[Form]\nModo=0\n");
         }},
    {.nome = "AFolderWhereTheFileShouldBe", .scrivibile = false},
    {.nome = "RandomBytes",
     .contenuto =
         [](const QString&) {
             QRandomGenerator caso(20240506);
             QByteArray b(64 * 1024, '\0');
             for (qsizetype i = 0; i < b.size(); ++i) b[i] = char(caso.bounded(256));
             return b;
         }},
    // The picture file is the settings file itself: a file, but no picture.
    {.nome = "PictureFileThatIsNoPicture",
     .contenuto =
         [](const QString& cartella) { return "[Form]\nModo=2\nFile=" + percorsoIni(cartella).toUtf8() + '\n'; },
     .alCaricamento = {kNonImmagine},
     .primoDialogo = {QStringLiteral("Immagine non valida")},
     .letti = {2, 1, 3972085, 9541184}},
    {.nome = "PictureFileThatIsAFolder",
     .contenuto = [](const QString&) { return QByteArray("[Form]\nModo=2\nFile=/\n"); },
     .primoDialogo = {QStringLiteral("File non trovato")},
     .letti = {2, 1, 3972085, 9541184}},
};

void clicca(rt::Form& f, const QString& testo) {
    for (QAbstractButton* b : f.widget()->findChildren<QAbstractButton*>()) {
        if (b->text() == testo) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "the dialog \"" << f.caption().toStdString() << "\" has no \"" << testo.toStdString() << "\"";
}

// The player starts; when the dialog refuses his picture he takes the
// numbered game instead and starts again.
void iniziaComunque(rt::Form& dialogo) {
    clicca(dialogo, QStringLiteral("Inizia gioco"));
    if (!dialogo.isLoaded()) return;
    clicca(dialogo, QStringLiteral("Gioco con numeri"));
    clicca(dialogo, QStringLiteral("Inizia gioco"));
}

// Section "Form" as one run holds it, in the stored text forms.
struct Impostazioni {
    QString left, top, width, height, nome, file;
    int16_t modo = 0, varie = 0;
    int32_t sfondo = 0, bordo = 0;

    static Impostazioni di(const rt::Form& f, const ModuloComune& m, const QString& nome) {
        return {rt::textOf(float(f.left())),
                rt::textOf(float(f.top())),
                rt::textOf(float(f.width())),
                rt::textOf(float(f.height())),
                nome,
                m.FileImmagine,
                m.Modo,
                m.Varie,
                m.ColoreSfondo,
                m.ColoreBordo};
    }
    bool operator==(const Impostazioni&) const = default;
};

std::string breve(const QString& s) {
    return s.size() > 40 ? (s.left(40) + QStringLiteral("... (%1 characters)").arg(s.size())).toStdString()
                         : s.toStdString();
}

void PrintTo(const Impostazioni& i, std::ostream* os) {
    *os << "{placement " << i.left.toStdString() << " " << i.top.toStdString() << " " << i.width.toStdString() << " "
        << i.height.toStdString() << ", Nome \"" << breve(i.nome) << "\", File \"" << breve(i.file) << "\", Modo "
        << i.modo << ", Varie " << i.varie << ", colours " << i.sfondo << " " << i.bordo << "}";
}

using testing_support::Slot;
using testing_support::slotDi;
using testing_support::Slots;

std::string descrivi(const Slot& s) {
    std::ostringstream o;
    o << "{\"" << breve(s.nome) << "\", " << s.mosse << " moves, " << s.data.toString(Qt::ISODate).toStdString() << ", "
      << s.tempo << " s}";
    return o.str();
}

bool stessoSlot(const Slot& a, const Slot& b) {
    return a.nome == b.nome && a.mosse == b.mosse && a.data == b.data && a.tempo == b.tempo;
}

// The store keeps whole seconds and tenths, and a number of at most seven
// significant digits: a hand-written time comes back as near as that allows.
bool tempoConservato(float prima, float dopo) {
    return std::fabs(double(prima) - double(dopo)) <= 0.05 + 1e-5 + std::fabs(double(prima)) * 1e-6;
}

// A later run reading the store: on a copy of the file in a folder no store
// of this process has opened, so what is read comes from the disk.
struct Lettura : testing_support::ProgramStateOf<ScriptedInteraction> {
    explicit Lettura(const QString& sorgente) : finestra(platform, modulo) {
        if (QFileInfo(sorgente).isFile()) {
            QDir().mkpath(QFileInfo(percorsoIni(dir.path())).path());
            EXPECT_TRUE(QFile::copy(sorgente, percorsoIni(dir.path()))) << sorgente.toStdString();
        }
        leggiImpostazioni(store, kApp, kForm, finestra, modulo, nome);
        classifica.leggiClassifica(store, kApp);
    }
    Impostazioni impostazioni() const { return Impostazioni::di(finestra, modulo, nome); }
    QString ini() const { return percorsoIni(dir.path()); }

    FrmScorrino finestra;
    QString nome;
    Classifica classifica;
};

class Ostili : public Partita, public ::testing::WithParamInterface<Caso> {
protected:
    QString ini() const { return percorsoIni(ps.dir.path()); }

    void prepara() {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ini()).path()));
        if (!GetParam().contenuto) {
            ASSERT_TRUE(QDir().mkpath(ini()));
            return;
        }
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray b = GetParam().contenuto(ps.dir.path());
        ASSERT_EQ(f.write(b), b.size());
    }

    void dialogo() {
        for (const QString& m : GetParam().alCaricamento) ps.ui.expectMessage(m);
        ps.ui.expectModal(iniziaGioco);
    }
};

TEST_P(Ostili, StartsPlaysClosesAndWhatItWroteReadsBack) {
    const Caso& caso = GetParam();
    ASSERT_NO_FATAL_FAILURE(prepara());

    // The start, as far as the first game.
    for (const QString& m : caso.alCaricamento) ps.ui.expectMessage(m);
    std::array<int32_t, 4> alDialogo{};
    ps.ui.expectModal([&](rt::Form& d) {
        alDialogo = {ps.modulo.Modo, ps.modulo.Varie, ps.modulo.ColoreSfondo, ps.modulo.ColoreBordo};
        iniziaComunque(d);
    });
    for (const QString& m : caso.primoDialogo) ps.ui.expectMessage(m);
    frm = std::make_unique<FrmScorrino>(ps.platform, ps.modulo);
    frm->load();
    FrmScorrino& f = *frm;
    ASSERT_TRUE(ps.ui.finished()) << "the start stopped short; the player saw: "
                                  << ps.ui.log.join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(f.isLoaded());
    EXPECT_EQ(alDialogo, caso.letti) << "Modo, Varie, Colore Sfondo, Colore Bordo as read";
    EXPECT_EQ(f.caption(), kPronta);
    EXPECT_TRUE(f.widget()->isVisible());
    EXPECT_GE(ps.modulo.Modo, 0);
    EXPECT_LE(ps.modulo.Modo, 1);
    ASSERT_TRUE(tavolaInOrdine(f));
    if (caso.piazzamentoDiProgetto) {
        EXPECT_EQ(f.left(), 405);
        EXPECT_EQ(f.top(), 750);
        EXPECT_EQ(f.width(), 6300);
        EXPECT_EQ(f.height(), 6375);
    }

    // A few real moves, each by the tile beside the empty cell.
    for (int mossa = 1; mossa <= 3; ++mossa) {
        const Posto v = vuota(f.tavola);
        const int16_t n = f.tavola.NumeroCasella(v.c > 1 ? v.c - 1 : v.c + 1, v.r);
        clic(f, n);
        ASSERT_EQ(f.tavola.ContaMosse, mossa) << "the click on tile " << n << " moved nothing\n" << disegno(f.tavola);
        ASSERT_TRUE(tavolaInOrdine(f));
    }

    // The game to its end: two moves from solved, the last one a real click.
    const Slots prima = slotDi(f.classifica);
    risolta();
    muovi(MossaDestra);
    if (caso.entra) {
        ps.ui.expectInput(kDomandaNome, kNuovoNome);
        if (!caso.scrivibile) ps.ui.expectMessageContaining(QStringLiteral("Impossibile salvare il risultato"));
    } else {
        ps.ui.expectMessage(kRisultato);
    }
    dialogo();
    clic(f, 15);
    ASSERT_TRUE(ps.ui.finished()) << "the player saw: " << ps.ui.log.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f.caption(), kPronta) << "no next game";
    EXPECT_TRUE(tavolaInOrdine(f));

    // The player's close box.
    if (!caso.scrivibile) ps.ui.expectMessageContaining(QStringLiteral("Impossibile salvare le impostazioni"));
    if (caso.domandaElimina) ps.ui.expectMessage(QStringLiteral("Eliminare le impostazioni ?"), rt::msgbox::No);
    const Impostazioni posto = Impostazioni::di(f, ps.modulo, f.NomeGiocatore);
    f.widget()->close();
    ASSERT_FALSE(f.isLoaded());
    EXPECT_TRUE(ps.ui.finished()) << "the player saw: " << ps.ui.log.join(QStringLiteral(" | ")).toStdString();
    // What the run held when it closed: its placement as it stood, the
    // options as the close request left them (switch 2 taken out).
    Impostazioni tenute = Impostazioni::di(f, ps.modulo, f.NomeGiocatore);
    tenute.left = posto.left;
    tenute.top = posto.top;
    tenute.width = posto.width;
    tenute.height = posto.height;

    Lettura dopo(ini());
    if (!caso.scrivibile) {
        // Nothing could be written: the next run finds the defaults, and the
        // folder is still there.
        EXPECT_TRUE(QFileInfo(ini()).isDir());
        EXPECT_EQ(dopo.impostazioni(),
                  (Impostazioni{QStringLiteral("405"), QStringLiteral("750"), QStringLiteral("6300"),
                                QStringLiteral("6375"), QString(), QString(), 0, 1, 3972085, 9541184}));
        for (size_t n = 1; n <= 10; ++n) EXPECT_TRUE(dopo.classifica.NomiClassifica[n].isEmpty()) << "slot " << n;
        return;
    }

    // The file is one QSettings reads without a fault, and it holds what
    // the run held when it closed.
    {
        QSettings controllo(dopo.ini(), QSettings::IniFormat);
        controllo.allKeys();
        EXPECT_EQ(controllo.status(), QSettings::NoError) << "the written file is no valid settings file";
    }
    EXPECT_EQ(dopo.impostazioni(), tenute);

    // The ranking: every slot as the run read it at its start, but the one
    // that took the new result.
    const Slots letti = slotDi(dopo.classifica);
    std::vector<size_t> cambiati;
    std::string cambi;
    for (size_t n = 1; n <= 10; ++n) {
        const Slot& a = prima[n];
        const Slot& b = letti[n];
        if (a.nome == b.nome && a.mosse == b.mosse && a.data == b.data && tempoConservato(a.tempo, b.tempo)) continue;
        cambiati.push_back(n);
        cambi += "\n  slot " + std::to_string(n) + " was " + descrivi(a) + ", reads back as " + descrivi(b);
    }
    ASSERT_EQ(cambiati.size(), caso.entra ? 1u : 0u) << "changed slots:" << cambi;
    if (caso.entra) {
        const Slot& nuovo = letti[cambiati[0]];
        EXPECT_EQ(nuovo.nome, kNuovoNome);
        EXPECT_EQ(nuovo.mosse, 2);
        EXPECT_EQ(nuovo.data, ps.platform.now());
        EXPECT_EQ(nuovo.tempo, 1.0f);
    }

    // Once written in the store's own forms the table is a fixed point:
    // writing what was read and reading it again gives it exactly.
    ASSERT_TRUE(dopo.classifica.SalvaClassifica(dopo.store, kApp));
    Lettura ancora(dopo.ini());
    const Slots riletti = slotDi(ancora.classifica);
    for (size_t n = 1; n <= 10; ++n)
        EXPECT_TRUE(stessoSlot(letti[n], riletti[n]))
            << "slot " << n << " was written as " << descrivi(letti[n]) << ", reads back as " << descrivi(riletti[n]);
    EXPECT_EQ(ancora.impostazioni(), dopo.impostazioni());
}

INSTANTIATE_TEST_SUITE_P(File, Ostili, ::testing::ValuesIn(kCasi),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

}  // namespace

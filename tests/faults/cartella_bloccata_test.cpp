// A configuration folder that cannot be written, from the start of a run:
// the settings file's place taken by a folder, or the company folder's place
// taken by a regular file. Neither can be written through, root included.
// The game plays on; the player is told at every result that cannot be
// stored and at the exit; and once the folder can be written again, the
// next save writes everything the run held, the results told about
// included.

#include "board/partita.h"
#include "options/classifica.h"
#include "runtime/settings_store.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <set>

using namespace board_test;
using namespace scorrino;

namespace {

const QString kNonSalvato = QStringLiteral("Impossibile salvare il risultato nella classifica: ");
const QString kNonSalvate = QStringLiteral("Impossibile salvare le impostazioni: ");

QString domanda(int mosse) {
    return QStringLiteral("L'hai risolto in 1 secondi e %1 mosse").arg(mosse) +
           QStringLiteral("\rBene, sei nei primi 10.\rImmetti il tuo nome per la classifica.");
}

enum class Blocco { IniEUnaCartella, CartellaEUnFile };

std::string nomeBlocco(const ::testing::TestParamInfo<Blocco>& info) {
    return info.param == Blocco::IniEUnaCartella ? "SettingsFileIsAFolder" : "CompanyFolderIsAFile";
}

// The player's click on a button or option of the dialog, by its caption.
void premiNelDialogo(rt::Form& dialogo, const QString& didascalia) {
    for (QAbstractButton* b : dialogo.widget()->findChildren<QAbstractButton*>()) {
        if (b->text() == didascalia) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "the dialog has no \"" << didascalia.toStdString() << "\"";
}

struct CartellaBloccata : Partita, ::testing::WithParamInterface<Blocco> {
    int fini = 0;

    void SetUp() override {
        Partita::SetUp();
        ps.platform.setLastFormUnloadedHandler([this] { ++fini; });
        blocca();
    }

    QString ini() const { return ps.store.filePath(ps.app); }
    QString bloccante() const { return GetParam() == Blocco::IniEUnaCartella ? ini() : QFileInfo(ini()).path(); }
    void blocca() {
        if (GetParam() == Blocco::IniEUnaCartella) {
            ASSERT_TRUE(QDir().mkpath(ini()));
        } else {
            QFile file(bloccante());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    void sblocca() {
        if (GetParam() == Blocco::IniEUnaCartella) ASSERT_TRUE(QDir(ini()).removeRecursively());
        else ASSERT_TRUE(QFile::remove(bloccante()));
    }
    // The blocker is as the test made it, and nothing else was created.
    ::testing::AssertionResult soloIlBlocco() const {
        const QFileInfo b(bloccante());
        if (GetParam() == Blocco::IniEUnaCartella ? !b.isDir() || !QDir(ini()).isEmpty() : !b.isFile() || b.size() != 0)
            return ::testing::AssertionFailure() << "the blocker " << bloccante().toStdString() << " was changed";
        const QStringList cartella =
            QDir(ps.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (cartella != QStringList{QStringLiteral("Nordavo")})
            return ::testing::AssertionFailure()
                   << "the store's folder holds " << cartella.join(QLatin1Char(' ')).toStdString();
        if (GetParam() == Blocco::IniEUnaCartella) {
            const QStringList azienda = QFileInfo(ini()).dir().entryList(QDir::AllEntries | QDir::Hidden |
                                                                         QDir::NoDotAndDotDot);
            if (azienda != QStringList{QStringLiteral("Scorrino.ini")})
                return ::testing::AssertionFailure()
                       << "the company folder holds " << azienda.join(QLatin1Char(' ')).toStdString();
        }
        return ::testing::AssertionSuccess();
    }

    // The game one move from solved; the player's real click on tile 15
    // solves it, with two moves in all.
    void allaFine() {
        risolta();
        muovi(MossaDestra);
    }
};

TEST_P(CartellaBloccata, TheGamePlaysOnAndThePlayerIsToldAtEveryResultAndAtTheExit) {
    FrmScorrino& f = avvia();
    ASSERT_TRUE(ps.ui.finished());
    ASSERT_EQ(f.caption(), kPronta) << "nothing to read must not stop the start";

    // Two results in numbered tiles, each told; the second goes into the
    // next slot, since the run still holds the first.
    for (int partita = 1; partita <= 2; ++partita) {
        SCOPED_TRACE(::testing::Message() << "game " << partita);
        allaFine();
        ps.ui.expectInput(domanda(2), QStringLiteral("Ada")).expectMessageContaining(kNonSalvato);
        // In the dialog after the second game the player picks the smaller tiles.
        ps.ui.expectModal([partita](rt::Form& d) {
            if (partita == 2) premiNelDialogo(d, QStringLiteral("Con numeri piccoli"));
            premiNelDialogo(d, QStringLiteral("Inizia gioco"));
        });
        clic(f, 15);
        ASSERT_TRUE(ps.ui.finished()) << "the player saw: " << ps.ui.log.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(ps.ui.lastTitle, QStringLiteral("Scorrino"));
        EXPECT_EQ(f.caption(), kPronta) << "no next game";
        EXPECT_TRUE(tavolaInOrdine(f));
        EXPECT_EQ(f.classifica.NomiClassifica[size_t(partita)], QStringLiteral("Ada"));
    }
    // The next game was built afresh with the smaller tiles, and plays.
    EXPECT_EQ(ps.modulo.Modo, ModoNumeriPiccoli);
    EXPECT_EQ(f.tavola.LarghezzaCasella, 1200);
    allaFine();
    ps.ui.expectInput(domanda(2), QStringLiteral("Ada")).expectMessageContaining(kNonSalvato);
    // "Fine gioco": the exit tells that the settings are lost too.
    ps.ui.expectModal([](rt::Form& d) { premiNelDialogo(d, QStringLiteral("Fine gioco")); });
    ps.ui.expectMessageContaining(kNonSalvate);
    clic(f, 15);
    EXPECT_TRUE(ps.ui.finished()) << "the player saw: " << ps.ui.log.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(fini, 1) << "the program did not end after its last window";
    EXPECT_TRUE(soloIlBlocco());
}

TEST_P(CartellaBloccata, WhatTheRunHeldIsWrittenOnceTheFolderCanBeWrittenAgain) {
    FrmScorrino& f = avvia();
    allaFine();
    ps.ui.expectInput(domanda(2), QStringLiteral("Ada")).expectMessageContaining(kNonSalvato);
    attendiDialogo(ps.ui);
    clic(f, 15);
    ASSERT_TRUE(ps.ui.finished()) << "the player saw: " << ps.ui.log.join(QStringLiteral(" | ")).toStdString();

    // The player frees the folder; the next result is stored without a word,
    // and with it the one that could not be stored before.
    sblocca();
    allaFine();
    ps.ui.expectInput(domanda(2), QStringLiteral("Bea"));
    attendiDialogo(ps.ui);
    clic(f, 15);
    ASSERT_TRUE(ps.ui.finished()) << "the player saw: " << ps.ui.log.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f.caption(), kPronta);
    {
        rt::SettingsStore dopo(ps.dir.path());
        Classifica letta;
        letta.leggiClassifica(dopo, ps.app);
        std::multiset<QString> nomi;
        for (size_t n = 1; n <= 10; ++n)
            if (!letta.NomiClassifica[n].isEmpty()) nomi.insert(letta.NomiClassifica[n]);
        EXPECT_EQ(nomi, (std::multiset<QString>{QStringLiteral("Ada"), QStringLiteral("Bea")}));
        EXPECT_EQ(letta.MosseClassifica[1], 2);
        EXPECT_EQ(letta.TempiClassifica[1], 1.0f);
    }

    // The exit writes the options without a word.
    ps.modulo.Modo = ModoNumeriPiccoli;
    f.unload();
    EXPECT_TRUE(ps.ui.finished()) << "the player saw: " << ps.ui.log.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(fini, 1);
    EXPECT_EQ(ps.read(QStringLiteral("Form"), QStringLiteral("Modo")), QStringLiteral("1"));
    EXPECT_EQ(ps.read(QStringLiteral("Form"), QStringLiteral("Nome")), QStringLiteral("Bea"));
}

INSTANTIATE_TEST_SUITE_P(, CartellaBloccata, ::testing::Values(Blocco::IniEUnaCartella, Blocco::CartellaEUnFile),
                         nomeBlocco);

}  // namespace

// Framing the board, fitting the game window to it within the usable screen
// area, centring it, and measuring that area.

#include "layout/banco.h"
#include "layout/frm_screen.h"
#include "runtime/units.h"

#include <QRect>
#include <cmath>

namespace layout_test {
namespace {

using scorrino::FrmScreen;
using scorrino::VarieRidimensiona;

constexpr int32_t kColoreBordo = 9541184;

// Where a place in twips lands once the window has taken it: on a whole
// pixel.
double sulloSchermo(double twips) { return rt::twipsFromPixels(rt::pixelsFromTwips(twips)); }

// The game window with a board of the given size, as a build leaves it just
// before the framing.
class Adatta : public ::testing::Test {
protected:
    Adatta() : f(stato.platform, stato.modulo) {
        stato.modulo.Varie = VarieRidimensiona;
        stato.modulo.ColoreBordo = kColoreBordo;
        f.load();
    }
    void tavoliere(double w, double h) {
        f.PictContenitore.setWidth(w);
        f.PictContenitore.setHeight(h);
    }
    void schermo(QRect pixel) { stato.platform.setUsableScreenPixels(pixel); }
    // What the window's borders take once it is on screen (nothing without
    // a window manager).
    double bordiW() const { return f.width() - f.scaleWidth(); }
    double bordiH() const { return f.height() - f.scaleHeight(); }
    // Where a window of this outer length comes when centred on the screen.
    static double centro(int schermoPixel, int offsetPixel, double lato) {
        const double t = (rt::twipsFromPixels(schermoPixel) - lato) / 2 + rt::twipsFromPixels(offsetPixel);
        return sulloSchermo(std::nearbyint(t));
    }

    ProgramState stato;
    FinestraGioco f;
};

// The frame is drawn whatever the switch says.
TEST_F(Adatta, IncorniciaIlTavoliere) {
    stato.modulo.Varie = 0;
    tavoliere(6030, 4830);
    f.AdattaFinestra();
    EXPECT_EQ(f.PictureStampa.width(), 6330);
    EXPECT_EQ(f.PictureStampa.height(), 5130);
    EXPECT_EQ(f.PictureStampa.borderStyle(), 1);
    EXPECT_EQ(f.PictureStampa.left(), 0);
    EXPECT_EQ(f.PictureStampa.top(), 0);
    EXPECT_EQ(f.PictureStampa.backColor(), kColoreBordo);
    EXPECT_EQ(f.PictContenitore.left(), 100);
    EXPECT_EQ(f.PictContenitore.top(), 100);
}

// ---------------------------------------------------------------------------
// Fitting with the switch set.

struct CasoAdatta {
    const char* nome;
    QRect schermo;  // pixels
    double tavoliereW, tavoliereH;
    // The client area wanted; the outer size adds the borders, within the
    // screen.
    double internoW, internoH;
    bool verticale, orizzontale;
};
void PrintTo(const CasoAdatta& c, std::ostream* os) { *os << c.nome; }

const CasoAdatta kCasiAdatta[] = {
    {"CiSta", QRect(0, 0, 800, 600), 6030, 6030, 6330, 6330, false, false},
    {"CiStaSuUnoSchermoSpostato", QRect(40, 30, 700, 560), 6030, 4830, 6330, 5130, false, false},
    // Taller than the screen: the height is the screen's; the showing
    // brings both bars, so the width grows by a bar's thickness, and then
    // the vertical bar stands beside the frame and the horizontal bar goes.
    {"PiuAltoDelloSchermo", QRect(0, 0, 800, 400), 6030, 6030, 6330 + 255, 6000, true, false},
    {"PiuAltoDelloSchermoSpostato", QRect(10, 50, 800, 400), 6030, 6030, 6330 + 255, 6000, true, false},
    // Larger both ways: the window is the screen, at its top left.
    {"PiuGrandeDelloSchermo", QRect(20, 10, 300, 280), 6030, 6030, 4500, 4200, true, true},
};

class AdattaCasi : public Adatta, public ::testing::WithParamInterface<CasoAdatta> {};

TEST_P(AdattaCasi, DaAllaFinestraLaCorniceNelloSchermoECentra) {
    const CasoAdatta& c = GetParam();
    // Shown already, as at every build after the first, so that its borders
    // are known.
    f.show();
    const double bw = bordiW(), bh = bordiH();
    schermo(c.schermo);
    tavoliere(c.tavoliereW, c.tavoliereH);

    f.AdattaFinestra();

    const std::string visto = disposizione(f);
    const double esternoW = std::min(c.internoW + bw, rt::twipsFromPixels(c.schermo.width()));
    const double esternoH = std::min(c.internoH + bh, rt::twipsFromPixels(c.schermo.height()));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowState(), rt::kStateNormal);
    EXPECT_EQ(f.width(), esternoW);
    EXPECT_EQ(f.height(), esternoH);
    EXPECT_EQ(f.VScroll1.visible(), c.verticale) << visto;
    EXPECT_EQ(f.HScroll1.visible(), c.orizzontale) << visto;
    EXPECT_EQ(f.left(), centro(c.schermo.width(), c.schermo.left(), esternoW));
    EXPECT_EQ(f.top(), centro(c.schermo.height(), c.schermo.top(), esternoH));
    if (!c.verticale && !c.orizzontale) {
        // The client area holds the frame exactly.
        EXPECT_EQ(f.scaleWidth(), f.PictureStampa.width());
        EXPECT_EQ(f.scaleHeight(), f.PictureStampa.height());
    }
    if (c.verticale && !c.orizzontale) {
        EXPECT_EQ(f.VScroll1.left(), f.PictureStampa.width()) << "beside the frame, " << visto;
    }
}

INSTANTIATE_TEST_SUITE_P(Schermi, AdattaCasi, ::testing::ValuesIn(kCasiAdatta),
                         [](const auto& info) { return std::string(info.param.nome); });

// The first build fits a window that has never been shown, and shows it.
TEST_F(Adatta, AllAvvioMostraLaFinestraAdattataAlTavoliere) {
    schermo(QRect(0, 0, 800, 600));
    f.tavola.Colonne = 4;
    f.tavola.Righe = 4;
    f.CostruisciCaselle();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.PictureStampa.width(), 4 * 1500 + 30 + 300);
    EXPECT_EQ(f.scaleWidth(), f.PictureStampa.width());
    EXPECT_EQ(f.scaleHeight(), f.PictureStampa.height());
    EXPECT_FALSE(f.VScroll1.visible()) << disposizione(f);
    EXPECT_FALSE(f.HScroll1.visible()) << disposizione(f);
    EXPECT_FALSE(f.FrameBuco.visible()) << disposizione(f);
    EXPECT_EQ(f.left(), centro(800, 0, f.width()));
    EXPECT_EQ(f.top(), centro(600, 0, f.height()));
}

// Centring takes a half to the even neighbour: a screen 135 twips higher
// than the window puts it at 67.5, so 68, which falls on pixel 5 (67 would
// fall on 4); 165 higher puts it at 82.5, so 82, again pixel 5 (83 would
// fall on 6).
struct CasoMeta {
    const char* nome;
    int differenza;  // twips between the screen's height and the window's
    double cima;     // the window's top as it stands on screen
};
void PrintTo(const CasoMeta& c, std::ostream* os) { *os << c.nome; }

const CasoMeta kCasiMeta[] = {
    {"DaSessantasetteEMezzo", 135, 75},
    {"DaOttantadueEMezzo", 165, 75},
};

class AdattaMeta : public Adatta, public ::testing::WithParamInterface<CasoMeta> {};

TEST_P(AdattaMeta, LaMetaVaAlPari) {
    f.show();
    const double esternoH = 6330 + bordiH();
    schermo(QRect(0, 0, 800, int((esternoH + GetParam().differenza) / rt::kTwipsPerPixel)));
    tavoliere(6030, 6030);
    f.AdattaFinestra();
    ASSERT_EQ(f.height(), esternoH);
    EXPECT_EQ(f.top(), GetParam().cima);
}

INSTANTIATE_TEST_SUITE_P(Centratura, AdattaMeta, ::testing::ValuesIn(kCasiMeta),
                         [](const auto& info) { return std::string(info.param.nome); });

// A maximised or minimised window is restored before it is measured.
class AdattaStato : public Adatta, public ::testing::WithParamInterface<int> {};

TEST_P(AdattaStato, LaFinestraTornaNormalePrimaDiAdattarsi) {
    schermo(QRect(0, 0, 800, 600));
    f.show();
    f.setWindowState(GetParam());
    tavoliere(6030, 6030);
    f.AdattaFinestra();
    EXPECT_EQ(f.windowState(), rt::kStateNormal);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.scaleWidth(), 6330);
    EXPECT_EQ(f.scaleHeight(), 6330);
    EXPECT_FALSE(f.VScroll1.visible()) << disposizione(f);
    EXPECT_FALSE(f.HScroll1.visible()) << disposizione(f);
    EXPECT_EQ(f.left(), centro(800, 0, f.width()));
}

INSTANTIATE_TEST_SUITE_P(Stati, AdattaStato, ::testing::Values(rt::kStateMaximised, rt::kStateMinimised),
                         [](const auto& info) {
                             return std::string(info.param == rt::kStateMaximised ? "Ingrandita" : "RidottaAIcona");
                         });

// ---------------------------------------------------------------------------
// With the switch clear only the frame changes.

struct CasoSenzaAdattare {
    const char* nome;
    bool mostrata;
    double tavoliereW, tavoliereH;
};
void PrintTo(const CasoSenzaAdattare& c, std::ostream* os) { *os << c.nome; }

const CasoSenzaAdattare kCasiSenzaAdattare[] = {
    {"NascostaConCornicePiuPiccola", false, 1230, 1230},
    {"NascostaConCornicePiuGrande", false, 9030, 9030},
    {"MostrataConCornicePiuPiccola", true, 1230, 1230},
    {"MostrataConCornicePiuGrande", true, 9030, 9030},
};

class SenzaAdattare : public Adatta, public ::testing::WithParamInterface<CasoSenzaAdattare> {};

std::string finestraComeSta(const rt::Form& f) {
    std::ostringstream s;
    s << (f.isVisible() ? "shown" : "hidden") << " state " << f.windowState() << " at " << f.left() << "," << f.top()
      << " size " << f.width() << "x" << f.height();
    return s.str();
}

TEST_P(SenzaAdattare, LaFinestraELeBarreRestanoComeSono) {
    const CasoSenzaAdattare& c = GetParam();
    stato.modulo.Varie = 0;
    schermo(QRect(0, 0, 800, 600));
    tavoliere(6030, 6030);
    f.AdattaFinestra();
    if (c.mostrata) f.show();
    f.setWidth(4500);
    f.setHeight(4500);
    ASSERT_TRUE(f.VScroll1.visible() && f.HScroll1.visible()) << disposizione(f);
    f.VScroll1.setValue(100);
    f.HScroll1.setValue(80);
    const std::string barre = disposizione(f);
    const std::string finestra = finestraComeSta(f);

    tavoliere(c.tavoliereW, c.tavoliereH);
    f.AdattaFinestra();

    EXPECT_EQ(finestraComeSta(f), finestra);
    EXPECT_EQ(disposizione(f), barre) << "the bars wait for the next resize";
    EXPECT_EQ(f.VScroll1.value(), 0);
    EXPECT_EQ(f.HScroll1.value(), 0);
    EXPECT_EQ(f.PictureStampa.left(), 0);
    EXPECT_EQ(f.PictureStampa.top(), 0);
    EXPECT_EQ(f.PictureStampa.width(), c.tavoliereW + 300);
    EXPECT_EQ(f.PictureStampa.height(), c.tavoliereH + 300);
}

INSTANTIATE_TEST_SUITE_P(Interruttore, SenzaAdattare, ::testing::ValuesIn(kCasiSenzaAdattare),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------
// Measuring the screen.

TEST(DimensioniSchermo, DueMisureDannoLoSchermoUtileEFrmScreenSiScaricaDopoOgnuna) {
    ProgramState stato;
    stato.platform.setUsableScreenPixels(QRect(30, 20, 640, 480));
    FrmScreen s(stato.platform);
    for (int volta = 1; volta <= 2; ++volta) {
        int32_t x = -1, y = -1, ox = -1, oy = -1;
        s.DimensioniSchermo(x, y, ox, oy);
        EXPECT_EQ(x, 640 * 15) << "measurement " << volta;
        EXPECT_EQ(y, 480 * 15) << "measurement " << volta;
        EXPECT_EQ(ox, 30 * 15) << "measurement " << volta;
        EXPECT_EQ(oy, 20 * 15) << "measurement " << volta;
        EXPECT_FALSE(s.isLoaded()) << "after measurement " << volta;
        EXPECT_FALSE(s.isVisible()) << "after measurement " << volta;
    }
}

// The measurement inside the fitting loads and unloads FrmScreen while the
// game window stays loaded: its unload does not end the program, and once
// the game window unloads no window is left.
TEST_F(Adatta, LaMisuraNonLasciaFinestreENonChiudeIlProgramma) {
    int ultimaScaricata = 0;
    stato.platform.setLastFormUnloadedHandler([&] { ++ultimaScaricata; });
    schermo(QRect(0, 0, 800, 600));
    tavoliere(6030, 6030);
    f.AdattaFinestra();
    f.AdattaFinestra();
    EXPECT_EQ(ultimaScaricata, 0);
    EXPECT_TRUE(f.isLoaded());
    f.unload();
    EXPECT_EQ(ultimaScaricata, 1);
    EXPECT_FALSE(stato.platform.anyFormLoaded());
}

}  // namespace
}  // namespace layout_test

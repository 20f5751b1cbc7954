#pragma once
// Helpers of the layout suite: the two windows that lay out scroll bars (the
// real game window, and a window built like the options dialog), and a
// snapshot of everything the layout sets, for comparisons and messages.

#include "board/frm_scorrino.h"
#include "layout/scorrimento.h"
#include "options/frm_griglia_mosse.h"
#include "runtime/form.h"
#include "runtime/scroll_bar.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace layout_test {

using scorrino::Precisione;
using testing_support::ProgramState;

// The real game window without its start-up (settings, dialog, board):
// loading it only marks it loaded, so a test decides what it holds.
class FinestraGioco : public scorrino::FrmScorrino {
public:
    using FrmScorrino::FrmScorrino;

protected:
    void onLoad() override {}
};

// A window built as the options dialog is: its content frame at the top
// left, the bars and the filler above it, the double-precision layout on
// every resize.
class FinestraDialogo : public rt::Form {
public:
    explicit FinestraDialogo(rt::Platform& platform)
        : rt::Form(platform, scorrino::FrmGrigliaMosse::disegno()),
          FramePrincipale(clientArea()),
          HScroll1(clientArea(), rt::ScrollBar::Orientation::Horizontal),
          FrameBuco(clientArea()),
          VScroll1(clientArea(), rt::ScrollBar::Orientation::Vertical) {
        scorrino::FrmGrigliaMosse::posizionaCornice(FramePrincipale, VScroll1, HScroll1, FrameBuco);
        scorrino::collegaBarre(VScroll1, HScroll1, FramePrincipale);
    }

    rt::Frame FramePrincipale;
    rt::ScrollBar HScroll1;
    rt::Frame FrameBuco;
    rt::ScrollBar VScroll1;

protected:
    void onResize() override {
        scorrino::disponiBarre(*this, FramePrincipale, VScroll1, HScroll1, FrameBuco, Precisione::Doppia);
    }
};

// One window under layout, whichever it is.
class Banco {
public:
    virtual ~Banco() = default;
    virtual rt::Form& finestra() = 0;
    virtual rt::Control& contenuto() = 0;
    virtual rt::ScrollBar& V() = 0;
    virtual rt::ScrollBar& H() = 0;
    virtual rt::Frame& buco() = 0;

    // Gives the content its size and the client area its size while the
    // window is not loaded yet, so that the showing runs the first layout.
    // The native window comes first, so that the frame the window system
    // puts around the client area is known where it tells it in advance.
    void primoLayout(double contenutoW, double contenutoH, double internoW, double internoH) {
        contenuto().setWidth(contenutoW);
        contenuto().setHeight(contenutoH);
        finestra().widget()->winId();
        finestra().setWidth(internoW);
        finestra().setHeight(internoH);
        area(internoW, internoH);
        finestra().load();
        finestra().show();
    }
    // Gives the shown window's client area a new size, which lays it out.
    void area(double internoW, double internoH) {
        rt::Form& f = finestra();
        f.setWidth(internoW + f.width() - f.scaleWidth());
        f.setHeight(internoH + f.height() - f.scaleHeight());
    }
};

class BancoGioco : public Banco {
public:
    BancoGioco() : f(stato.platform, stato.modulo) {}
    rt::Form& finestra() override { return f; }
    rt::Control& contenuto() override { return f.PictureStampa; }
    rt::ScrollBar& V() override { return f.VScroll1; }
    rt::ScrollBar& H() override { return f.HScroll1; }
    rt::Frame& buco() override { return f.FrameBuco; }

    ProgramState stato;
    FinestraGioco f;
};

class BancoDialogo : public Banco {
public:
    BancoDialogo() : f(stato.platform) {}
    rt::Form& finestra() override { return f; }
    rt::Control& contenuto() override { return f.FramePrincipale; }
    rt::ScrollBar& V() override { return f.VScroll1; }
    rt::ScrollBar& H() override { return f.HScroll1; }
    rt::Frame& buco() override { return f.FrameBuco; }

    ProgramState stato;
    FinestraDialogo f;
};

// The two windows' variants of the layout.
struct Variante {
    const char* nome;
    Precisione precisione;
    std::function<std::unique_ptr<Banco>()> crea;
};

inline void PrintTo(const Variante& v, std::ostream* os) { *os << v.nome; }

inline const Variante kGioco{"FrmScorrino", Precisione::Singola, [] { return std::make_unique<BancoGioco>(); }};
inline const Variante kDialogo{"FrmGrigliaMosse", Precisione::Doppia, [] { return std::make_unique<BancoDialogo>(); }};

// Everything the layout sets on the bars and the filler, as text: equal
// texts mean equal layouts, and a failure shows both.
inline std::string disposizione(const rt::Control& c) {
    std::ostringstream s;
    s << (c.visible() ? "visible" : "hidden") << " at " << c.left() << "," << c.top() << " size " << c.width() << "x"
      << c.height();
    return s.str();
}
inline std::string disposizione(const rt::ScrollBar& b) {
    std::ostringstream s;
    s << disposizione(static_cast<const rt::Control&>(b)) << " max " << b.max();
    return s.str();
}
inline std::string disposizione(const rt::ScrollBar& V, const rt::ScrollBar& H, const rt::Control& buco) {
    return "V: " + disposizione(V) + "; H: " + disposizione(H) + "; filler: " + disposizione(buco);
}
inline std::string disposizione(Banco& b) { return disposizione(b.V(), b.H(), b.buco()); }
inline std::string disposizione(const scorrino::FrmScorrino& f) {
    return disposizione(f.VScroll1, f.HScroll1, f.FrameBuco);
}

}  // namespace layout_test

#include "layout/frm_screen.h"

#include "runtime/convert.h"

#include <QWidget>

namespace scorrino {

namespace {

rt::FormDesign disegnoSchermo() {
    rt::FormDesign d;
    d.left = 615;
    d.top = 750;
    d.width = 5415;
    d.height = 4125;
    d.windowState = rt::kStateMaximised;
    return d;
}

}  // namespace

FrmScreen::FrmScreen(rt::Platform& platform) : rt::Form(platform, disegnoSchermo()) {
    // The runtime reports a maximised window's outer rectangle as the usable
    // screen area whether or not the window reaches the screen, so the
    // measurement needs no window on the screen: without this, every build
    // of the board would flash a maximised empty window.
    widget()->setAttribute(Qt::WA_DontShowOnScreen);
}

void FrmScreen::DimensioniSchermo(int32_t& DimensioneSchermoX, int32_t& DimensioneSchermoY, int32_t& OffSetX,
                                  int32_t& OffSetY) {
    show();
    DimensioneSchermoY = rt::toInt32(height());
    DimensioneSchermoX = rt::toInt32(width());
    OffSetX = rt::toInt32(left());
    OffSetY = rt::toInt32(top());
    unload();
}

}  // namespace scorrino

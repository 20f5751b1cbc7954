#pragma once
// The window that measures the usable screen area: a maximised, sizable
// window covers exactly the screen less the bars docked at its edges.

#include "runtime/form.h"

#include <cstdint>

namespace scorrino {

class FrmScreen : public rt::Form {
public:
    explicit FrmScreen(rt::Platform& platform);

    // Shows the window maximised, gives its outer width, height, left and
    // top in whole twips, and unloads it again. A failure on the way ends
    // the call; what was written by then stays written.
    void DimensioniSchermo(int32_t& DimensioneSchermoX, int32_t& DimensioneSchermoY, int32_t& OffSetX,
                           int32_t& OffSetY);
};

}  // namespace scorrino

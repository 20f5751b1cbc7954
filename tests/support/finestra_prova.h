#pragma once
// A plain window of the runtime for the window tests: captioned "Prova",
// with the outer placement given in twips (the game window's design
// placement unless another is given).

#include "runtime/form.h"

namespace testing_support {

inline rt::FormDesign disegnoProva(double left = 405, double top = 750, double width = 6300, double height = 6375) {
    rt::FormDesign d;
    d.caption = QStringLiteral("Prova");
    d.left = left;
    d.top = top;
    d.width = width;
    d.height = height;
    return d;
}

class FinestraProva : public rt::Form {
public:
    explicit FinestraProva(rt::Platform& platform, const rt::FormDesign& design = disegnoProva())
        : Form(platform, design) {}
};

}  // namespace testing_support

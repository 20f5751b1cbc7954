#include "options/classifica.h"

#include "board/modulo_comune.h"

namespace scorrino {

void Classifica::MostraClassifica(rt::Platform&, ModuloComune&, const QString&) {
    // Until the options and ranking dialog exists, play starts at once:
    // Continua stays as the caller set it.
}

}  // namespace scorrino

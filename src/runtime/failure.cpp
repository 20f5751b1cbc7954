/*
 * Maps failure codes to their texts and builds the exception that carries both, with the
 * constructor using the lookup when the thrower gives no text.
 */
#include "runtime/failure.h"

namespace rt {

QString describeFailure(int code) {
    switch (code) {
    case codes::Overflow: return QStringLiteral("Overflow: il valore è fuori dall'intervallo consentito.");
    case codes::OutOfMemory: return QStringLiteral("Memoria insufficiente.");
    case codes::DivisionByZero: return QStringLiteral("Divisione per zero.");
    case codes::TypeMismatch: return QStringLiteral("Tipo non corrispondente.");
    case codes::FileNotFound: return QStringLiteral("File non trovato.");
    case codes::PathFileAccess: return QStringLiteral("Errore di accesso al percorso o al file.");
    case codes::InvalidProperty: return QStringLiteral("Valore della proprietà non valido.");
    case codes::InvalidPicture:
        return QStringLiteral("Immagine non valida: il file non contiene un'immagine leggibile.");
    case codes::Cancel: return QStringLiteral("Operazione annullata.");
    // A code without a case still gets a text: 384, which the window code throws with its own
    // wording, would give "Errore 384." here.
    default: return QStringLiteral("Errore %1.").arg(code);
    }
}

// An empty description counts as none given, so it cannot be used to blank the text. what() holds
// just the number, as in "runtime failure 380".
Failure::Failure(int code, QString description)
    : std::runtime_error("runtime failure " + std::to_string(code)),
      code_(code),
      description_(description.isEmpty() ? describeFailure(code) : std::move(description)) {}

}  // namespace rt

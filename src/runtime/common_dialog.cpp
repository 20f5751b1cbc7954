/*
 * Passes the control's properties to the platform's dialog and stores the answer in the property
 * it started from, so the next showing begins at the last choice. A cancel throws before that
 * assignment.
 */
#include "runtime/common_dialog.h"

#include "runtime/failure.h"
#include "runtime/interaction.h"
#include "runtime/platform.h"

namespace rt {

void CommonDialog::showOpen() {
    FileRequest request;
    request.fileName = fileName_;
    request.filter = filter_;
    request.initialDir = initDir_;
    request.flags = flags_;
    const std::optional<QString> chosen = platform_.ui().openFile(request);
    if (!chosen) throw Failure(codes::Cancel);
    fileName_ = *chosen;
}

void CommonDialog::showColor() {
    const std::optional<int32_t> chosen = platform_.ui().chooseColour(color_, flags_);
    if (!chosen) throw Failure(codes::Cancel);
    color_ = *chosen;
}

}  // namespace rt

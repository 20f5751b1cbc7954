/*
 * Replays one application's recorded saves into a QSettings.
 */
#include "runtime/settings_pending.h"

#include <QSettings>

namespace rt {

void PendingWrites::applyTo(const QString& app, QSettings& settings) const {
    const auto unsaved = values_.find(app);
    if (unsaved == values_.end()) return;
    // The entries stay in values_, so they can be replayed after another failed flush.
    for (const auto& [key, value] : unsaved->second) settings.setValue(key, value);
}

}  // namespace rt

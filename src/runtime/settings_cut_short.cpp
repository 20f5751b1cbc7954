/*
 * Judges a file just saved by counting its line breaks against what its keys need, without parsing
 * it.
 */
#include "runtime/settings_cut_short.h"

#include <QFile>

#include <set>

namespace rt {

bool holdsEveryKey(const QString& path, const QStringList& keys) {
    if (keys.isEmpty()) return true;  // nothing to lose
    std::set<QString> sections;
    for (const QString& key : keys) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        sections.insert(slash < 0 ? QString() : key.left(slash));
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return false;
    // Three keys in two sections need 3 + 2 * 2 - 1 = 6.
    return in.readAll().count('\n') == keys.size() + 2 * qsizetype(sections.size()) - 1;
}

}  // namespace rt

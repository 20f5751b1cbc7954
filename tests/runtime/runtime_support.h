#pragma once
// Small helpers shared by the runtime layer's tests.

#include "runtime/failure.h"
#include "support/locale_environment.h"

#include <QLocale>
#include <QString>
#include <gtest/gtest.h>
#include <functional>
#include <ostream>
#include <string>

// Lets gtest print QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace runtime_tests {

using testing_support::LocaleEnvironment;

// Sets the default locale for one test and puts the previous one back, so a
// test that switches to English never leaks it into the next test.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) : previous_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale previous_;
};

inline QLocale italian() { return QLocale(QLocale::Italian, QLocale::Italy); }
inline QLocale english() { return QLocale(QLocale::English, QLocale::UnitedStates); }

// The code of the runtime failure the step throws, or 0 when it throws none.
// Any other exception escapes and fails the test: it would be a bug.
inline int failureCode(const std::function<void()>& step) {
    try {
        step();
    } catch (const rt::Failure& f) {
        return f.code();
    }
    return 0;
}

}  // namespace runtime_tests

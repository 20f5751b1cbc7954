#pragma once
// The environment's locale variables for one test.

#include <QByteArray>
#include <QtGlobal>
#include <tuple>
#include <utility>
#include <vector>

namespace testing_support {

// Sets the environment's locale variables for one test (an empty value
// unsets one) and puts them back as they were.
class LocaleEnvironment {
public:
    LocaleEnvironment(const char* lang, const char* lcTime = "", const char* lcAll = "") {
        for (const auto& [name, value] : {std::pair{"LANG", lang}, {"LC_TIME", lcTime}, {"LC_ALL", lcAll}}) {
            previous_.emplace_back(name, qEnvironmentVariableIsSet(name), qgetenv(name));
            if (*value) qputenv(name, value);
            else qunsetenv(name);
        }
    }
    ~LocaleEnvironment() {
        for (const auto& [name, wasSet, value] : previous_) {
            if (wasSet) qputenv(name, value);
            else qunsetenv(name);
        }
    }
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    std::vector<std::tuple<const char*, bool, QByteArray>> previous_;
};

}  // namespace testing_support

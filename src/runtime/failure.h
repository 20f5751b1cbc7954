#pragma once
// Failures of the forms runtime: every operation that the platform would fail
// throws a Failure carrying the platform's code and an Italian description.
// Routines that pass failures over use the helpers below, which catch exactly
// this type; a bug in our own code (any other exception) is never swallowed.

#include <QString>
#include <stdexcept>
#include <utility>

namespace rt {

namespace codes {
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int FileNotFound = 53;
inline constexpr int PathFileAccess = 75;
inline constexpr int InvalidProperty = 380;
inline constexpr int InvalidPicture = 481;
inline constexpr int Cancel = 32755;
}  // namespace codes

// The Italian text the runtime gives for a failure code.
QString describeFailure(int code);

class Failure : public std::runtime_error {
public:
    explicit Failure(int code, QString description = {});
    int code() const { return code_; }
    const QString& description() const { return description_; }

private:
    int code_;
    QString description_;
};

// Runs one step; a Failure is passed over and reported as false.
template <class Step>
bool passOver(Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const Failure&) {
        return false;
    }
}

// Runs a test; a test that fails counts as holding, so the routine goes on
// with the steps under it.
template <class Test>
bool holds(Test&& test) {
    try {
        return std::forward<Test>(test)();
    } catch (const Failure&) {
        return true;
    }
}

// A failure trap that passes every step over and remembers the latest
// failure, for routines that look at the outcome afterwards.
class FailureTrap {
public:
    template <class Step>
    bool run(Step&& step) {
        try {
            std::forward<Step>(step)();
            return true;
        } catch (const Failure& f) {
            code_ = f.code();
            description_ = f.description();
            return false;
        }
    }
    int code() const { return code_; }
    const QString& description() const { return description_; }

private:
    int code_ = 0;
    QString description_;
};

}  // namespace rt

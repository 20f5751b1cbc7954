// Runtime failures: a code with its Italian description, and the helpers
// that pass exactly these failures over while any other exception escapes.

#include "runtime/failure.h"
#include "runtime_support.h"

#include <set>
#include <stdexcept>

namespace {

// All nine texts go into one set, so a text used for two codes fails at its second insert. An
// empty text is checked apart, since a single empty one would still be unique.
TEST(Failure, EveryCodeOfTheRuntimeHasItsOwnItalianDescription) {
    const int codes[] = {rt::codes::Overflow,        rt::codes::OutOfMemory,    rt::codes::DivisionByZero,
                         rt::codes::TypeMismatch,    rt::codes::FileNotFound,   rt::codes::PathFileAccess,
                         rt::codes::InvalidProperty, rt::codes::InvalidPicture, rt::codes::Cancel};
    std::set<QString> seen;
    for (int code : codes) {
        const QString text = rt::describeFailure(code);
        EXPECT_FALSE(text.isEmpty()) << code;
        EXPECT_TRUE(seen.insert(text).second) << "code " << code << " shares its description";
        // A failure built from the code alone must take its text from describeFailure, so both
        // routes give the player the same words.
        const rt::Failure failure(code);
        EXPECT_EQ(failure.code(), code);
        EXPECT_EQ(failure.description(), text);
    }
    EXPECT_EQ(rt::describeFailure(6), QStringLiteral("Overflow: il valore è fuori dall'intervallo consentito."));
    // A code outside the list still gets a text, and that text has to carry the number, or the
    // failure could not be told from other unlisted ones.
    EXPECT_TRUE(rt::describeFailure(12345).contains(QStringLiteral("12345")));
}

TEST(Failure, AGivenDescriptionIsKept) {
    const rt::Failure failure(384, QStringLiteral("Impossibile ridimensionare"));
    EXPECT_EQ(failure.code(), 384);
    EXPECT_EQ(failure.description(), QStringLiteral("Impossibile ridimensionare"));
}

TEST(PassOver, AFailingStepIsSkippedAndReportedAsFalse) {
    int after = 0;
    // The throw comes before the increment, so after stays 0: the rest of the step is given up and
    // not resumed at the next statement.
    EXPECT_FALSE(rt::passOver([&] {
        throw rt::Failure(rt::codes::InvalidProperty);
        ++after;
    }));
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(rt::passOver([&] { ++after; }));
    EXPECT_EQ(after, 1);
}

TEST(PassOver, AnyOtherExceptionIsABugAndEscapes) {
    EXPECT_THROW(rt::passOver([] { throw std::logic_error("bug"); }), std::logic_error);
    // The return type is spelled out because a lambda that does nothing but throw would be deduced
    // as void, while holds needs a bool.
    EXPECT_THROW(rt::holds([]() -> bool { throw std::out_of_range("bug"); }), std::out_of_range);
    rt::FailureTrap trap;
    EXPECT_THROW(trap.run([] { throw std::runtime_error("bug"); }), std::runtime_error);
    // The trap records nothing for an exception it lets through, so its code is still the initial
    // 0.
    EXPECT_EQ(trap.code(), 0);
}

TEST(Holds, AFailingTestCountsAsHolding) {
    // The true comes from the failure itself, as the lambda never returns a value. A test that
    // does return false still gives false.
    EXPECT_TRUE(rt::holds([]() -> bool { throw rt::Failure(rt::codes::Overflow); }));
    EXPECT_TRUE(rt::holds([] { return true; }));
    EXPECT_FALSE(rt::holds([] { return false; }));
}

TEST(FailureTrap, RemembersTheLatestFailure) {
    rt::FailureTrap trap;
    EXPECT_EQ(trap.code(), 0);
    EXPECT_TRUE(trap.run([] {}));
    EXPECT_EQ(trap.code(), 0);
    EXPECT_FALSE(trap.run([] { throw rt::Failure(rt::codes::FileNotFound); }));
    EXPECT_FALSE(trap.run([] { throw rt::Failure(rt::codes::InvalidPicture); }));
    // Two steps have failed by now, FileNotFound and then InvalidPicture: the second code replaces
    // the first.
    EXPECT_EQ(trap.code(), rt::codes::InvalidPicture);
    EXPECT_EQ(trap.description(), rt::describeFailure(rt::codes::InvalidPicture));
    // A step that succeeds later leaves the latest failure standing.
    EXPECT_TRUE(trap.run([] {}));
    EXPECT_EQ(trap.code(), rt::codes::InvalidPicture);
}

}  // namespace

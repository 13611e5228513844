// Engine tests on a fresh engine context. The engine keeps one context per thread, so a test body run
// on a thread of its own starts from an untouched context and leaves nothing behind for the next test.
//
//     ENGINE_TEST(TimerTest, ChecksAfterInterval) { ... }   // like TEST, the body runs on its own thread
//     RunOnFreshContext([&] { ... });                        // the same for a part of a test
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <thread>
#include <utility>

namespace testing_support {

// Runs `body` on a new thread and waits for it; an exception thrown by the body is rethrown here.
// Assertion failures inside the body are recorded by GoogleTest as usual (a fatal one ends the body).
template <class Body>
void RunOnFreshContext(Body&& body) {
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            body();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace testing_support

#define ENGINE_TEST_BODY_NAME(suite, name) suite##_##name##_OnFreshContext

// Declares a test whose body runs on a fresh engine context.
#define ENGINE_TEST(suite, name)                                                   \
    static void ENGINE_TEST_BODY_NAME(suite, name)();                              \
    TEST(suite, name) {                                                            \
        ::testing_support::RunOnFreshContext(&ENGINE_TEST_BODY_NAME(suite, name)); \
    }                                                                              \
    static void ENGINE_TEST_BODY_NAME(suite, name)()

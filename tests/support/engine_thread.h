// Engine tests on a fresh engine context. The test owns a context of its own and installs it as the
// current one for the body, so the body starts from an untouched engine and leaves nothing behind for the
// next test.
//
//     ENGINE_TEST(TimerTest, ChecksAfterInterval) { ... }   // like TEST, the body runs on a fresh context
//     RunOnFreshContext([&] { ... });                        // the same for a part of a test
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "session/engine_context.h"

namespace testing_support {

// Runs `body` with a new context installed as the calling thread's current one, then puts the previous
// context back, whether the body returns or throws. Assertion failures inside the body are recorded by
// GoogleTest as usual (a fatal one ends the body).
template <class Body>
void RunOnFreshContext(Body&& body) {
    const auto context = std::make_unique<pyl::EngineContext>();
    const pyl::ContextScope scope(*context);
    std::forward<Body>(body)();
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

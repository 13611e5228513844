// A part of a test run on a thread of its own. A program that links the engine's public library alone
// cannot install a context of its own; the engine it starts on a new thread uses that thread's own
// context, untouched by what ran before on the test's thread.
//
//     RunOnOwnThread([&] { ... });
#pragma once

#include <exception>
#include <thread>

namespace testing_support {

// Runs `body` on a new thread and waits for it; an exception thrown by the body is rethrown here.
// Assertion failures inside the body are recorded by GoogleTest as usual (a fatal one ends the body).
template <class Body>
void RunOnOwnThread(Body&& body) {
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

// Turning the exception being handled into the details of an error block.
#include "core/engine_error.h"

#include <exception>
#include <new>

namespace pyl {

ErrorDetails CurrentErrorDetails() {
    if (!std::current_exception()) return {};
    try {
        throw;
    } catch (const EngineError& error) {
        return {error.Source(), error.Number(), error.Description()};
    } catch (const std::bad_alloc&) {
        return {"pylengine", kErrOutOfMemory, "Out of memory"};
    } catch (const std::exception& error) {
        return {"pylengine", 0, error.what()};
    } catch (...) {
        return {"pylengine", 0, ""};
    }
}

}  // namespace pyl

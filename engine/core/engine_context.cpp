// The per-thread engine context.
#include "pylengine/core/engine_context.h"

namespace pyl {

EngineContext& EngineContext::Current() {
    thread_local EngineContext context;
    return context;
}

}  // namespace pyl

// The base part of the engine context: the engine's own settings, the log switch, the interval timers,
// the angle tables, the last direction step, the files of the last pak unpack and the random generator.
// Each layer of the engine declares its own part of the per-thread context like this one; the parts are
// put together, one per thread, where the engine session assembles the context.
#pragma once

#include <cstdint>

#include "core/engine_settings.h"
#include "core/math_tables.h"
#include "core/timer_table.h"
#include "core/unpacked_file_list.h"
#include "pylplatform/system/random.h"

namespace pyl {

struct CoreContext {
    // The calling thread's part.
    static CoreContext& Current();

    EngineSettings Settings;
    LogSettings Log;
    TimerTable Timers;
    MathTables Math;
    DirectionVector Direction;
    UnpackedFileList UnpackedFiles;
    // The engine's pseudo-random generator; fixed seed until Lib::RandomizeSeed is called.
    plat::Random Random{0};
};

}  // namespace pyl

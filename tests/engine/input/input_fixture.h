// Shared set-up of the engine input tests: an engine whose media folder (and so its session log) is a
// scratch folder, a manual clock, the input script back at its start, and the input devices opened as the
// display start-up opens them on a 640 x 480 screen.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine_support.h"
#include "input/input_devices.h"
#include "pylengine/pylarn_engine.h"
#include "pylplatform/input/input_script.h"
#include "pylplatform/input/key_codes.h"
#include "pylplatform/system/clock.h"
#include "session/engine_context.h"
#include "temp_dir.h"

namespace engine_input_test {

struct InputEngine {
    InputEngine() {
        setenv("PYL_HEADLESS", "1", 1);
        plat::InputScript().Reset();
        engine.Path(dir.Path().string());
    }
    ~InputEngine() {
        pyl::ReleaseDirectInput(pyl::EngineContext::Current().Input);
        plat::InputScript().Reset();
    }
    InputEngine(const InputEngine&) = delete;
    InputEngine& operator=(const InputEngine&) = delete;

    // The part of the display start-up that concerns input: the mouse bounds of the screen, then the
    // devices. The log is emptied afterwards.
    void Start() {
        pyl::MouseState& mouse = Input().Mouse;
        mouse.XMin = 0.0F;
        mouse.XMax = 639.0F;
        mouse.YMin = 0.0F;
        mouse.YMax = 479.0F;
        ASSERT_TRUE(InitDevices());
        ClearLog();
    }

    // One frame's poll with Delta fixed at `delta` ms.
    void Frame(float delta = 16.0F) {
        pyl::EngineContext::Current().Timing.Delta = delta;
        pyl::PollInput(pyl::EngineContext::Current().Input);
    }

    static pyl::InputState& Input() { return pyl::EngineContext::Current().Input; }
    // Opens the devices of the current context, logging to its session log.
    static bool InitDevices() {
        pyl::EngineContext& context = pyl::EngineContext::Current();
        return pyl::InitDirectInput(context.Input, context.Device, pyl::SessionLog(context));
    }
    static plat::ScriptInput& Script() { return plat::InputScript(); }

    void ClearLog() const { std::filesystem::remove(dir.Path() / "data.log"); }

    // The log's lines, each without CR LF and without the date and time a dated line starts with.
    std::vector<std::string> Log() const { return engine_test::UndatedLogLines(dir / "data.log"); }

    testing_support::TempDir dir;
    plat::ManualClock clock;
    pyl::PylarnEngine engine;
};

}  // namespace engine_input_test

// The engine's own settings in the engine context: the media folder, the render-state bypass, and the
// session-log switch and folder.
#pragma once

#include <string>

namespace pyl {

struct EngineSettings {
    // The media folder: file names of members taken relative to the engine end up here. Once assigned it
    // always ends with "/"; empty until a program assigns it.
    std::string Path;
    // When true the device's render states are left alone by the default render-state reset.
    bool BypassRenderStateReset = false;
};

struct LogSettings {
    // The session log is written only while this is true; a new root object switches it on.
    bool LogState = false;
    // The folder of the session log, ending with "/" once assigned; while empty the log is kept in the
    // media folder (EngineSettings::Path).
    std::string Folder;
};

}  // namespace pyl

// PylarnEngine, the engine's root object: one object of each of the 32 service classes, the session
// start and end, and the session-wide values (media folder, log switch and folder, frame step, clock, version,
// last direction step). All state lives in the engine context of the calling thread (EngineContext), so
// two root objects on one thread share it; the root object itself holds only its service objects.
//
// A program creates the root object, calls Initialize, adjusts settings (LogState, LogPath, Path, Device), opens
// the display, runs its frames through Scene and finally calls Terminate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pylengine/export.h"
#include "pylengine/services.h"

namespace pyl {

#define PYL_DECLARE_SERVICE(Name, member) class Name;
PYL_SERVICES(PYL_DECLARE_SERVICE)
#undef PYL_DECLARE_SERVICE

class PYL_API PylarnEngine {
public:
    // Switches the session log on and selects the first adapter; creates no service object.
    PylarnEngine();
    ~PylarnEngine();
    PylarnEngine(const PylarnEngine&) = delete;
    PylarnEngine& operator=(const PylarnEngine&) = delete;

    // The 32 service objects, in their declared order. Reading a property that holds no object creates
    // one first; assigning replaces the object (an empty pointer empties the property).
#define PYL_SERVICE_PROPERTY(Name, member) \
    [[nodiscard]] ::pyl::Name& Name();     \
    void Name(std::shared_ptr<::pyl::Name> object);
    PYL_SERVICES(PYL_SERVICE_PROPERTY)
#undef PYL_SERVICE_PROPERTY

    // Writes `txt` to the session log; with `resetLog` the log is emptied first.
    void Log(std::string_view txt, bool resetLog = false);
    // The frame step in ms. An assigned value holds until the next Scene::Render computes it again.
    [[nodiscard]] float Delta() const;
    void Delta(float value);
    // The session-log switch.
    [[nodiscard]] bool LogState() const;
    void LogState(bool value);
    // The media folder. Assigning stores the text and appends "/" unless it already ends with one; an empty
    // text leaves the path unset. Reading gives the stored text, empty before the first assignment.
    [[nodiscard]] const std::string& Path() const;
    void Path(std::string_view value);
    // The session log's folder, so that the log keeps one home while the media folder changes. Assigning
    // works as for Path; while it is empty (the default) the log is kept in Path.
    [[nodiscard]] const std::string& LogPath() const;
    void LogPath(std::string_view value);
    // The engine clock in ms at the moment of the call; wraps as a signed 32-bit value.
    [[nodiscard]] std::int32_t Tick() const;
    // Characters 1, 3 and 5 of PylVersion read as a number: 229.
    [[nodiscard]] std::int32_t PylVersionVal() const;
    // The last direction step (the direction cell of the engine context).
    [[nodiscard]] float Rx() const;
    [[nodiscard]] float Ry() const;
    // The engine version, "2.2.9".
    [[nodiscard]] std::string PylVersion() const;
    // When true the device's render states are left alone by the default render-state reset.
    [[nodiscard]] bool BypassRenderStateReset() const;
    void BypassRenderStateReset(bool value);
    // Loads the media named in the media list Path + fileNameOnly, in this order: a texture count and that
    // many image files into texture slots 1, 2, ... (the textures flushed first when the count is above 0),
    // a sound count and that many WAV files into sound slots 1, 2, ..., then a map, a music track, an
    // animation file, a spline file and a bitmap font, each a name or its placeholder word (MAPFILE,
    // MUSICFILE, ANIMATIONFILE, SPLINEFILE, FONTFILE, any letter case) for none; a font name is followed by
    // its font index, texture slot, X and Y offsets. Fields end at commas or line ends; a name in double
    // quotes may hold commas. Each entry that fails to load is logged as "Error: LoadMedia --> <kind>=<name>"
    // and skipped. A list that is missing, ends before its last field or holds a count that is not a whole
    // number logs the "Error: (LoadMedia)" block; what loaded before stays loaded. True when every entry
    // loaded.
    [[nodiscard]] bool LoadMedia(std::string_view fileNameOnly);
    // Releases what the session holds, in a fixed order; never fails, and logs its start and end.
    void Terminate();
    // Creates all 32 service objects, writes the display defaults and logs the session start.
    bool Initialize();
    // Opens the session from the settings: tables, graphics device, sound and music defaults, input,
    // 25 start-up frames and the logo. Logs a failure (with the block "Error: (InitDevice)") and answers
    // false; the program then runs no frames. The overlay is off afterwards.
    [[nodiscard]] bool InitDevice();
    // The engine's logo splash, about five seconds long, centred on the screen: fade in, a highlight
    // sweeping right and back, fade out, then 25 settling frames. Texture slot 1 holds the logo afterwards;
    // the overlay and the mouse cursor are off while it runs and as before afterwards. Failures (the logo
    // cannot be written to its private work file) pass to the caller.
    void PylShowLogo();
    // Writes the logo image to `filePath` followed directly by "pyl.jpg" (no separator is added) unless
    // something of that name exists. Raises EngineError when it cannot be written.
    void PylSaveLogo(std::string_view filePath);

private:
#define PYL_SERVICE_MEMBER(Name, member) std::shared_ptr<::pyl::Name> member;
    PYL_SERVICES(PYL_SERVICE_MEMBER)
#undef PYL_SERVICE_MEMBER
};

}  // namespace pyl

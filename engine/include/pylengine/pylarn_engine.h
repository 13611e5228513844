// PylarnEngine, the engine's root object: one object of each of the 32 service classes, the session
// start and end, and the session-wide values (media folder, log switch, frame step, clock, version,
// last direction step). All state lives in the engine context of the calling thread (EngineContext), so
// two root objects on one thread share it; the root object itself holds only its service objects.
//
// A program creates the root object, calls Initialize, adjusts settings (LogState, Path, Device), opens
// the display, runs its frames through Scene and finally calls Terminate.
#pragma once

#include "pylengine/export.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pyl {

class BackDrop;
class Device;
class Font;
class FontFader;
class GamePad;
class Gui;
class HighScores;
class Key;
class Lib;
class Map;
class Mouse;
class Music;
class Pak;
class PolySprite;
class Scene;
class Shape;
class Sound;
class Sprite;
class SpriteAnimate;
class SpriteAnimateDefine;
class SpriteCollide;
class SpriteEngine;
class SpriteDefine;
class SpritePFX;
class Starfield;
class Text;
class Texture;
class TextureFx;
class Tiler;
class Timer;
class Video;
class Zone;

class PYL_API PylarnEngine {
public:
    // Switches the session log on and selects the first adapter; creates no service object.
    PylarnEngine();
    ~PylarnEngine();
    PylarnEngine(const PylarnEngine&) = delete;
    PylarnEngine& operator=(const PylarnEngine&) = delete;

    // The 32 service objects, in their declared order. Reading a property that holds no object creates
    // one first; assigning replaces the object (an empty pointer empties the property).
    ::pyl::BackDrop& BackDrop();
    void BackDrop(std::shared_ptr<::pyl::BackDrop> object);
    ::pyl::Device& Device();
    void Device(std::shared_ptr<::pyl::Device> object);
    ::pyl::Font& Font();
    void Font(std::shared_ptr<::pyl::Font> object);
    ::pyl::FontFader& FontFader();
    void FontFader(std::shared_ptr<::pyl::FontFader> object);
    ::pyl::GamePad& GamePad();
    void GamePad(std::shared_ptr<::pyl::GamePad> object);
    ::pyl::Gui& Gui();
    void Gui(std::shared_ptr<::pyl::Gui> object);
    ::pyl::HighScores& HighScores();
    void HighScores(std::shared_ptr<::pyl::HighScores> object);
    ::pyl::Key& Key();
    void Key(std::shared_ptr<::pyl::Key> object);
    ::pyl::Lib& Lib();
    void Lib(std::shared_ptr<::pyl::Lib> object);
    ::pyl::Map& Map();
    void Map(std::shared_ptr<::pyl::Map> object);
    ::pyl::Mouse& Mouse();
    void Mouse(std::shared_ptr<::pyl::Mouse> object);
    ::pyl::Music& Music();
    void Music(std::shared_ptr<::pyl::Music> object);
    ::pyl::Pak& Pak();
    void Pak(std::shared_ptr<::pyl::Pak> object);
    ::pyl::PolySprite& PolySprite();
    void PolySprite(std::shared_ptr<::pyl::PolySprite> object);
    ::pyl::Scene& Scene();
    void Scene(std::shared_ptr<::pyl::Scene> object);
    ::pyl::Shape& Shape();
    void Shape(std::shared_ptr<::pyl::Shape> object);
    ::pyl::Sound& Sound();
    void Sound(std::shared_ptr<::pyl::Sound> object);
    ::pyl::Sprite& Sprite();
    void Sprite(std::shared_ptr<::pyl::Sprite> object);
    ::pyl::SpriteAnimate& SpriteAnimate();
    void SpriteAnimate(std::shared_ptr<::pyl::SpriteAnimate> object);
    ::pyl::SpriteAnimateDefine& SpriteAnimateDefine();
    void SpriteAnimateDefine(std::shared_ptr<::pyl::SpriteAnimateDefine> object);
    ::pyl::SpriteCollide& SpriteCollide();
    void SpriteCollide(std::shared_ptr<::pyl::SpriteCollide> object);
    ::pyl::SpriteEngine& SpriteEngine();
    void SpriteEngine(std::shared_ptr<::pyl::SpriteEngine> object);
    ::pyl::SpriteDefine& SpriteDefine();
    void SpriteDefine(std::shared_ptr<::pyl::SpriteDefine> object);
    ::pyl::SpritePFX& SpritePFX();
    void SpritePFX(std::shared_ptr<::pyl::SpritePFX> object);
    ::pyl::Starfield& Starfield();
    void Starfield(std::shared_ptr<::pyl::Starfield> object);
    ::pyl::Text& Text();
    void Text(std::shared_ptr<::pyl::Text> object);
    ::pyl::Texture& Texture();
    void Texture(std::shared_ptr<::pyl::Texture> object);
    ::pyl::TextureFx& TextureFx();
    void TextureFx(std::shared_ptr<::pyl::TextureFx> object);
    ::pyl::Tiler& Tiler();
    void Tiler(std::shared_ptr<::pyl::Tiler> object);
    ::pyl::Timer& Timer();
    void Timer(std::shared_ptr<::pyl::Timer> object);
    ::pyl::Video& Video();
    void Video(std::shared_ptr<::pyl::Video> object);
    ::pyl::Zone& Zone();
    void Zone(std::shared_ptr<::pyl::Zone> object);

    // Writes `txt` to the session log; with `resetLog` the log is emptied first.
    void Log(std::string_view txt, bool resetLog = false);
    // The frame step in ms. An assigned value holds until the next Scene::Render computes it again.
    float Delta() const;
    void Delta(float value);
    // The session-log switch.
    bool LogState() const;
    void LogState(bool value);
    // The media folder. Assigning stores the text and appends "/" unless it already ends with one (an
    // empty text becomes "/"); reading gives the stored text, empty before the first assignment.
    const std::string& Path() const;
    void Path(std::string_view value);
    // The engine clock in ms at the moment of the call; wraps as a signed 32-bit value.
    std::int32_t Tick() const;
    // Characters 1, 3 and 5 of PylVersion read as a number: 229.
    std::int32_t PylVersionVal() const;
    // The last direction step (the direction cell of the engine context).
    float Rx() const;
    float Ry() const;
    // The engine version, "2.2.9".
    std::string PylVersion() const;
    // When true the device's render states are left alone by the default render-state reset.
    bool BypassRenderStateReset() const;
    void BypassRenderStateReset(bool value);
    // Releases what the session holds, in a fixed order; never fails, and logs its start and end.
    void Terminate();
    // Creates all 32 service objects, writes the display defaults and logs the session start.
    bool Initialize();
    // Opens the session from the settings: tables, graphics device, sound and music defaults, input,
    // 25 start-up frames and the logo. Logs a failure (with the block "Error: (InitDevice)") and answers
    // false; the program then runs no frames. The overlay is off afterwards.
    bool InitDevice();
    // The engine's logo splash, about five seconds long, centred on the screen: fade in, a highlight
    // sweeping right and back, fade out, then 25 settling frames. Texture slot 1 holds the logo afterwards;
    // the overlay and the mouse cursor are off while it runs and as before afterwards. Failures (the logo
    // cannot be written to its private work file) pass to the caller.
    void PylShowLogo();
    // Writes the logo image to `filePath` followed directly by "pyl.jpg" (no separator is added) unless
    // something of that name exists. Raises EngineError when it cannot be written.
    void PylSaveLogo(std::string_view filePath);

private:
    std::shared_ptr<::pyl::BackDrop> backDrop_;
    std::shared_ptr<::pyl::Device> device_;
    std::shared_ptr<::pyl::Font> font_;
    std::shared_ptr<::pyl::FontFader> fontFader_;
    std::shared_ptr<::pyl::GamePad> gamePad_;
    std::shared_ptr<::pyl::Gui> gui_;
    std::shared_ptr<::pyl::HighScores> highScores_;
    std::shared_ptr<::pyl::Key> key_;
    std::shared_ptr<::pyl::Lib> lib_;
    std::shared_ptr<::pyl::Map> map_;
    std::shared_ptr<::pyl::Mouse> mouse_;
    std::shared_ptr<::pyl::Music> music_;
    std::shared_ptr<::pyl::Pak> pak_;
    std::shared_ptr<::pyl::PolySprite> polySprite_;
    std::shared_ptr<::pyl::Scene> scene_;
    std::shared_ptr<::pyl::Shape> shape_;
    std::shared_ptr<::pyl::Sound> sound_;
    std::shared_ptr<::pyl::Sprite> sprite_;
    std::shared_ptr<::pyl::SpriteAnimate> spriteAnimate_;
    std::shared_ptr<::pyl::SpriteAnimateDefine> spriteAnimateDefine_;
    std::shared_ptr<::pyl::SpriteCollide> spriteCollide_;
    std::shared_ptr<::pyl::SpriteEngine> spriteEngine_;
    std::shared_ptr<::pyl::SpriteDefine> spriteDefine_;
    std::shared_ptr<::pyl::SpritePFX> spritePFX_;
    std::shared_ptr<::pyl::Starfield> starfield_;
    std::shared_ptr<::pyl::Text> text_;
    std::shared_ptr<::pyl::Texture> texture_;
    std::shared_ptr<::pyl::TextureFx> textureFx_;
    std::shared_ptr<::pyl::Tiler> tiler_;
    std::shared_ptr<::pyl::Timer> timer_;
    std::shared_ptr<::pyl::Video> video_;
    std::shared_ptr<::pyl::Zone> zone_;
};

}  // namespace pyl

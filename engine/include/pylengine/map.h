// The tile map service: set-up and sizes, map files, buffers, the camera and the draw area, drawing the
// layers, per-tile effects and shaking, cell access by cell, map pixel, screen point, mouse and sprite,
// conversions between those spaces, and movement checks against walkable tiles.
// Map holds no state: its members act on the MapState of the calling thread's engine context.
//
// Coordinates: cells (column, row) from 0; map pixels, cell (x, y) covering x * TileWidth to
// x * TileWidth + TileWidth - 1; screen pixels of the draw area at (ScreenX, ScreenY) that shows the map
// from the camera on. Members taking a cell as two singles round them halves-to-even.
// Every cell, layer and buffer number is checked: a read outside gives -1 (a boolean read false), a write
// outside is ignored. A sprite number outside the sprite store counts as outside too.
#pragma once

#include <cstdint>
#include <string>

#include "pylengine/export.h"
#include "pylengine/types.h"

namespace pyl {

// Where a tile's image lies: texture slot, source position and size; all -1 for no tile.
struct PylMapTileRect {
    std::int32_t Texture = 0;
    std::int32_t SrcX = 0;
    std::int32_t SrcY = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// The tiles around a sprite's movement box: -1 outside the map, 0 for an empty or vanishing cell.
struct PylMapTileCheck {
    std::int32_t Left = 0;
    std::int32_t Right = 0;
    std::int32_t Up = 0;
    std::int32_t Down = 0;
    std::int32_t Middle = 0;
    std::int32_t UpLeft = 0;
    std::int32_t UpRight = 0;
    std::int32_t DownLeft = 0;
    std::int32_t DownRight = 0;
};

class PYL_API Map {
public:
    // ---- set-up and sizes ----

    // Starts a new map: every layer, buffer, effect, the camera, the draw area and the blend values
    // afresh. The draw area fills the current display; a buffer count below 1 gives one buffer. Sizes
    // the map cannot hold (a tile size below 1, a negative or oversized map, a layer count outside
    // 1..kMaxLayers, a texture count outside 0..kMaxMapTextures) leave the current map as it was and
    // write the block "Error: (Map.Init)" to the log.
    void Init(std::int32_t tileWidth, std::int32_t tileHeight, std::int32_t mapWidth, std::int32_t mapHeight,
              std::int32_t mapTexturesWidth, std::int32_t mapTexturesHeight, std::int32_t sourceTilesAcross,
              std::int32_t sourceTilesDown, std::int32_t howManyMapTextures, std::int32_t howManyBufferIndexes = 1,
              std::int32_t howManyLayers = 1);
    // The blend values every map draw uses (5 and 6 after Init).
    void SetRenderState(std::int32_t sourceMode, std::int32_t destinationMode);
    // The image of tile number round(tileValue); all five fields -1 below 1 or above the highest tile.
    [[nodiscard]] PylMapTileRect GetTileRect(float tileValue) const;

    [[nodiscard]] std::int32_t GetWidth() const;
    [[nodiscard]] std::int32_t GetHeight() const;
    [[nodiscard]] std::int32_t GetPixelWidth() const;
    [[nodiscard]] std::int32_t GetPixelHeight() const;
    [[nodiscard]] std::int32_t GetHowManyLayers() const;
    [[nodiscard]] std::int32_t GetHowManyIndexes() const;
    [[nodiscard]] std::int32_t GetHowManyTextures() const;
    [[nodiscard]] std::int32_t GetSourceTextureWidth() const;
    [[nodiscard]] std::int32_t GetSourceTextureHeight() const;
    [[nodiscard]] std::int32_t GetSourceTileWidth() const;
    [[nodiscard]] std::int32_t GetSourceTileHeight() const;
    [[nodiscard]] std::int32_t GetSourceTilesAcross() const;
    [[nodiscard]] std::int32_t GetSourceTilesDown() const;

    // ---- camera and draw area ----
    // The camera is the map pixel shown at the draw area's top-left corner. SetXY, MoveBy and the camera
    // that follows a sprite keep it within 0..PixelWidth - TileWidth * TilesAcrossToDraw (likewise down);
    // each side where it was pushed back reads 1 in the result, the others 0.

    // The camera position; the setters do not keep it within the map.
    [[nodiscard]] float X() const;
    void X(float value);
    [[nodiscard]] float Y() const;
    void Y(float value);
    PylRect SetXY(float xpos, float ypos);
    // Moves the camera by (xDir, yDir), times the frame step in milliseconds with `withDelta`.
    PylRect MoveBy(float xDir, float yDir, bool withDelta = false);
    // The sprite the camera centres on when the map is drawn (and on UpdateCamera); below 1 for none. A
    // number outside the sprite store moves nothing.
    void SetCameraOnSprite(std::int32_t sprite);
    // The camera-follow step alone; `layer` is not used.
    void UpdateCamera(std::int32_t layer = 1);
    // The screen position of the draw area's top-left corner.
    [[nodiscard]] std::int32_t ScreenX() const;
    void ScreenX(std::int32_t value);
    [[nodiscard]] std::int32_t ScreenY() const;
    void ScreenY(std::int32_t value);
    // The draw area: its top-left corner on the screen and its size in tiles.
    void SetDrawArea(std::int32_t screenX, std::int32_t screenY, std::int32_t tilesAcrossToDraw,
                     std::int32_t tilesDownToDraw);

    // ---- drawing (between the scene's Begin and Render, through the one sprite batch) ----
    // A draw visits the draw area's tiles plus one column and one row for the tiles the camera shows in
    // part; tiles reaching out of the area are drawn whole. Empty cells, cells outside the map and tile
    // numbers outside 1..the highest tile draw nothing; a layer or buffer that does not exist draws
    // nothing at all, and so does every draw before the first Init. A failing device call is passed on as
    // EngineError and ends the draw.

    // Draws the layer, first stepping the effects of the tiles it visits: scaled about the tile's
    // centre, rotated, faded and shaken as their cells say.
    void Render(std::int32_t layer = 1);
    // Steps the effects of every tile of the layer, seen or not, then draws as Render.
    void RenderAll(std::int32_t layer = 1);
    // Draws the layer plain: no effects stepped, unscaled, unturned and unshaken, with the cells' alpha.
    void RenderFast(std::int32_t layer = 1);
    // Draws the layer plain from the camera position (xpos, ypos), which the camera does not take, tinted
    // grey by mapRGB and faded by mapAlpha (both rounded) in place of the cells' alpha.
    void RenderFastFrom(float xpos, float ypos, float mapAlpha = 255.0F, float mapRGB = 255.0F, std::int32_t layer = 1);
    // The same with the tile numbers of buffer `index`.
    void RenderFastFromBuffer(std::int32_t index, float xpos, float ypos, float mapAlpha = 255.0F,
                              float mapRGB = 255.0F);

    // ---- tile effects ----
    // Every cell can scale, turn, fade, run through tile numbers and shake at once. An effect advances
    // once per draw by Render (only while its cell is visited and holds a tile) or RenderAll, by its
    // direction times the frame step in milliseconds, under its style:
    //   0, 1, 2 wrap at the limits; 3, 4, 5 turn back at them; 6, 7, 8 stop at them;
    //   0 and 3 run for ever; 1, 2, 4 and 5 for `length` ms; 6, 7 and 8 until they reach a limit;
    //   at the end 6 keeps the limit, 1, 4 and 7 reset the value (scale 1, rotation 0, alpha 255, the
    //   animation's start), and 2, 5 and 8 remove the tile: its cell becomes empty, and while the effect
    //   runs every tile lookup already reads it as 0 (a style of exactly 2, 5 or 8 marks it so).
    // A style outside 0..8 keeps the effect on without changing anything. Styles are stored rounded.

    // Scale limits kept within 0..1.
    void SetScaling(float xpos, float ypos, float startingScale, float startingDir, float min, float max, float length,
                    float style, std::int32_t layer = 1);
    // Alpha limits kept within 0..255.
    void SetAlphaFading(float xpos, float ypos, float startingAlpha, float startingDir, float min, float max,
                        float length, float style, std::int32_t layer = 1);
    // Rotation limits kept within 0..719 compass degrees; a starting rotation of -1 or less keeps the
    // tile's own.
    void SetRotating(float xpos, float ypos, float startingRotate, float startingDir, float min, float max,
                     float length, float style, std::int32_t layer = 1);
    // The tile turns every step to face the sprite (rotation style 9), for ever; a sprite outside the
    // store leaves its rotation as it is.
    void SetRotateToSprite(float xpos, float ypos, std::int32_t sprite, std::int32_t layer = 1);
    // The cell shows tile number Int(position) as the position runs from startValue toward endValue.
    void SetAnimating(float xpos, float ypos, float startingDir, float startValue, float endValue, float length,
                      float style, std::int32_t layer = 1);
    // Every speedMS ms of drawn frames the tile is drawn once up to `velocity` pixels off its place, in a
    // random direction; for `length` ms, or until FxOff with a length of 0 or less.
    void SetShaking(float xpos, float ypos, float velocity, float speedMS, float length = 0.0F, std::int32_t layer = 1);
    // Stops every effect of the cell and puts the tile back opaque, unturned, at scale 1 and no longer
    // vanishing; the tile number and ID1, ID2 stay.
    void FxOff(float xpos, float ypos, std::int32_t layer = 1);
    void FxOffAll(std::int32_t layer = 1);
    // One value for every cell of the layer; running effects go on from it.
    void SetScaleOnAll(float scaleValue, std::int32_t layer = 1);
    void SetRotateOnAll(float rotate, std::int32_t layer = 1);
    void SetAlphaOnAll(float tileAlpha, std::int32_t layer = 1);
    [[nodiscard]] bool IsScaling(float xpos, float ypos, std::int32_t layer = 1) const;
    [[nodiscard]] bool IsAlphaFading(float xpos, float ypos, std::int32_t layer = 1) const;
    [[nodiscard]] bool IsRotating(float xpos, float ypos, std::int32_t layer = 1) const;
    [[nodiscard]] bool IsAnimating(float xpos, float ypos, std::int32_t layer = 1) const;
    [[nodiscard]] bool IsShaking(float xpos, float ypos, std::int32_t layer = 1) const;

    // ---- map files (paths used as given, not relative to the engine's path) ----

    // Writes the map: sizes, texture names, buffers and the tile numbers of every layer. The file is
    // replaced only when it was written completely; true then.
    [[nodiscard]] bool SaveMap(const std::string& fullFilePath) const;
    // Reads a map file into a new map and puts it in place of the current one only when the whole file
    // was read; a missing or damaged file gives false and leaves the current map as it was.
    [[nodiscard]] bool LoadMap(const std::string& fullFilePath);
    // Writes the editor form: sizes, full texture paths and buffers, no layers. `howManyMapTextures` is
    // not used; the map's own texture count decides.
    [[nodiscard]] bool SaveBufferAsMapFile(const std::string& fullFilePath, std::int32_t howManyMapTextures) const;

    // ---- buffers ----

    // Copies the tile numbers of the layer into buffer `index`; false for a buffer or layer that does
    // not exist (or no map yet), changing nothing.
    [[nodiscard]] bool MapToBuffer(std::int32_t index, std::int32_t layer = 1);
    // Copies buffer `index` into the layer and resets its cells: alpha 255, rotation 0, scale 1, effects
    // off, not vanishing, ID1 and ID2 0. False, changing nothing, as for MapToBuffer.
    [[nodiscard]] bool BufferToMap(std::int32_t index, std::int32_t layer = 1);
    // One value of buffer `index` at the rounded cell; the setter stores the value rounded.
    [[nodiscard]] float Buffer(std::int32_t index, float xpos, float ypos) const;
    void Buffer(std::int32_t index, float xpos, float ypos, float value);
    [[nodiscard]] float GetBuffer(std::int32_t index, float xpos, float ypos) const;

    // ---- cells by cell number ----

    // The tile number (0 for a vanishing tile); the setter stores the value rounded and touches nothing else.
    [[nodiscard]] float Value(float xpos, float ypos, std::int32_t layer = 1) const;
    void Value(float xpos, float ypos, std::int32_t layer, float value);
    [[nodiscard]] float GetAtXY(float xpos, float ypos, std::int32_t layer = 1) const;
    [[nodiscard]] float Alpha(float xpos, float ypos, std::int32_t layer = 1) const;
    void Alpha(float xpos, float ypos, std::int32_t layer, float value);
    [[nodiscard]] float Rotate(float xpos, float ypos, std::int32_t layer = 1) const;
    void Rotate(float xpos, float ypos, std::int32_t layer, float value);
    [[nodiscard]] float Scaled(float xpos, float ypos, std::int32_t layer = 1) const;
    void Scaled(float xpos, float ypos, std::int32_t layer, float value);
    [[nodiscard]] std::int32_t ID1(float xpos, float ypos, std::int32_t layer = 1) const;
    void ID1(float xpos, float ypos, std::int32_t layer, std::int32_t value);
    [[nodiscard]] std::int32_t ID2(float xpos, float ypos, std::int32_t layer = 1) const;
    void ID2(float xpos, float ypos, std::int32_t layer, std::int32_t value);

    // ---- putting tiles ----
    // A placed tile gets the value rounded, the alpha and rotation given, scale 1 and its effects
    // switched off (the vanishing mark, ID1 and ID2 stay). With rotateTileToSprite above -1 the tile then
    // turns to face that sprite.

    void PutAtXY(float xpos, float ypos, float tileValue, float tileAlpha = 255.0F, float tileRotate = 0.0F,
                 std::int32_t layer = 1);
    // At the cell of a map pixel; nothing outside the map.
    void PutAtPixelXY(float xpos, float ypos, float tileValue, float tileAlpha = 255.0F, float tileRotate = 0.0F,
                      std::int32_t layer = 1);
    // At the cell under a screen point; false (nothing placed) outside the draw area.
    [[nodiscard]] bool PutAtScreenXY(float xpos, float ypos, float tileValue, float tileAlpha = 255.0F,
                                     float tileRotate = 0.0F, float rotateTileToSprite = -1.0F, std::int32_t layer = 1);
    [[nodiscard]] bool PutAtMouse(float tileValue, float tileAlpha = 255.0F, float tileRotate = 0.0F,
                                  float rotateTileToSprite = -1.0F, std::int32_t layer = 1);
    // At the cell under the sprite's position plus the offsets; nothing outside the map.
    void PutAtSprite(std::int32_t sprite, float tileValue, float xOffset = 0.0F, float yOffset = 0.0F,
                     float tileAlpha = 255.0F, float tileRotate = 0.0F, float rotateTileToSprite = -1.0F,
                     std::int32_t layer = 1);

    // ---- lookups (the tile number, 0 for an empty or vanishing cell, -1 outside) ----

    // At a map pixel; inside the map the cell's column and row are left in the engine's direction cell
    // (Rx, Ry), which NotOkToMoveX and NotOkToMoveY return.
    [[nodiscard]] float GetAtPixelXY(float xpos, float ypos, std::int32_t layer = 1) const;
    [[nodiscard]] float GetAtScreenXY(float xpos, float ypos, std::int32_t layer = 1) const;
    [[nodiscard]] float GetAtMouse(std::int32_t layer = 1) const;
    [[nodiscard]] float GetAtSprite(std::int32_t sprite, float xOffset = 0.0F, float yOffset = 0.0F,
                                    std::int32_t layer = 1) const;
    // The tiles just outside the sides (and with eightWay the corners) of the sprite's movement box and
    // at its middle; the corners stay 0 without eightWay.
    [[nodiscard]] PylMapTileCheck GetSpriteTile(std::int32_t sprite, bool eightWay = false,
                                                std::int32_t layer = 1) const;
    [[nodiscard]] float NotOkToMoveX() const;
    [[nodiscard]] float NotOkToMoveY() const;

    // ---- conversions (cells as (column, row); (-1, 0) or -1 outside) ----

    [[nodiscard]] PylXY GetMouseToXY() const;
    [[nodiscard]] PylXY GetMouseToXYPixel() const;
    [[nodiscard]] PylXY GetSpriteToXY(std::int32_t sprite, float xOffset = 0.0F, float yOffset = 0.0F) const;
    [[nodiscard]] PylXY GetSpriteToXYPixel(std::int32_t sprite, float xOffset = 0.0F, float yOffset = 0.0F) const;
    [[nodiscard]] float GetSpriteToXPixel(std::int32_t sprite, float xOffset = 0.0F) const;
    [[nodiscard]] float GetSpriteToYPixel(std::int32_t sprite, float yOffset = 0.0F) const;
    // The cell index (row * MapWidth + column, from 0 at the top-left) of a map pixel, unguarded; -1
    // before the first Init.
    [[nodiscard]] std::int32_t GetGridTile(float xpos, float ypos) const;
    [[nodiscard]] std::int32_t GetGridTileAtSprite(std::int32_t sprite, float xOffset = 0.0F,
                                                   float yOffset = 0.0F) const;

    // ---- movement checks ----
    // A box passes when the tiles under up to eight points of its outline all lie in
    // tileMinValue..tileMaxValue: its four corners, and when it is larger than one tile the midpoints of
    // its edges too. The first failing point ends the test; the probed cells are left in (Rx, Ry).

    // The sprite's movement box, scaled with the sprite, moved by (xDir, yDir); points outside the map
    // read -1.
    [[nodiscard]] bool OkToMoveSprite(std::int32_t sprite, float xDir, float yDir, std::int32_t tileMinValue,
                                      std::int32_t tileMaxValue, std::int32_t layer = 1) const;
    // The same test without the map-pixel guard: each point's cell is computed and read (a cell outside
    // the map still reads -1). For boxes that cannot leave the map.
    [[nodiscard]] bool OkToMoveSpriteFast(std::int32_t sprite, float xDir, float yDir, std::int32_t tileMinValue,
                                          std::int32_t tileMaxValue, std::int32_t layer = 1) const;
    [[nodiscard]] bool OkToMove(float xpos, float ypos, float width, float height, std::int32_t tileMinValue,
                                std::int32_t tileMaxValue, std::int32_t layer = 1) const;
    // The sprite's movement box as stored (unscaled); all zero for a sprite outside the store.
    [[nodiscard]] PylArea GetOkToMoveSprite(std::int32_t sprite) const;
    void SetOkToMoveSprite(std::int32_t sprite, float offsetX, float offsetY, float width, float height);
};

}  // namespace pyl

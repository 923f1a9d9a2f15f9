#pragma once

// Private to game/content: the makers behind the content table.
#include <vector>

#include "game/content/Painter.h"
#include "game/content/ContentTable.h"

namespace content::detail {

void addSprites(std::vector<SpriteDef>& out);
void addTiles(std::vector<SpriteDef>& sprites, std::vector<TileDef>& tiles);
void addInterface(std::vector<SpriteDef>& out);
void addMenuArt(std::vector<SpriteDef>& out);
void addSounds(std::vector<SoundDef>& out);
void addSongs(std::vector<SoundDef>& out);

// Shapes that appear both in the world and on the interface.
void drawCoin(Painter& c, float cx, float cy, float r);
void drawHeart(Painter& c, float cx, float cy, float r, Ink col);
void drawGrenade(Painter& c, float cx, float cy, float r);
void drawBullets(Painter& c, float cx, float cy, float u);

}  // namespace content::detail

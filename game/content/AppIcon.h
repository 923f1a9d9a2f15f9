#pragma once

#include "engine/render/Bitmap.h"

namespace content {

// The game's icon for menus, home screens and the window: a zombie in a gun sight over the
// night town, made from the game's own sprites. Square, `size` pixels a side (16 to 1024).
engine::Bitmap appIcon(int size);

}  // namespace content

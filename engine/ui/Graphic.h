#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/render/AnimationTarget.h"
#include "engine/render/FontCache.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Rect.h"

namespace engine {
class Renderer;
}

namespace engine::ui {

// Everything the interface system hands a graphic to draw itself.
struct DrawContext {
    Rect rect;          // the object's rectangle on screen, output pixels
    float alpha = 1.0f; // the canvas groups' opacity
    float scale = 1.0f; // output pixels per canvas unit, the objects' scales included
};

// A component the interface draws and hit tests: it occupies its object's rectangle.
// Drawing happens only in draw(); everything else works without a renderer. Animation clips
// drive its colour (alpha and the three channels).
class Graphic : public Component, public AnimationTarget {
public:
    Color color = Color::white();
    // Hit by pointers. Off: pointers pass through to what is underneath.
    bool raycastTarget = true;

    // Multiplies `color`; set by the button or slider this graphic shows the state of.
    Color stateTint() const { return stateTint_; }
    void setStateTint(Color c) { stateTint_ = c; }
    // `color`, the state tint and the groups' opacity together.
    Color drawColor(float alpha) const;

    // Called by the interface system while the renderer draws the interface. Draw only.
    virtual void draw(Renderer& renderer, const DrawContext& context) = 0;

    bool setAnimatedProperty(AnimatedProperty property, float value) override;

private:
    Color stateTint_ = Color::white();
};

// A plain rectangle or disc of colour, or a sprite stretched over the rectangle; `color`
// tints it.
class Image final : public Graphic {
public:
    enum class Shape { Rectangle, Disc };

    SpritePtr sprite;  // none: a plain colour
    Shape shape = Shape::Rectangle;  // for a plain colour: a disc fills the rectangle's inner circle
    // Keep the sprite's proportions, centred in the rectangle.
    bool preserveAspect = false;
    // Degrees counter-clockwise on screen that the sprite turns about the rectangle's centre
    // (drawing only: hit tests keep the rectangle).
    float rotation = 0.0f;

    void draw(Renderer& renderer, const DrawContext& context) override;
};

// Where text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A text label in a TrueType font (the DejaVu fonts by default). `fontSize` is in canvas
// units, so text scales with the canvas. Lines break at '\n', and at spaces to stay inside
// the rectangle when `wrap` is on. Text that does not fit spills over the rectangle.
//
// A font that cannot be opened is an error of the scene: loading the label (or setFont)
// throws FontError naming the file and the object.
class Text final : public Graphic {
public:
    std::string text;
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;

    Text();
    const std::string& font() const { return font_; }
    // Throws FontError when the file cannot be opened as a font.
    void setFont(const std::string& path);

    void onLoad() override;
    void draw(Renderer& renderer, const DrawContext& context) override;

private:
    void checkFont() const;
    std::string font_;
    // The texture of the last drawn text and what it was made from.
    TexturePtr texture_;
    std::string drawnText_, drawnFont_;
    int drawnPixels_ = 0, drawnWrap_ = 0;
};

// Where `size` sits inside `rect` for an alignment.
Vec2 alignIn(const Rect& rect, Vec2 size, TextAnchor alignment);

}  // namespace engine::ui

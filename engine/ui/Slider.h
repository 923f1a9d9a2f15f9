#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/ui/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// A value between a minimum and a maximum, shown by a fill and a handle and set by dragging
// along the slider (left is the minimum).
//
// The value is always held within [minValue, maxValue]; in whole-number mode it is also
// rounded to the nearest whole number (halves to even), and kept in range after rounding.
// Changing the range re-holds the value. `onValueChanged` runs once for every change of the
// value, whoever made it (a drag, setValue, a new range), with the new value; setting the
// value it already has runs nothing.
class Slider final : public Selectable {
public:
    Event<float> onValueChanged;

    // Its fill: made to span from the left to the value (anchorMax.x set to the fraction).
    ComponentRef<RectTransform> fillRect;
    // Its handle: moved to the value (both anchors' x set to the fraction).
    ComponentRef<RectTransform> handleRect;
    // The rectangle a drag maps onto; none: the slider's own.
    ComponentRef<RectTransform> trackRect;

    float value() const { return value_; }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // 0 at the minimum, 1 at the maximum (0 for an empty range).
    float normalizedValue() const;

    void setValue(float v);
    // Sets the value (held in range) without running onValueChanged.
    void setValueWithoutNotify(float v);
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool on);
    void setNormalizedValue(float t);

    // Left and right while focused move the value by `keyStep` (0: a twentieth of the range,
    // at least 1 in whole-number mode).
    float keyStep = 0.0f;
    bool moveWithin(int dx, int dy) override;

    void onLoad() override;
    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;

private:
    float held(float v) const;
    void set(float v, bool notify);
    void dragTo(const PointerEvent& e);
    void updateVisuals();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
};

}  // namespace engine::ui

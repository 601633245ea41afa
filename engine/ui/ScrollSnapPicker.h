#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"

namespace engine {

namespace reflect {
template <typename T>
class TypeBuilder;
}

class ScrollRect;
class RectTransform;

// A picker on a scroll view (on the same object): the entry nearest the
// viewport's centre is the selection, and once the view is let go and slows
// down it glides so that entry sits exactly in the centre. Entries are the
// active children of the content; the axis is vertical unless the scroll view
// scrolls horizontally only. The content needs room (padding) to centre the
// first and last entries.
class ScrollSnapPicker final : public Component, public IBeginDragHandler, public IEndDragHandler {
public:
    // -1 while there are no entries.
    int SelectedIndex() const { return selected_; }
    // Centres the entry at once (or glides there with animate); out-of-range indices are clamped.
    void SetSelectedIndex(int index, bool animate = false);
    void SetSelectedIndexWithoutNotify(int index);
    UiEvent<int> OnSelectionChanged;

    // Fraction of the remaining distance covered per second while snapping.
    float SnapSpeed() const { return snapSpeed_; }
    void SetSnapSpeed(float value) { snapSpeed_ = value; }
    // Snapping starts once the scroll speed falls below this (units a second).
    float SnapVelocityThreshold() const { return snapVelocityThreshold_; }
    void SetSnapVelocityThreshold(float value) { snapVelocityThreshold_ = value; }

    int EntryCount() const;
    RectTransform* Entry(int index) const;
    // The entry nearest the centre now, -1 when there is none.
    int CenteredIndex() const;
    bool IsSnapping() const { return snapping_; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    static void Describe(reflect::TypeBuilder<ScrollSnapPicker>& type);

protected:
    void LateUpdate() override;

private:
    ScrollRect* Scroll() const;
    int Axis() const;
    // How far the content must move (along the axis) to centre the entry.
    float OffsetToCenter(int index) const;
    void MoveContent(float delta);
    void Select(int index, bool notify);

    int selected_ = -1;
    int target_ = -1;
    bool dragging_ = false;
    bool snapping_ = false;
    bool settled_ = false;
    float snapSpeed_ = 10;
    float snapVelocityThreshold_ = 200;
};

}  // namespace engine

#pragma once

#include <memory>

class Modification;
class IQueryObjectSetter;

// What a pack and its list need of the detail panel that opens under a row.
class IHintPanel {
public:
    virtual ~IHintPanel() = default;
    // The cell the panel was opened from (it is told when its row is bought).
    virtual void SetBuyItemSetter(IQueryObjectSetter* setter) = 0;
    // Fills the panel; null for a row that is not a modification.
    virtual void FillData(const std::shared_ptr<Modification>& modification) = 0;
    virtual void InitGridCellsStretchersWidth(float width) = 0;
    // A boost panel shows, which changes the hint's height.
    virtual bool BoostActive() const = 0;
};

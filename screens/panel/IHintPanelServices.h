#pragma once

#include <memory>
#include <string>

class Modification;

// What a detail panel needs beyond the model: the purchase record, the popups
// it opens, its sounds and a save request. The windows hand it to their panels.
class IHintPanelServices {
public:
    virtual ~IHintPanelServices() = default;
    // An in-game purchase record of a building, facility or technology.
    virtual void RecordPurchase(const std::string& type, const std::string& id) = 0;
    // counted: the purchase that opened it succeeded, so closing it counts the
    // technology as opened.
    virtual void ShowNewTechnology(const std::shared_ptr<Modification>& row, bool counted) = 0;
    virtual void ShowBoostOffer(const std::shared_ptr<Modification>& row) = 0;
    virtual void PlayPurchaseSound(const std::string& modificationType) = 0;
    virtual void PlayClickSound() = 0;
    virtual void RequestSave() = 0;
};

// Found on the panel's ancestors (the windows) when the panel has no services.
class IHintPanelServicesHolder {
public:
    virtual ~IHintPanelServicesHolder() = default;
    virtual IHintPanelServices* HintPanelServices() = 0;
};

// The production-boost strip of a panel.
class IBoostStrip {
public:
    virtual ~IBoostStrip() = default;
    virtual void SetBoostActive(bool active, const std::shared_ptr<Modification>& row) = 0;
};

// What the new-technology popup is opened with.
struct NewTechnology {
    std::shared_ptr<Modification> Row;
    // Closing the popup counts the technology as opened only when this holds.
    bool Counted = false;
};

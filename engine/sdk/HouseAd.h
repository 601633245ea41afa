#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/sdk/IAdsPlatform.h"

namespace engine {
class GameObject;
class Text;
class Button;
}  // namespace engine

namespace engine::sdk {

// The sprites a house ad is drawn with (resource paths; empty: a plain
// colour), so it can wear the game's own look.
struct HouseAdLook {
    std::string Shade;
    std::string Panel;
    std::string Header;
    std::string Button;
    std::string Icon;
};

// The panel of one house ad: a dim full-screen backdrop, a card with the
// title and the seconds left, and a close button that appears only when the
// countdown is over. It counts in real (unscaled) time, so a paused game
// still gets its ad to the end.
class HouseAdPanel final : public Component {
public:
    void Setup(const std::string& title, double seconds, std::function<void()> onCountdownEnd,
               std::function<void()> onClosed, const HouseAdLook& look = {});
    void Update() override;
    // What the close button does; nothing before the countdown is over.
    void Close();

    double SecondsLeft() const { return secondsLeft; }
    bool CanClose() const { return finished; }
    const std::string& CountdownText() const;

private:
    void ShowSeconds();

    double secondsLeft = 0;
    bool finished = false;
    bool closed = false;
    std::function<void()> onCountdownEnd;
    std::function<void()> onClosed;
    Text* countdown = nullptr;
    GameObject* closeButton = nullptr;
};

// Builds a HouseAdPanel on its own top-most canvas for each ad.
class HouseAd final : public IHouseAd {
public:
    HouseAd() = default;
    explicit HouseAd(HouseAdLook look) : look(std::move(look)) {}
    bool Play(const std::string& title, double seconds, std::function<void()> onCountdownEnd,
              std::function<void()> onClosed) override;
    bool IsShowing() const override { return Panel() != nullptr; }
    // The panel on screen, or null (also once it is closing).
    HouseAdPanel* Panel() const;

    static constexpr int SortingOrder = 30000;

private:
    HouseAdLook look;
    Handle<HouseAdPanel> panel;
};

}  // namespace engine::sdk

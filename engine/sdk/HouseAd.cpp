/*
 * Builds and runs a full-screen countdown ad. Play creates a root object with its own canvas and
 * panel, and Setup hangs the backdrop, card, texts and hidden close button below it. Update then
 * counts down, reveals the button and reports the end; the button leads to Close, which destroys
 * the root and reports the closing. The finished and closed flags keep these steps in order.
 */
#include "engine/sdk/HouseAd.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine::sdk {

namespace {

constexpr Color Backdrop{0.04f, 0.05f, 0.09f, 0.92f};
constexpr Color Card{0.16f, 0.20f, 0.31f, 1.0f};
constexpr Color Gold{0.98f, 0.80f, 0.30f, 1.0f};
constexpr Color Ink{0.96f, 0.95f, 0.90f, 1.0f};
constexpr Color ButtonFace{0.33f, 0.62f, 0.30f, 1.0f};

RectTransform& Node(GameObject& parent, const char* name) {
    return GameObject::Create(name, &parent).AddComponent<RectTransform>();
}

// Anchors on opposite corners with zero offsets make the rect follow its parent's size.
void Stretch(RectTransform& rect) {
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
}

// A fixed-size box centred on the parent, moved by offset.
void Centre(RectTransform& rect, Vector2 size, Vector2 offset) {
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
}

Text& Label(GameObject& parent, const char* name, const std::string& text, int size, Color color, Vector2 box,
            Vector2 offset) {
    RectTransform& rect = Node(parent, name);
    Centre(rect, box, offset);
    Text& label = rect.GetGameObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(TextAnchor::MiddleCenter);
    return label;
}

}  // namespace

void HouseAdPanel::Setup(const std::string& title, double seconds, std::function<void()> countdownEnd,
                         std::function<void()> closedCallback, const HouseAdLook& look) {
    // A negative duration counts as zero. Even then the end is reported by the next Update, not
    // from inside Setup.
    secondsLeft = std::max(0.0, seconds);
    onCountdownEnd = std::move(countdownEnd);
    onClosed = std::move(closedCallback);
    GameObject& root = GetGameObject();
    // An empty sprite path leaves a plain coloured rectangle, so each caller picks its colour by
    // whether a path was given.
    auto paint = [](RectTransform& rect, const std::string& sprite, Color colour, bool sliced) -> Image& {
        Image& image = rect.GetGameObject().AddComponent<Image>();
        if (!sprite.empty()) {
            image.SetSprite(Resources::Load<Sprite>(sprite));
            if (sliced) image.SetType(Image::Type::Sliced);
        }
        image.SetColor(colour);
        return image;
    };

    // The backdrop takes every pointer event, so nothing under the ad reacts.
    RectTransform& backdrop = Node(root, "Backdrop");
    Stretch(backdrop);
    paint(backdrop, look.Shade, look.Shade.empty() ? Backdrop : Color(0, 0, 0, 0.82f), true);

    RectTransform& card = Node(backdrop.GetGameObject(), "Card");
    // The children are placed by hand inside this height: the card reaches 450 either side of its
    // centre, the header spans 280 to 400 and the button -392 to -268. Check for overlaps when
    // changing a size or offset.
    Centre(card, {960, 900}, {0, 0});
    paint(card, look.Panel, look.Panel.empty() ? Card : Color::White(), true);
    GameObject& cardObject = card.GetGameObject();
    // The panel sprite alone decides the text colours: dark body text on a sprite, light Ink on
    // the plain dark card.
    const bool dressed = !look.Panel.empty();
    const Color body = dressed ? Color(0.23f, 0.16f, 0.11f, 1) : Ink;

    RectTransform& header = Node(cardObject, "Header");
    Centre(header, {880, 120}, {0, 340});
    paint(header, look.Header, look.Header.empty() ? Gold : Color::White(), true);
    Label(header.GetGameObject(), "Title", title, 48, dressed ? Color(1, 0.96f, 0.86f, 1) : Card, {840, 100},
          {0, 0});

    if (!look.Icon.empty()) {
        RectTransform& icon = Node(cardObject, "Icon");
        Centre(icon, {160, 160}, {0, 170});
        paint(icon, look.Icon, Color::White(), false).SetPreserveAspect(true);
    }
    Label(cardObject, "Tagline", "Thank you for supporting Brambleholt!", 36, body, {860, 70}, {0, 40});
    countdown = &Label(cardObject, "Countdown", "", 120, body, {400, 160}, {0, -110});

    RectTransform& button = Node(cardObject, "CloseButton");
    Centre(button, {360, 124}, {0, -330});
    paint(button, look.Button, look.Button.empty() ? ButtonFace : Color::White(), true);
    // Capturing this relies on the button living below the panel's own object, which Close
    // destroys as a whole.
    button.GetGameObject().AddComponent<Button>().OnClick.AddListener([this] { Close(); });
    Label(button.GetGameObject(), "Label", "Collect", 44, Color(1, 0.96f, 0.86f, 1), {340, 100}, {0, 4});
    closeButton = &button.GetGameObject();
    closeButton->SetActive(false);
    ShowSeconds();
}

void HouseAdPanel::Update() {
    if (finished || closed) return;
    secondsLeft -= Time::UnscaledDeltaTime();
    if (secondsLeft > 0) {
        ShowSeconds();
        return;
    }
    secondsLeft = 0;
    // Set before the callback below, so that ShowSeconds prints "0" and the callback may itself
    // call Close.
    finished = true;
    ShowSeconds();
    if (closeButton) closeButton->SetActive(true);
    // The member is emptied before the call, so the callback runs at most once. It stays last
    // because it may close the panel.
    if (onCountdownEnd) std::exchange(onCountdownEnd, nullptr)();
}

void HouseAdPanel::Close() {
    if (!finished || closed) return;
    closed = true;
    // Moved to a local so the call below needs nothing from the panel, whose destruction has been
    // requested by then.
    std::function<void()> callback = std::exchange(onClosed, nullptr);
    GameObject* canvas = &GetGameObject();
    Destroy(canvas);
    if (callback) callback();
}

const std::string& HouseAdPanel::CountdownText() const {
    // A static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return countdown ? countdown->GetText() : none;
}

void HouseAdPanel::ShowSeconds() {
    if (!countdown) return;
    // Rounds up, so 4.2 seconds left shows "5" and 0.1 still shows "1"; a running countdown never
    // reads "0" early.
    countdown->SetText(finished ? "0" : std::to_string(static_cast<int>(std::ceil(secondsLeft))));
}

HouseAdPanel* HouseAd::Panel() const {
    HouseAdPanel* showing = panel.Get();
    // A panel awaiting destruction counts as gone, which lets the onClosed callback start another
    // ad through Play.
    return showing && !showing->GetGameObject().IsDestroyPending() ? showing : nullptr;
}

bool HouseAd::Play(const std::string& title, double seconds, std::function<void()> onCountdownEnd,
                   std::function<void()> onClosed) {
    // A refused call drops both callbacks without running them.
    if (Panel()) return false;
    GameObject& root = GameObject::Create("HouseAd");
    Stretch(root.AddComponent<RectTransform>());
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(SortingOrder);
    HouseAdPanel& created = root.AddComponent<HouseAdPanel>();
    // Must run before the panel's first Update: secondsLeft starts at 0, so an Update without it
    // would finish the countdown at once.
    created.Setup(title, seconds, std::move(onCountdownEnd), std::move(onClosed), look);
    panel = Handle<HouseAdPanel>(&created);
    return true;
}

}  // namespace engine::sdk

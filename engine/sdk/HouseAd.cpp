#include "engine/sdk/HouseAd.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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
                         std::function<void()> closedCallback) {
    secondsLeft = std::max(0.0, seconds);
    onCountdownEnd = std::move(countdownEnd);
    onClosed = std::move(closedCallback);
    GameObject& root = GetGameObject();

    // The backdrop takes every pointer event, so nothing under the ad reacts.
    RectTransform& backdrop = Node(root, "Backdrop");
    Stretch(backdrop);
    backdrop.GetGameObject().AddComponent<Image>().SetColor(Backdrop);

    RectTransform& card = Node(backdrop.GetGameObject(), "Card");
    Centre(card, {640, 520}, {0, 0});
    card.GetGameObject().AddComponent<Image>().SetColor(Card);
    GameObject& cardObject = card.GetGameObject();

    RectTransform& band = Node(cardObject, "Band");
    band.SetAnchorMin({0, 1});
    band.SetAnchorMax({1, 1});
    band.SetPivot({0.5f, 1});
    band.SetSizeDelta({0, 12});
    band.SetAnchoredPosition({0, 0});
    band.GetGameObject().AddComponent<Image>().SetColor(Gold);

    Label(cardObject, "Title", title, 40, Gold, {600, 70}, {0, 160});
    Label(cardObject, "Tagline", "Thank you for supporting Brambleholt!", 26, Ink, {600, 50}, {0, 90});
    countdown = &Label(cardObject, "Countdown", "", 96, Ink, {400, 130}, {0, -20});

    RectTransform& button = Node(cardObject, "CloseButton");
    Centre(button, {280, 84}, {0, -180});
    button.GetGameObject().AddComponent<Image>().SetColor(ButtonFace);
    button.GetGameObject().AddComponent<Button>().OnClick.AddListener([this] { Close(); });
    Label(button.GetGameObject(), "Label", "Collect", 34, Ink, {260, 70}, {0, 0});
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
    finished = true;
    ShowSeconds();
    if (closeButton) closeButton->SetActive(true);
    if (onCountdownEnd) std::exchange(onCountdownEnd, nullptr)();
}

void HouseAdPanel::Close() {
    if (!finished || closed) return;
    closed = true;
    std::function<void()> callback = std::exchange(onClosed, nullptr);
    GameObject* canvas = &GetGameObject();
    Destroy(canvas);
    if (callback) callback();
}

const std::string& HouseAdPanel::CountdownText() const {
    static const std::string none;
    return countdown ? countdown->GetText() : none;
}

void HouseAdPanel::ShowSeconds() {
    if (!countdown) return;
    countdown->SetText(finished ? "0" : std::to_string(static_cast<int>(std::ceil(secondsLeft))));
}

HouseAdPanel* HouseAd::Panel() const {
    HouseAdPanel* showing = panel.Get();
    return showing && !showing->GetGameObject().IsDestroyPending() ? showing : nullptr;
}

bool HouseAd::Play(const std::string& title, double seconds, std::function<void()> onCountdownEnd,
                   std::function<void()> onClosed) {
    if (Panel()) return false;
    GameObject& root = GameObject::Create("HouseAd");
    Stretch(root.AddComponent<RectTransform>());
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(SortingOrder);
    HouseAdPanel& created = root.AddComponent<HouseAdPanel>();
    created.Setup(title, seconds, std::move(onCountdownEnd), std::move(onClosed));
    panel = Handle<HouseAdPanel>(&created);
    return true;
}

}  // namespace engine::sdk

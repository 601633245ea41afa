/*
 * Checks how taps, drags, keys and typed text reach buttons, toggles, input fields and the back
 * key. The tests feed raw input to the EventSystem, which finds the object under the pointer and
 * passes the event up to the nearest ancestor that handles it; listeners then count or record what
 * arrived. A press becomes a click only if it is released on the same interactable target and no
 * drag has taken it over.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// Remembers what a click handler up the tree saw.
class ClickSpy : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData& data) override {
        ++Clicks;
        // The hit object may be absent, in which case the name is left empty.
        HitName = data.PointerCurrentRaycast.Object ? data.PointerCurrentRaycast.Object->Name() : "";
    }
    int Clicks = 0;
    std::string HitName;
};

class UiControlsTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = &MakeCanvas();
        // Covers x 100 to 300 and y 100 to 200, and gives the button a graphic that raycasts can
        // hit.
        Image& image = ImageBox(*root, "button", 100, 100, 200, 100);
        button = &image.GetGameObject().AddComponent<Button>();
        button->OnClick.AddListener([this] { ++clicks; });
    }

    EventSystem events;
    RectTransform* root = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiControlsTest, TapOnAChildOfTheButtonClicksItOnce) {
    // Covers 110 to 160, so the tap at (120, 120) hits the label. It has no click handler, and the
    // click climbs to the button and stops there.
    ImageBox(*RectTransform::Of(button->GetGameObject()), "label", 10, 10, 50, 50);
    auto& spy = root->GetGameObject().AddComponent<ClickSpy>();
    events.Tap({120, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(spy.Clicks, 0) << "the nearest click handler takes the click";

    // A click handler higher up sees the object that was hit.
    DestroyImmediate(button);
    // Just the Button component is gone, so the click now climbs past its object to the spy on the
    // canvas. The fixture's button pointer must not be used from here on.
    events.Tap({120, 120});
    EXPECT_EQ(spy.Clicks, 1);
    EXPECT_EQ(spy.HitName, "label");
}

TEST_F(UiControlsTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    int streamed = 0;
    auto subscription = button->OnClickAsObservable().Subscribe([&](Unit) { ++streamed; });

    events.PointerDown({150, 150});
    events.PointerUp({600, 600});
    EXPECT_EQ(clicks, 0) << "released elsewhere";

    events.PointerDown({150, 150});
    events.PointerMove({155, 152});
    events.PointerUp({155, 152});
    EXPECT_EQ(clicks, 1) << "a small wobble is still a click";
    EXPECT_EQ(streamed, 1);

    button->SetInteractable(false);
    events.Tap({150, 150});
    button->SetInteractable(true);
    // The button itself is interactable again, but a group on an ancestor switches off the
    // controls below it, so this tap adds no click either.
    root->GetGameObject().AddComponent<CanvasGroup>().SetInteractable(false);
    events.Tap({150, 150});
    EXPECT_EQ(clicks, 1);

    root->GetGameObject().GetComponent<CanvasGroup>()->SetInteractable(true);
    // Both routes are cut, the stream and the listener list, so the final tap on a working button
    // reaches neither counter.
    subscription.Dispose();
    button->OnClick.RemoveAllListeners();
    events.Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(streamed, 1);
}

TEST_F(UiControlsTest, ListenerRemovedDuringAClickIsNotCalledAfterwards) {
    UiEvent<> event;
    int second = 0;
    UiEvent<>::Id secondId = 0;
    // Captures secondId by reference because the id is assigned later, when the second listener is
    // added. Invoke has to notice the removal while it is still going through the listeners.
    event.AddListener([&] { event.RemoveListener(secondId); });
    secondId = event.AddListener([&] { ++second; });
    event.Invoke();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST_F(UiControlsTest, DragTakenByAScrollViewCancelsTheButtonPress) {
    RectTransform& view = Box(*root, "view", 0, 0, 500, 500);
    auto& scroll = view.GetGameObject().AddComponent<ScrollRect>();
    RectTransform& content = MakeRect(view, "content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1500});
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);
    Image& cell = ImageBox(content, "cell", 0, -200, 500, 100);
    int cellClicks = 0;
    cell.GetGameObject().AddComponent<Button>().OnClick.AddListener([&] { ++cellClicks; });
    Canvas::ForceUpdateCanvases();
    // Read from the laid-out cell, so the press lands on it. The view has no graphic of its own:
    // the cell takes the hit and the drag climbs to the ScrollRect.
    float cellY = cell.GetRectTransform().WorldRect().Center().y;

    events.PointerDown({250, cellY});
    events.PointerMove({250, cellY + 40});
    EXPECT_TRUE(scroll.IsDragging());
    // The content has moved 40 along with the pointer, so the release is over the same cell. It is
    // the drag that cancels the click, not a change of target.
    events.PointerUp({250, cellY + 40});
    EXPECT_FALSE(scroll.IsDragging());
    EXPECT_EQ(cellClicks, 0);
    EXPECT_NEAR(content.AnchoredPosition().y, 40, 1e-3f);

    // The cell's centre is read again because the drag moved it.
    events.Tap({250, cell.GetRectTransform().WorldRect().Center().y});
    EXPECT_EQ(cellClicks, 1);
}

TEST_F(UiControlsTest, EscapeReleaseIsTheBackKey) {
    int backs = 0;
    auto subscription = events.BackPressed().Subscribe([&](Unit) { ++backs; });
    // Process marks the frame boundary for key state: the key-up flag set below is true until the
    // next call.
    events.Process();
    events.KeyDown(KeyCode::Escape);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(backs, 0);
    events.KeyUp(KeyCode::Escape);
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    events.Process();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape)) << "only for the frame it happened in";
    events.KeyUp(KeyCode::Return);
    EXPECT_EQ(backs, 1);
    subscription.Dispose();
}

TEST_F(UiControlsTest, TogglesFlipNotifyAndRespectTheirGroup) {
    // The group sits on its own object and the toggles are not its children; they join through
    // SetGroup.
    auto& groupGo = GameObject::Create("group", &root->GetGameObject());
    auto& group = groupGo.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> journal;
    for (int i = 0; i < 2; ++i) {
        Image& image = ImageBox(*root, "toggle" + std::to_string(i), 600, 100 + 200 * float(i), 100, 100);
        Toggle& t = image.GetGameObject().AddComponent<Toggle>();
        // Set silently and before the listener is added, so the journal starts empty with toggle 0
        // on.
        t.SetIsOnWithoutNotify(i == 0);
        t.SetGroup(&group);
        t.OnValueChanged.AddListener([&journal, i](bool on) { journal.push_back(std::to_string(i) + (on ? "on" : "off")); });
        toggles.push_back(&t);
    }
    events.Tap({650, 350});
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_FALSE(toggles[0]->IsOn());
    // The toggle being replaced reports first, then the tapped one.
    EXPECT_EQ(journal, (std::vector<std::string>{"0off", "1on"}));

    events.Tap({650, 350});
    EXPECT_TRUE(toggles[1]->IsOn()) << "the group needs one on";

    journal.clear();
    // Switching on silently also switches the other member off silently: the journal stays empty
    // although both states changed.
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(toggles[1]->IsOn());

    group.SetAllowSwitchOff(true);
    events.Tap({650, 150});
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_EQ(journal, (std::vector<std::string>{"0off"}));
}

TEST_F(UiControlsTest, InputFieldTakesTypedTextWhileFocused) {
    Image& box = ImageBox(*root, "field", 100, 500, 400, 80);
    auto& field = box.GetGameObject().AddComponent<InputField>();
    std::vector<std::string> changes, ends;
    field.OnValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field.OnEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    // Without focus, typed text is dropped.
    events.TextInput("ignored");
    EXPECT_EQ(field.GetText(), "");
    events.Tap({150, 520});
    EXPECT_TRUE(field.IsFocused());
    // Arrives as one piece and counts as one change; each Backspace then removes one character and
    // reports one more.
    events.TextInput("héllo");
    events.KeyDown(KeyCode::Backspace);
    events.KeyDown(KeyCode::Backspace);
    EXPECT_EQ(field.GetText(), "hél");
    events.KeyDown(KeyCode::Backspace);
    EXPECT_EQ(field.GetText(), "hé");
    EXPECT_EQ(changes, (std::vector<std::string>{"héllo", "héll", "hél", "hé"}));
    events.KeyDown(KeyCode::Return);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"hé"}));

    // Pressing elsewhere also ends the edit; the limit and content type filter typing.
    field.SetTextWithoutNotify("");
    field.SetCharacterLimit(4);
    field.SetContentType(InputField::ContentType::IntegerNumber);
    events.Tap({150, 520});
    // The letter is filtered out and does not use up the limit: "-123" makes four characters, so 4
    // and 5 no longer fit.
    events.TextInput("-12a345");
    EXPECT_EQ(field.GetText(), "-123");
    // Nothing lies at this point; losing the focus is enough to end the edit and report the text.
    events.Tap({900, 1800});
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ends.back(), "-123");
}

TEST_F(UiControlsTest, InputFieldShowsItsTextAndPlaceholder) {
    Image& box = ImageBox(*root, "field", 100, 500, 400, 80);
    auto& field = box.GetGameObject().AddComponent<InputField>();
    auto& label = Box(box.GetRectTransform(), "label", 0, 0, 400, 80).GetGameObject().AddComponent<Text>();
    // Label and placeholder cover the whole field, so neither is made a raycast target and the tap
    // lands on the field's own image.
    label.SetRaycastTarget(false);
    Image& placeholder = ImageBox(box.GetRectTransform(), "placeholder", 0, 0, 400, 80);
    placeholder.SetRaycastTarget(false);
    field.SetTextComponent(&label);
    field.SetPlaceholder(&placeholder);
    EXPECT_TRUE(placeholder.Enabled());
    events.Tap({150, 520});
    events.TextInput("Bram");
    EXPECT_EQ(label.GetText(), "Bram");
    EXPECT_FALSE(placeholder.Enabled());
    // Clearing the text from code refreshes both parts just as typing does: the label empties and
    // the placeholder's Image is enabled again.
    field.SetText("");
    EXPECT_EQ(label.GetText(), "");
    EXPECT_TRUE(placeholder.Enabled());
}

}  // namespace

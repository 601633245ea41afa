/*
 * Parses JSON templates and builds object trees from them, checking fields, references between
 * nodes, injection and wake-up order. Probe components stand in for real ones: they are registered
 * under the class names used in the JSON and write their callbacks to a shared journal, so a test
 * can compare the exact sequence. The path is Template::Parse, which refuses a malformed shape,
 * then Instantiate, which makes a separate copy under a parent and tolerates unusable entries. The
 * journal is global and must be emptied before a new sequence is checked.
 */
#include <gtest/gtest.h>

#include <map>
#include <typeindex>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Template.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/UiSceneFixture.h"

using namespace engine;

namespace template_test {

// Callback order across the probes, oldest first. SetUp clears it for each test, and tests clear
// it again between steps.
std::vector<std::string> journal;

// Carries plain values. Awake records the object's name together with Caption, so the journal
// shows whether the fields were filled in before waking.
class ProbeLabel : public Component {
public:
    std::string Caption;
    int Count = 0;
    Color Tint;
    std::vector<std::string> Tags;
    // The strings are the keys accepted under "fields" in the JSON; a key not described here is
    // reported as "no field".
    static void Describe(reflect::TypeBuilder<ProbeLabel>& type) {
        type.Field("Caption", &ProbeLabel::Caption).Field("Count", &ProbeLabel::Count).Field("Tint", &ProbeLabel::Tint)
            .Field("Tags", &ProbeLabel::Tags);
    }

protected:
    void Awake() override { journal.push_back("Awake " + GetGameObject().Name() + " " + Caption); }
};

// Covers references. A handle field takes a node path in the JSON, counted from the node that owns
// the component, and resolves to that node or to the component of the handle's type on it.
class ProbePanel : public Component {
public:
    Handle<ProbeLabel> Label;
    Handle<GameObject> CloseButton;
    Handle<RectTransform> Body;
    Handle<GameObject> Root;
    std::vector<Handle<ProbeLabel>> AllLabels;
    std::shared_ptr<Sprite> Icon;
    float Height = 0;
    bool LabelReadyAtAwake = false;
    static void Describe(reflect::TypeBuilder<ProbePanel>& type) {
        // The JSON key need not match the member's name: "_label" fills Label. The templates below
        // use the keys given here.
        type.Field("_label", &ProbePanel::Label)
            .Field("_closeButton", &ProbePanel::CloseButton)
            .Field("_body", &ProbePanel::Body)
            .Field("_root", &ProbePanel::Root)
            .Field("_allLabels", &ProbePanel::AllLabels)
            .Field("Icon", &ProbePanel::Icon)
            .Field("Height", &ProbePanel::Height);
    }

protected:
    void Awake() override {
        // Must be sampled inside Awake, since a check after Instantiate could not tell a reference
        // set in time from one set later.
        LabelReadyAtAwake = Label && Label->Caption == "Hello";
        journal.push_back("Awake panel");
    }
    void OnEnable() override { journal.push_back("OnEnable panel"); }
};

struct Wallet {
    int Coins = 7;
};

// Takes its dependency through Construct and copies the value, so Coins stays 0 when no injection
// took place.
class ProbeInjected : public Component {
public:
    void Construct(Wallet& wallet) {
        Coins = wallet.Coins;
        journal.push_back("Construct");
    }
    int Coins = 0;

protected:
    void Awake() override { journal.push_back("Awake injected"); }
};

// Registration makes these names usable as "class" in a template; an unregistered class is logged
// and skipped.
REGISTER_TEMPLATE_COMPONENT(ProbeLabel);
REGISTER_TEMPLATE_COMPONENT(ProbePanel);
REGISTER_TEMPLATE_COMPONENT(ProbeInjected);

// Looks up dependencies by exact type and does not own them. The stored pointer is untyped, so it
// must point to an object of the very type used as its key, and the object must outlive the
// resolver's use. A type that was not bound gives null.
class MapResolver : public IResolver {
public:
    std::map<std::type_index, void*> Bound;
    void* TryResolveRaw(std::type_index type) override {
        auto it = Bound.find(type);
        return it == Bound.end() ? nullptr : it->second;
    }
};

// Five nodes: Popup, Body, Title, Hidden and Close. Title and Hidden have no "rect" of their own,
// "_root" is an empty path meaning the panel's own node, and Tint appears both as a hex string and
// as four numbers.
const char* popupJson = R"({
  "name": "Popup",
  "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40] },
  "components": [
    { "class": "ProbePanel", "fields": {
        "_label": "Body/Title", "_closeButton": "Close", "_body": "Body", "_root": "",
        "_allLabels": ["Body/Title", "Body/Hidden"], "Icon": "Icons/not_there", "Height": 95.5 } }
  ],
  "children": [
    { "name": "Body", "rect": { "pivot": [0, 1], "anchoredPosition": [10, -20], "sizeDelta": [300, 200], "rotation": 15 },
      "children": [
        { "name": "Title", "components": [
            { "class": "ProbeLabel", "fields": { "Caption": "Hello", "Count": 3, "Tint": "#FF000080", "Tags": ["a", "b"] } },
            { "class": "Text", "fields": { "Text": "Hi", "FontSize": 33, "Alignment": "LowerRight" } } ] },
        { "name": "Hidden", "active": false, "components": [
            { "class": "ProbeLabel", "fields": { "Caption": "Later", "Tint": [0, 0, 1, 1] } } ] }
      ] },
    { "name": "Close", "tag": "CloseTag", "components": [ { "class": "Image", "enabled": false } ] }
  ]
})";

class TemplateTest : public render_test::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        journal.clear();
    }
    std::shared_ptr<Template> Parse(const std::string& json) {
        std::string error;
        auto parsed = Template::Parse(json, "Tests/Inline", &error);
        // EXPECT is used because ASSERT cannot return from a function with a result; callers
        // therefore assert on the returned pointer before using it.
        EXPECT_TRUE(parsed) << error;
        return parsed;
    }
};

TEST_F(TemplateTest, BuildsTheTreeWithFieldsAndNodeReferences) {
    auto popup = Parse(popupJson);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->NodeCount(), 5);
    GameObject& canvas = MakeCanvas();
    // The typed form returns the requested component of the new copy instead of its root object.
    ProbePanel* panel = Instantiate<ProbePanel>(*popup, &canvas);
    ASSERT_TRUE(panel);
    GameObject& root = panel->GetGameObject();
    EXPECT_EQ(root.Name(), "Popup");
    EXPECT_EQ(root.Parent(), &canvas);
    EXPECT_TRUE(root.ActiveInHierarchy());

    // Rects.
    auto* rootRect = RectTransform::Of(root);
    ASSERT_TRUE(rootRect);
    EXPECT_EQ(rootRect->AnchorMax(), Vector2(1, 1));
    EXPECT_EQ(rootRect->SizeDelta(), Vector2(-40, -40));
    GameObject* body = root.FindChild("Body");
    ASSERT_TRUE(body);
    EXPECT_EQ(RectTransform::Of(*body)->Pivot(), Vector2(0, 1));
    EXPECT_EQ(RectTransform::Of(*body)->AnchoredPosition(), Vector2(10, -20));
    // The single "rotation" number turns around the z axis.
    EXPECT_EQ(RectTransform::Of(*body)->LocalEulerAngles(), Vector3(0, 0, 15));
    EXPECT_TRUE(RectTransform::Of(*root.FindChild("Body/Title"))) << "a node under a rect gets one";

    // Fields.
    ProbeLabel* title = root.FindChild("Body/Title")->GetComponent<ProbeLabel>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->Caption, "Hello");
    EXPECT_EQ(title->Count, 3);
    EXPECT_EQ(title->Tint, Color(1, 0, 0, 128 / 255.f));
    EXPECT_EQ(title->Tags, (std::vector<std::string>{"a", "b"}));
    Text* text = root.FindChild("Body/Title")->GetComponent<Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), "Hi");
    EXPECT_EQ(text->FontSize(), 33);
    EXPECT_EQ(text->Alignment(), TextAnchor::LowerRight);
    ProbeLabel* hidden = root.FindChild("Body/Hidden")->GetComponent<ProbeLabel>();
    EXPECT_EQ(hidden->Tint, Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(panel->Height, 95.5f);
    GameObject* close = root.FindChild("Close");
    EXPECT_EQ(close->Tag(), "CloseTag");
    EXPECT_FALSE(close->GetComponent<Image>()->Enabled());

    // References, resolved to the copy's own nodes.
    EXPECT_EQ(panel->Label.Get(), title);
    EXPECT_EQ(panel->CloseButton.Get(), close);
    EXPECT_EQ(panel->Body.Get(), RectTransform::Of(*body));
    EXPECT_EQ(panel->Root.Get(), &root);
    ASSERT_EQ(panel->AllLabels.size(), 2u);
    // Hidden is inactive, yet references to it resolve like the others.
    EXPECT_EQ(panel->AllLabels[1].Get(), hidden);

    // A sprite path that finds nothing becomes the named placeholder.
    ASSERT_TRUE(panel->Icon);
    EXPECT_EQ(panel->Icon->Name, "Icons/not_there");
    EXPECT_FALSE(panel->Icon->Texture);

    // Awake ran after the fields and references were set, parents first; the inactive node slept.
    EXPECT_TRUE(panel->LabelReadyAtAwake);
    // The panel is awake and enabled before its child Title wakes. "Awake Hidden Later" is absent
    // because that node is inactive.
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake panel", "OnEnable panel", "Awake Title Hello"}));

    // A second copy is separate.
    ProbePanel* other = Instantiate<ProbePanel>(*popup, &canvas);
    ASSERT_TRUE(other);
    EXPECT_NE(other->Label.Get(), panel->Label.Get());
    // Root() climbs from the second copy's label to the canvas, where the first popup is child 0
    // and this one child 1. The label thus belongs to the second tree.
    EXPECT_EQ(other->Label->GetGameObject().Root().GetChild(1), &other->GetGameObject());
}

TEST_F(TemplateTest, InjectsBeforeAwakeAndGivesNothingWhenABindingIsMissing) {
    // The injected component sits on a child, so this also shows that injection reaches below the
    // root.
    auto tmpl = Parse(R"({"name": "Shop", "children": [{"name": "Cell", "components": [{"class": "ProbeInjected"}]}]})");
    ASSERT_TRUE(tmpl);
    GameObject& parent = GameObject::Create("Parent");
    Wallet wallet;
    MapResolver resolver;
    resolver.Bound[typeid(Wallet)] = &wallet;
    GameObject* shop = Instantiate(*tmpl, &parent, resolver);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->FindChild("Cell")->GetComponent<ProbeInjected>()->Coins, 7);
    // Construct comes before Awake, which lets Awake rely on injected values.
    EXPECT_EQ(journal, (std::vector<std::string>{"Construct", "Awake injected"}));

    // Without injection the component wakes uninjected.
    journal.clear();
    ASSERT_TRUE(Instantiate(*tmpl, &parent));
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake injected"}));

    journal.clear();
    MapResolver empty;
    EXPECT_EQ(Instantiate(*tmpl, &parent, empty), nullptr);
    // The count is still 2, from the two successful copies above: the failed one leaves nothing
    // under the parent, and the empty journal shows that nothing in it woke.
    EXPECT_EQ(parent.ChildCount(), 2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(CountLogged("injection failed"), 1);
}

TEST_F(TemplateTest, BadEntriesAreLoggedOnceAndTheRestIsBuilt) {
    // Each entry has the right shape, so Parse accepts it, but names or values do not fit: an
    // unknown class, a word for a number, numbers for strings, a path to no node, a number for a
    // path.
    auto tmpl = Parse(R"({
      "name": "Faulty",
      "components": [
        { "class": "NoSuchClass" },
        { "class": "ProbeLabel", "fields": { "Caption": "kept", "Count": "three", "Missing": 1, "Tags": [1, 2] } },
        { "class": "ProbePanel", "fields": { "_label": "Nowhere/Here", "_closeButton": 5, "_body": "" } }
      ]})");
    ASSERT_TRUE(tmpl);
    GameObject* made = Instantiate(*tmpl, nullptr);
    ASSERT_TRUE(made);
    // A second copy meets the same problems again; the counts of 1 at the end show that they are
    // not logged per copy.
    Instantiate(*tmpl, nullptr);
    ProbeLabel* label = made->GetComponent<ProbeLabel>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Caption, "kept");
    // A value that cannot be converted leaves the member at its default, 0, and the good Caption
    // beside it is still applied.
    EXPECT_EQ(label->Count, 0);
    ProbePanel* panel = made->GetComponent<ProbePanel>();
    EXPECT_FALSE(panel->Label);
    EXPECT_FALSE(panel->Body) << "the root has no RectTransform";
    // ProbeLabel and ProbePanel; nothing is added in place of NoSuchClass.
    EXPECT_EQ(made->ComponentCount(), 2);

    for (const char* fragment : {"NoSuchClass", "ProbeLabel.Count", "no field 'Missing'", "ProbeLabel.Tags", "Nowhere/Here",
                                 "ProbePanel._closeButton", "'' has nothing"}) {
        EXPECT_EQ(CountLogged(fragment), 1) << fragment;
    }
}

TEST_F(TemplateTest, MalformedTemplatesAreRefusedWithTheirPlace) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // Unlike unusable values, a wrong shape stops the parse. The second column is the part of the
    // message that tells where: for the child named A it is prefixed with the node, as in A:
    // "active".
    const Case cases[] = {
        {"[1, 2]", "must be an object"},
        {"{\"name\": 5}", "\"name\""},
        {"{\"children\": {}}", "\"children\""},
        {"{\"children\": [{\"name\": \"A\", \"active\": \"yes\"}]}", "A: \"active\""},
        {"{\"components\": [{\"class\": \"Image\", \"fields\": []}]}", "components[0].fields"},
        {"{\"rect\": 3}", "\"rect\""},
        {"{ broken", "not valid JSON"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Template::Parse(c.json, "T", &error)) << c.json;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.json << " -> " << error;
    }
}

TEST_F(TemplateTest, AnInactiveRootMakesInactiveCopiesThatWakeWhenActivated) {
    auto tmpl = Parse(R"({"name": "Window", "components": [{"class": "ProbePanel"}]})");
    ASSERT_TRUE(tmpl);
    // Changes the template, not a copy, so it has to come before Instantiate.
    tmpl->SetRootActive(false);
    GameObject* copy = Instantiate(*tmpl, nullptr);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(journal.empty());
    copy->SetActive(true);
    // Awake was postponed, not dropped: SetActive runs it and then OnEnable before returning.
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake panel", "OnEnable panel"}));
}

}  // namespace template_test

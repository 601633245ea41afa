/*
 * Builds a scrolling list of building cells inside the real main screen, opens the hint of one
 * cell, and checks both the layout and a pixel of the rendered picture. The fixture assembles the
 * object tree while it is inactive and activates it last, so the presenter's first query meets a
 * finished list. Its results become packs of cells, and the test then compares world rectangles
 * taken before and after the hint opens. Frames have to run between those steps, because queries,
 * layout and the opening hint progress with them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Template.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TexturePixels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/lists/PackFixture.h"
#include "ui/hints/HintSequenceBehavour.h"
#include "ui/hints/OpenHintCellButton.h"
#include "ui/hints/PlainHintPanel.h"
#include "ui/lists/SelectedModificationHolder.h"
#include "ui/lists/UIPresenter.h"
#include "ui/lists/UIQuerryBaseObjectSetter.h"
#include "ui/lists/UIQueryPairListCreator.h"

using namespace ui_test;

// A building cell as a buildings window would draw one: icon, name, owned count.
class ShotBuildingCell : public UIQuerryBaseObjectSetter {
public:
    engine::Handle<engine::Text> Name;
    engine::Handle<engine::Text> Count;
    engine::Handle<engine::Image> Icon;
    engine::Handle<engine::GameObject> Frame;

    // The item is stored before the cast, so a null item or one that is not a Modification still
    // replaces _currentObject, while the labels and icon keep what they showed before.
    void UpdateData(const std::shared_ptr<KeeperItem>& item) override {
        _currentObject = item;
        _currModification = std::dynamic_pointer_cast<Modification>(item);
        if (!_currModification) return;
        if (Name) Name->SetText(LocalizationKeeper::Instance().Localize(_currModification->NameLocId));
        // The owned amount is kept under the id with "!" in front: for "house" the lookup is
        // "!house", which the test sets to 3, giving "x3". The cast drops a fractional part.
        if (Count) Count->SetText("x" + std::to_string(static_cast<int>(InventoryBridge::Instance().GetCountOf("!" + item->Id))));
        // The sprite is looked up while the image has none, so later refreshes of the cell leave
        // the icon alone.
        if (Icon && !Icon->GetSprite())
            Icon->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(_currModification->IconId, true, false,
                                                                          _currModification->ModificationType));
    }
    void Selected(bool isSelected) override {
        if (Frame) Frame->SetActive(isSelected);
    }
    // The strings are the keys under which a template binds these handles, so renaming one also
    // means changing the templates that set it.
    static void Describe(engine::reflect::TypeBuilder<ShotBuildingCell>& type) {
        type.Base<UIQuerryBaseObjectSetter>()
            .Field("Name", &ShotBuildingCell::Name)
            .Field("Count", &ShotBuildingCell::Count)
            .Field("Icon", &ShotBuildingCell::Icon)
            .Field("Frame", &ShotBuildingCell::Frame);
    }
};
REGISTER_TEMPLATE_COMPONENT(ShotBuildingCell);

namespace {

// Buildings that can be shown, by sort order.
using BuildingPackList = lists_test::SortedPackList;

class PackedListScreenshotTest : public MainScreenTest {
protected:
    // The selection lives in static state shared between tests, so it is reset here and again in
    // TearDown. Preferences go to the fixture's own store, which starts empty for each test.
    void SetUp() override {
        MainScreenTest::SetUp();
        SelectedModificationHolder::ResetForTests();
        engine::PlayerPrefs::SetStore(&prefs);
    }
    // The base class tears down first, while the preference store is still attached. The pointer
    // must be cleared here because the store is a fixture member and is destroyed soon after.
    void TearDown() override {
        MainScreenTest::TearDown();
        SelectedModificationHolder::ResetForTests();
        engine::PlayerPrefs::SetStore(nullptr);
    }
    // A failed parse is reported with EXPECT, since the ASSERT macros cannot be used in a function
    // that returns a value. The caller then receives the null template.
    static std::shared_ptr<engine::Template> CellTemplate() {
        std::ifstream file(std::string(BRAMBLEHOLT_SOURCE_DIR) + "/tests/ui/lists/BuildingCell.json");
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        auto parsed = engine::Template::Parse(text.str(), "BuildingCell", &error);
        EXPECT_TRUE(parsed) << error;
        return parsed;
    }
    // Anchors at opposite corners make the rectangle follow its parent, and the offsets pull each
    // edge inwards. With an inset of 16 the result is 32 units narrower and 32 lower than the
    // parent; with 0 it fills it.
    static engine::RectTransform& Stretched(engine::GameObject& go, float inset) {
        auto& rect = go.AddComponent<engine::RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetOffsetMin({inset, inset});
        rect.SetOffsetMax({-inset, -inset});
        return rect;
    }
    // The buildings window's body with a scrolling packed list of the kingdom's buildings.
    BuildingPackList& BuildList() {
        host->ShowWindow("BuildingsWindow");
        engine::GameObject* body = host->GetCurrentWindow()->GetGameObject().FindChild("Body");
        EXPECT_NE(body, nullptr);
        // The window's own content is hidden before the list object is created, so the loop does
        // not touch the new child.
        for (int i = 0; i < body->ChildCount(); ++i) body->GetChild(i)->SetActive(false);

        engine::GameObject& scroll = engine::GameObject::Create("Buildings", body);
        // Kept inactive until everything below is wired up. Otherwise the components would wake
        // with empty fields and the presenter could query before its settings are in place.
        scroll.SetActive(false);
        Stretched(scroll, 16);
        engine::GameObject& viewport = engine::GameObject::Create("Viewport", &scroll);
        Stretched(viewport, 0);
        // The image supplies the shape the mask clips to. It is almost transparent, and the mask
        // is told not to draw it, so it leaves no visible panel behind the cells.
        viewport.AddComponent<engine::Image>().SetColor(engine::Color(1, 1, 1, 0.004f));
        viewport.AddComponent<engine::Mask>().SetShowMaskGraphic(false);
        engine::GameObject& content = engine::GameObject::Create("Content", &viewport);
        auto& contentRect = content.AddComponent<engine::RectTransform>();
        // Anchored along the top edge with the pivot at the top, the content takes the viewport's
        // width and grows downwards as the fitter raises its height.
        contentRect.SetAnchorMin({0, 1});
        contentRect.SetAnchorMax({1, 1});
        contentRect.SetPivot({0.5f, 1});
        contentRect.SetSizeDelta({0, 0});
        auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
        column.SetChildControlWidth(true);
        column.SetChildControlHeight(true);
        column.SetChildForceExpandHeight(false);
        column.SetPadding({0, 0, 8, 24});
        content.AddComponent<engine::ContentSizeFitter>().SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
        auto& scrollRect = scroll.AddComponent<engine::ScrollRect>();
        scrollRect.SetContent(&contentRect);
        scrollRect.SetHorizontal(false);

        auto& list = scroll.AddComponent<BuildingPackList>();
        list.ElementPrefab = CellTemplate();
        list.ElementsParent = &contentRect;
        list._container = engine::RectTransform::Of(viewport);
        list.packTemplate = engine::Resources::Load<engine::Template>("GUI/Lists/ModificatorsPack");
        auto& sequence = scroll.AddComponent<HintSequenceBehavour>();
        sequence.HintPanelPrefab = engine::Resources::Load<engine::Template>("GUI/Lists/PlainHintPanel");
        sequence._scrollRect = &scrollRect;
        auto& presenter = scroll.AddComponent<UIPresenter>();
        // AtBought also runs the query on first activation, so the list fills without a purchase.
        presenter.Moment = ProcessQueryMoment::AtBought;
        // Selects the entries of the modifications keeper whose ModificationType equals
        // "Building".
        presenter.Query.KeeperName = "ModificationsKeeper";
        presenter.Query.Attribute = "ModificationType";
        presenter.Query.ConditionMode = RuleConditionMode::Equals;
        presenter.Query.Value = "Building";
        EXPECT_TRUE(list.packTemplate && sequence.HintPanelPrefab);
        scroll.SetActive(true);
        return list;
    }
    engine::PlayerPrefsStore prefs;
};

TEST_F(PackedListScreenshotTest, TheKingdomsBuildingsInPacksWithOneHintOpen) {
    SetCount("!house", 3);
    SetCount("!lumbermill", 1);
    SetCount("!library", 1);
    // A kingdom far enough on that every building is unlocked.
    for (const char* tech : {"!Agriculture", "!Bronzeworking", "!Ironworking", "!Gambling"}) SetCount(tech, 1);
    BuildingPackList& list = BuildList();
    Frames(3);
    std::vector<ModificatorsPackCtrl*> packs = list.Packs();
    ASSERT_EQ(packs.size(), 3u) << "ten buildings: 4, 4 and 2";
    // Baseline taken while no hint is open. World y grows upwards, so packs that are pushed down
    // get a smaller YMax.
    const float secondTop = engine::RectTransform::Of(packs[1]->GetGameObject())->WorldRect().YMax();

    // The library, third of the first pack.
    auto* library = packs[0]->Layout()->GetGameObject().GetChild(2)->GetComponent<OpenHintCellButton>();
    ASSERT_NE(library, nullptr);
    library->OnButtonClick();
    // The rectangles below are read well after the click, so that the opening has time to finish
    // first.
    Frames(90);
    ASSERT_TRUE(packs[0]->HintObject() && packs[0]->HintObject()->ActiveSelf());
    auto* panelShown = dynamic_cast<PlainHintPanel*>(packs[0]->CurrentHint());
    ASSERT_TRUE(panelShown && panelShown->Shown());
    EXPECT_EQ(panelShown->Shown()->Id, "library");
    const engine::Rect hint = engine::RectTransform::Of(*packs[0]->HintObject()->FindChild("MaskContent"))->WorldRect();
    const float secondTopNow = engine::RectTransform::Of(packs[1]->GetGameObject())->WorldRect().YMax();
    EXPECT_LT(secondTopNow, secondTop - 300) << "the packs below make room";
    // The one unit of slack absorbs rounding in the layout.
    EXPECT_GE(hint.YMin(), secondTopNow - 1) << "the hint sits above the next pack";

    engine::Canvas::ForceUpdateCanvases();
    auto shot = engine::ScreenCapture::Capture();
    ASSERT_TRUE(shot);
    // Writing the picture to disk is optional and has no bearing on the checks, which read the
    // in-memory capture.
    if (const char* keep = std::getenv("BRAMBLEHOLT_TEST_SHOTS"))
        engine::ScreenCapture::CaptureToFile(std::filesystem::path(keep) / "packed-list.png", engine::ImageFormat::Png);
    // The hint's parchment shows between the packs.
    const int x = shot->Width() / 2;
    // Turns a world height, counted from the bottom over 1920 units, into a pixel row counted from
    // the top. For a hint from 900 to 1100 the middle is 1000; in a picture 960 pixels high that
    // is 500 from the bottom, so row 460.
    const int y = shot->Height() - static_cast<int>((hint.YMin() + hint.YMax()) / 2 * shot->Height() / 1920.0f);
    const uint32_t pixel = shot->GetPixel(x, y);
    EXPECT_GT((pixel >> 24) & 0xFF, 150u) << "no parchment where the hint is";
}

}  // namespace

/*
 * Checks how taps, the back key, refills and window switches open and close the hints of a packed
 * list. The fixture nests a list in a window in a window host; its eight rows fill two packs, m0
 * to m3 and m4 to m7. A tap on a cell's button changes the list's HintSequenceBehavour, which
 * holds the selected cell and the last opened pack, while the pack owns the panel and
 * SelectedModificationHolder publishes the row globally. Tests let half a second pass between
 * taps, because quick taps are dropped and the animations need frames to finish.
 */
#include <gtest/gtest.h>

#include "engine/di/SignalBus.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "tests/ui/lists/PackFixture.h"
#include "ui/windows/IWindowPopups.h"
#include "ui/windows/ModificationPanelBehaviour.h"
#include "ui/windows/ModificationWindowBehaviour.h"

using namespace lists_test;

namespace {

// Replaces the popup layer with one switch: while open is true, the back key counts as taken. The
// info and sound calls do nothing.
class FakePopups final : public IWindowPopups {
public:
    bool BackKeyTakenByPopups() const override { return open; }
    void ShowInfo(const std::string&, const std::string&) override {}
    void PlayDefaultSound() override {}
    bool open = false;
};

// One packed list of eight rows with its hint sequence, in a window of a window host.
class HintSequenceTest : public PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        engine::GameObject& hostObject = engine::GameObject::Create("Host");
        hostObject.AddComponent<engine::RectTransform>().SetSizeDelta({800, 2000});
        host = &hostObject.AddComponent<ModificationPanelBehaviour>();
        host->SetPopups(&popups);
        window = &engine::GameObject::Create("Window", &hostObject);
        window->AddComponent<engine::RectTransform>().SetSizeDelta({800, 2000});
        window->AddComponent<ModificationWindowBehaviour>();
        // The window has to exist by now, since AddList hangs the new list under it.
        list = &AddList(rows = MakeRows(8));
    }
    // Builds a further list in the same window, with its own hint sequence, and feeds it its first
    // result. Being a child of the window, the list is hidden and shown together with it. Contents
    // are stored in order of creation, so contents[0] belongs to the list made in SetUp.
    UIQueryPairListCreator& AddList(const std::vector<std::shared_ptr<Modification>>& items) {
        engine::GameObject* content = nullptr;
        auto& made = MakePackList(content);
        made.GetGameObject().SetParent(window);
        auto& sequence = made.GetGameObject().AddComponent<HintSequenceBehavour>();
        sequence.HintPanelPrefab = HintTemplate();
        made.ProcessQueryResult(ResultOfRows(items));
        contents.push_back(content);
        return made;
    }
    static HintSequenceBehavour& SequenceOf(UIQueryPairListCreator& of) {
        return *of.GetGameObject().GetComponent<HintSequenceBehavour>();
    }
    // Calls the button's handler directly, without a pointer event. The id must be in the list:
    // CellOf returns null for an unknown one, and the result is used unchecked.
    void Tap(UIQueryPairListCreator& of, const std::string& id) {
        CellOf(of, id)->GetComponent<OpenHintCellButton>()->OnButtonClick();
    }
    static ModificatorsPackCtrl* PackOf(PackCell* cell) {
        return cell->GetGameObject().GetComponentInParent<ModificatorsPackCtrl>(true);
    }
    // False both for a pack that has no hint object yet and for one whose hint is inactive, so
    // callers need no null check of their own.
    static bool HintShown(ModificatorsPackCtrl* pack) { return pack->HintObject() && pack->HintObject()->ActiveSelf(); }
    // Null when the pack has no current hint, or one of another class.
    static PlainHintPanel* Panel(ModificatorsPackCtrl* pack) { return dynamic_cast<PlainHintPanel*>(pack->CurrentHint()); }
    // A whole key press, down and up, followed by one frame, so a test can check the outcome as
    // soon as this returns.
    void Escape() {
        events.Process();
        events.KeyDown(engine::KeyCode::Escape);
        events.KeyUp(engine::KeyCode::Escape);
        loop.RunFrame();
    }

    engine::EventSystem events;
    FakePopups popups;
    ModificationPanelBehaviour* host = nullptr;
    engine::GameObject* window = nullptr;
    UIQueryPairListCreator* list = nullptr;
    std::vector<engine::GameObject*> contents;
    std::vector<std::shared_ptr<Modification>> rows;
};

TEST_F(HintSequenceTest, ATapOpensTheRowsPanelUnderItsPackAndPushesThePacksBelow) {
    ModificatorsPackCtrl* first = PackOf(CellOf(*list, "m1"));
    ModificatorsPackCtrl* second = list->Packs()[1];
    // Layout is forced here and again after the tap, so that both positions are read from a
    // finished layout and can be compared.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*engine::RectTransform::Of(*contents[0]));
    const float secondYBefore = engine::RectTransform::Of(second->GetGameObject())->AnchoredPosition().y;

    Tap(*list, "m1");
    HintSequenceBehavour& sequence = SequenceOf(*list);
    EXPECT_TRUE(sequence.IsOpened());
    EXPECT_EQ(sequence.SelectedSetter(), CellOf(*list, "m1"));
    EXPECT_TRUE(CellOf(*list, "m1")->selected);
    ASSERT_NE(Panel(first), nullptr);
    EXPECT_EQ(Panel(first)->Shown(), rows[1]);
    EXPECT_EQ(Panel(first)->BuyItemSetter(), CellOf(*list, "m1"));
    EXPECT_EQ(SelectedModificationHolder::Modification(), rows[1]);
    EXPECT_EQ(second->HintObject(), nullptr);
    Seconds(1);
    EXPECT_TRUE(HintShown(first));
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*engine::RectTransform::Of(*contents[0]));
    // The hint's tagged rows are 120 and 80 high, and y falls going down: a pack at -100 would end
    // at -300. The tolerance of 1 leaves room for the tail of the animation.
    EXPECT_NEAR(engine::RectTransform::Of(second->GetGameObject())->AnchoredPosition().y, secondYBefore - 200, 1)
        << "the packs below move down by the hint's height";
}

TEST_F(HintSequenceTest, TapsWithinATenthOfASecondCountOnceAndTheOpenCellClosesItsHint) {
    Tap(*list, "m0");
    // No frame separates the two taps, so no time has passed on the manual clock and the second is
    // ignored.
    Tap(*list, "m2");
    EXPECT_EQ(SequenceOf(*list).SelectedSetter(), CellOf(*list, "m0")) << "the second tap came too soon";
    Seconds(0.5f);
    ModificatorsPackCtrl* pack = PackOf(CellOf(*list, "m0"));

    // Another cell of the same pack shows its row in the same hint.
    Tap(*list, "m2");
    EXPECT_EQ(Panel(pack)->Shown(), rows[2]);
    Seconds(0.5f);
    EXPECT_TRUE(HintShown(pack));
    EXPECT_FALSE(CellOf(*list, "m0")->selected);

    // Tapping the selected cell again closes its hint. The selection is cleared within the tap,
    // while the panel stays up until its closing animation has run, hence the wait before
    // HintShown is checked.
    Tap(*list, "m2");
    EXPECT_FALSE(SequenceOf(*list).IsOpened());
    EXPECT_EQ(SequenceOf(*list).SelectedSetter(), nullptr);
    Seconds(0.5f);
    EXPECT_FALSE(HintShown(pack)) << "closed with its animation";
    EXPECT_EQ(SelectedModificationHolder::Modification(), nullptr);
}

TEST_F(HintSequenceTest, OpeningAnotherPackClosesTheFirstAtOnceSoOneHintIsOpenPerList) {
    Tap(*list, "m0");
    Seconds(0.5f);
    Tap(*list, "m5");
    ModificatorsPackCtrl* first = PackOf(CellOf(*list, "m0"));
    ModificatorsPackCtrl* second = PackOf(CellOf(*list, "m5"));
    // No frame has run since the tap on m5, so the first pack was closed without its animation and
    // its row space is already gone.
    EXPECT_FALSE(HintShown(first));
    EXPECT_TRUE(first->isClosed());
    Seconds(0.5f);
    EXPECT_TRUE(HintShown(second));
    EXPECT_EQ(SequenceOf(*list).LastOpenedPack(), second);
    EXPECT_TRUE(list->GetGameObject().IsDestroyPending() == false);
}

TEST_F(HintSequenceTest, WithMultipleHintsOpeningOneListClosesTheOthersFirstEvenWhenTheirPackGoesMidway) {
    // The second list starts on an empty result and gets its rows in a later pass, because its ids
    // must differ from the m rows of the first.
    UIQueryPairListCreator& other = AddList(MakeRows(0));
    auto otherRows = std::vector<std::shared_ptr<Modification>>{AddModification("x0"), AddModification("x1")};
    other.ProcessQueryResult(ResultOfRows(otherRows));
    SequenceOf(*list).useMultipleHints = true;
    SequenceOf(other).useMultipleHints = true;

    Tap(other, "x0");
    Seconds(0.5f);
    ModificatorsPackCtrl* otherPack = PackOf(CellOf(other, "x0"));
    ASSERT_TRUE(HintShown(otherPack));

    Tap(*list, "m0");
    EXPECT_FALSE(SequenceOf(other).IsOpened()) << "the other list closes first";
    // The first list is already busy although its own hint has to wait: it starts once the other
    // list's pack reports that it has closed. A destroyed pack still calls its waiter back, which
    // is what the next step relies on.
    EXPECT_TRUE(SequenceOf(*list).isPlaying());
    // The closing pack goes before its animation ends: the opening must not hang.
    engine::DestroyImmediate(&otherPack->GetGameObject());
    Seconds(0.5f);
    EXPECT_FALSE(SequenceOf(*list).isPlaying());
    EXPECT_TRUE(HintShown(PackOf(CellOf(*list, "m0"))));
}

TEST_F(HintSequenceTest, TheBackKeyClosesTheHintOnlyWhenNoPopupTookIt) {
    Tap(*list, "m0");
    Seconds(0.5f);
    popups.open = true;
    // The same key press is made twice, and just the popup's answer differs between them.
    Escape();
    EXPECT_TRUE(SequenceOf(*list).IsOpened()) << "the popup took the key";
    popups.open = false;
    Escape();
    EXPECT_FALSE(SequenceOf(*list).IsOpened());
    EXPECT_EQ(SequenceOf(*list).SelectedSetter(), nullptr);
}

TEST_F(HintSequenceTest, ARowThatLeavesTheListClosesItsHintAtOnce) {
    Tap(*list, "m3");
    Seconds(0.5f);
    ModificatorsPackCtrl* pack = PackOf(CellOf(*list, "m3"));
    auto without = rows;
    // The index equals the number in the id, so this takes out m3, the selected row.
    without.erase(without.begin() + 3);
    list->ProcessQueryResult(ResultOfRows(without));
    // Two frames are about 0.03 s, far less than the 0.16 s or so of a closing animation, so a
    // hint hidden by now was closed at once.
    Frames(2);
    EXPECT_FALSE(HintShown(pack));
    EXPECT_EQ(SequenceOf(*list).SelectedSetter(), nullptr);
    EXPECT_EQ(SelectedModificationHolder::Modification(), nullptr);
}

TEST_F(HintSequenceTest, ARefillThatMovesTheSelectedCellToAnotherPackClosesItsHint) {
    Tap(*list, "m4");
    Seconds(0.5f);
    ModificatorsPackCtrl* second = PackOf(CellOf(*list, "m4"));
    ASSERT_TRUE(HintShown(second));
    // m1 goes: the next pass moves m4 up into the first pack.
    auto without = rows;
    without.erase(without.begin() + 1);
    list->ProcessQueryResult(ResultOfRows(without));
    // The pass before removed m1's cell but left the gap, giving m0, m2, m3 and m4 to m7. After
    // this frame the second pass fills the gap with m4.
    Frames(1);
    list->ProcessQueryResult(ResultOfRows(without));
    // Guards the rest of the test: unless m4 has really changed packs, the checks below say
    // nothing about a moved cell.
    ASSERT_NE(PackOf(CellOf(*list, "m4")), second);
    Frames(1);
    EXPECT_FALSE(HintShown(second)) << "no hint left floating in the old pack";
    EXPECT_FALSE(SequenceOf(*list).IsOpened());
    EXPECT_EQ(SequenceOf(*list).SelectedSetter(), nullptr);

    // Tapping it again opens it in its new pack, and closing closes that one.
    Seconds(0.2f);
    Tap(*list, "m4");
    Seconds(0.5f);
    ModificatorsPackCtrl* now = PackOf(CellOf(*list, "m4"));
    EXPECT_TRUE(HintShown(now));
    Tap(*list, "m4");
    Seconds(0.5f);
    EXPECT_FALSE(HintShown(now));
}

TEST_F(HintSequenceTest, SwitchingWindowsAndBackRefillsTheOpenHint) {
    Tap(*list, "m0");
    Seconds(0.5f);
    ModificatorsPackCtrl* pack = PackOf(CellOf(*list, "m0"));
    // The panel stays with its pack and shows the same row again later, so the row alone could not
    // reveal a refill. Its fill counter can.
    const int fills = Panel(pack)->Fills();
    window->SetActive(false);
    EXPECT_EQ(SequenceOf(*list).SelectedSetter(), nullptr) << "a hidden list keeps no selection";
    window->SetActive(true);
    EXPECT_FALSE(HintShown(pack));
    Tap(*list, "m0");
    // Checked without running a frame: the refill happens inside the tap, before the opening
    // animation.
    EXPECT_GT(Panel(pack)->Fills(), fills);
}

}  // namespace

/*
 * Checks how an info popup sizes itself to its text, formats that text, and closes. The sizing
 * test builds a bare object tree and calls the fitting directly, so no real text layout takes
 * part. The other tests open a popup through ShowInfo and let frames run, because the popup is
 * fitted and made visible in its first frame.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiTestSupport.h"

using namespace ui_test;

namespace {

class InfoPopupTest : public MainScreenTest {
protected:
    // An info popup with the class's own numbers over a text container of a
    // fixed height, so the fitting alone decides the sizes.
    InfoPopup& Fixture(float textHeight) {
        auto& go = engine::GameObject::Create("Fitted", root);
        auto& rect = go.AddComponent<engine::RectTransform>();
        rect.SetSizeDelta({900, 1600});
        auto& content = engine::GameObject::Create("Content", &go).AddComponent<engine::RectTransform>();
        content.SetSizeDelta({800, 500});
        auto& scroll = engine::GameObject::Create("Scroll", &content.GetGameObject()).AddComponent<engine::RectTransform>();
        // A height other than zero lets the test see that fitting leaves y alone.
        scroll.SetAnchoredPosition({0, 7});
        auto& container = engine::GameObject::Create("Container", &scroll.GetGameObject()).AddComponent<engine::RectTransform>();
        container.SetSizeDelta({700, textHeight});
        auto& bar = engine::GameObject::Create("Bar", &content.GetGameObject());
        auto& popup = go.AddComponent<InfoPopup>();
        // The popup is wired by hand, which must be done before SetSameSizeAsContent is called.
        popup._content = &content;
        popup._scrollRect = &scroll;
        popup._scrollBar = &bar;
        popup._textContainer = &container;
        return popup;
    }
};

}  // namespace

TEST_F(InfoPopupTest, TheHeightFollowsTheTextUpToTheMaximumAndTallerTextScrolls) {
    struct Case {
        float text;
        float height;
        bool bar;
        float scrollX;
    };
    // A text of 40 gives 95, so 55 is added around it. A text of 300 would need 355, which is cut
    // to the maximum of 100, and then the bar shows.
    for (const Case& c : {Case{40, 95, false, 0}, Case{300, 100, true, 0}}) {
        SCOPED_TRACE(c.text);
        InfoPopup& popup = Fixture(c.text);
        popup.SetSameSizeAsContent();
        EXPECT_FLOAT_EQ(popup._content->Size().y, c.height);
        EXPECT_EQ(popup._scrollBar->ActiveSelf(), c.bar);
        EXPECT_FLOAT_EQ(popup._scrollRect->AnchoredPosition().x, c.scrollX);
        EXPECT_FLOAT_EQ(popup._scrollRect->AnchoredPosition().y, 7);
    }
}

// Filled from its data and fitted in its first frame, invisible until then.
TEST_F(InfoPopupTest, ItShowsItsDataOnceFittedWithTheTextFormatted) {
    InfoPopup* popup = ShowInfo("Granary", "Stores **food** for ##winter##.");
    auto* group = popup->GetComponent<engine::CanvasGroup>();
    // Still hidden, as no frame has run since it was opened.
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    Frame();
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_EQ(popup->_titleText->GetText(), "Granary");
    EXPECT_EQ(popup->MainText()->GetText(), "Stores <b>food</b> for <i>winter</i>.");
    // Added text goes in as it stands: its asterisks stay, unlike those of the first text.
    popup->AddText(" **as is**");
    EXPECT_EQ(popup->MainText()->GetText(), "Stores <b>food</b> for <i>winter</i>. **as is**");
    EXPECT_GT(popup->_content->Size().y, popup->additionallyHeight) << "sized to its text";
}

TEST_F(InfoPopupTest, ATapOnTheBackgroundClosesItAndATapOnItsPanelDoesNot) {
    // A handle, because the popup is destroyed during the test and a plain pointer could not be
    // asked whether it still lives.
    engine::Handle<InfoPopup> popup(ShowInfo("Title", "A text"));
    Frame();
    // The panel is two levels above the title's own object.
    Tap(*popup->_titleText->GetGameObject().Parent()->Parent());  // the panel
    Frame();
    ASSERT_TRUE(popup.IsAlive());
    events.Process();
    events.Tap({20, 20});  // a corner of the dimmed background
    loop.RunFrame();
    Frame();
    EXPECT_FALSE(popup.IsAlive());
    // Counted over the whole test: opening, the tap on the panel and the closing tap make one
    // sound together.
    EXPECT_EQ(sound.plays, 1);
}

/*
 * Checks that the label and image views write to their target only when the value they are given
 * changes. Most checks follow one pattern: set a value, overwrite the target by hand, set the same
 * value again and see whether the overwrite survived. Forcing a text makes the next ordinary value
 * count as new. The last test also drives IconFromResource through the icon and resource tables,
 * which needs a frame to pass before the image is read.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/widgets/IconFromResource.h"
#include "ui/widgets/Views.h"
#include "tests/ui/widgets/WidgetFixture.h"

namespace {

class Views : public ui_widgets_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        AddText("New_loc", "New");
        AddText("Claim_title_loc", "Claim");
        AddText("coins_loc", "{0} coins");
        label = &Node("label").AddComponent<engine::Text>();
    }
    // Something no view would write, to see whether a call wrote at all.
    void Scribble() { label->SetText("scribbled"); }

    engine::Text* label = nullptr;
};

TEST_F(Views, NumberViewsWriteTheFormattedNumberOnlyWhenItChanges) {
    struct Case {
        float value;
        const char* shown;
    };
    // Each case gets a new view, so no value remembered from the case before can suppress the
    // write.
    for (const Case& c : {Case{1234, "1.234K"}, Case{999, "999"}, Case{1.5e6f, "1.5M"}, Case{2.5e9f, "2.5MM"}}) {
        NumberView view(label);
        view.setValue(c.value);
        EXPECT_EQ(label->GetText(), c.shown) << c.value;
    }

    NumberView view(label);
    view.setValue(1234);
    Scribble();
    view.setValue(1234);
    EXPECT_EQ(label->GetText(), "scribbled");
    // A forced text also drops the remembered number: the same 1234 that was skipped above is
    // written again afterwards.
    view.forceSetValue("--");
    EXPECT_EQ(label->GetText(), "--");
    view.setValue(1234);
    EXPECT_EQ(label->GetText(), "1.234K");

    SimpleFormattedNumberView percent(label, "+", "%");
    percent.setValue(12.5f);
    EXPECT_EQ(label->GetText(), "+12.5%");
    // At most three decimals are shown, so 1/3 becomes 0.333 between the prefix and the suffix.
    percent.setValue(1.0f / 3);
    EXPECT_EQ(label->GetText(), "+0.333%");
    Scribble();
    percent.setValue(1.0f / 3);
    EXPECT_EQ(label->GetText(), "scribbled");
}

TEST_F(Views, TextViewsLocalizeAndSkipTheSameId) {
    TextView text(label);
    text.setValue("New_loc");
    EXPECT_EQ(label->GetText(), "New");
    Scribble();
    text.setValue("New_loc");
    EXPECT_EQ(label->GetText(), "scribbled");
    text.forceSetValue("plain");
    EXPECT_EQ(label->GetText(), "plain");
    text.setValue("New_loc");
    EXPECT_EQ(label->GetText(), "New");

    FormattedNumberView coins(label);
    // Id and number together decide whether to write: the same pair is skipped, while 5 to 6 under
    // the same id is written.
    coins.setValue("coins_loc", 5);
    EXPECT_EQ(label->GetText(), "5 coins");
    Scribble();
    coins.setValue("coins_loc", 5);
    EXPECT_EQ(label->GetText(), "scribbled");
    coins.setValue("coins_loc", 6);  // the value alone changed
    EXPECT_EQ(label->GetText(), "6 coins");
}

// There is no label left to inspect, so the test passes if both calls simply return.
TEST_F(Views, AViewOfADestroyedLabelWritesNothing) {
    NumberView view(label);
    engine::DestroyImmediate(&label->GetGameObject());
    view.setValue(3);
    view.forceSetValue("x");
}

TEST_F(Views, ImageViewsAskTheIconTableOncePerId) {
    WritePicture("Icons/stone_age");
    WritePicture("Icons/wood");
    LoadIconRows({{"stone_age_ico_icon", "Icons/stone_age"}, {"wood_ico", "Icons/wood"}});
    auto& image = Node("age").AddComponent<engine::Image>();
    // The suffix is added to the id before the lookup: "stone_age_ico" finds the row
    // "stone_age_ico_icon", whose picture gives the sprite its name "stone_age".
    ImageView age(&image, "", "_icon");
    age.setValue("stone_age_ico");
    ASSERT_TRUE(image.GetSprite());
    EXPECT_EQ(image.GetSprite()->Name, "stone_age");

    // Clearing the sprite by hand makes a second write visible, as Scribble does for labels.
    image.SetSprite(nullptr);
    age.setValue("stone_age_ico");
    EXPECT_FALSE(image.GetSprite());  // not written again
    age.setValue("iron_age_ico");     // written, also with no sprite to give
    EXPECT_FALSE(image.GetSprite());

    // The resource icon fills its own image once, from the resource's icon id.
    auto row = std::make_shared<Resource>();
    row->Id = "wood";
    row->IconId = "wood_ico";
    ResourcesKeeper::Instance().Add(row);
    auto& known = Node("wood");
    auto& woodImage = known.AddComponent<engine::Image>();
    known.AddComponent<IconFromResource>().ResourceId = "wood";
    auto& unknown = Node("nothing");
    auto& untouched = unknown.AddComponent<engine::Image>();
    // A marker sprite shows that an unknown resource leaves the image alone instead of clearing
    // it.
    auto keep = std::make_shared<engine::Sprite>();
    untouched.SetSprite(keep);
    unknown.AddComponent<IconFromResource>().ResourceId = "nothing";
    // ResourceId is set after AddComponent, so the icon can only be filled once a frame runs.
    Frames(1);
    ASSERT_TRUE(woodImage.GetSprite());
    EXPECT_EQ(woodImage.GetSprite()->Name, "wood");
    EXPECT_EQ(untouched.GetSprite(), keep);
}

}  // namespace

/*
 * Each view remembers the last value it was given and returns early when the same one comes again.
 * The memory starts empty, so even a first zero or empty id goes through.
 */
#include "ui/topbar/BarViews.h"

#include "framework/localization/LocalizationKeeper.h"
#include "ui/root/IconSprites.h"

void BarTextView::Set(const std::string& locId) {
    if (shown == locId) return;
    shown = locId;
    if (engine::Text* text = label.Get()) text->SetText(LocalizationKeeper::Instance().Localize(locId));
}

void BarNumberView::Set(float value) {
    if (shown == value) return;
    shown = value;
    if (engine::Text* text = label.Get()) text->SetText(LocalizationKeeper::Instance().LocalizeNumber(value));
}

void BarImageView::Set(const std::string& iconId) {
    if (shown == iconId) return;
    shown = iconId;
    engine::Image* target = image.Get();
    if (!target) return;
    // The age sheet names its icons with the postfix; the plain icon stands in until then.
    auto sprite = IconSprite(prefix + iconId + postfix);
    // With postfix "_icon", the id "stone" tries "stone_icon", then "stone". If neither loads, the
    // old picture stays.
    if (!sprite) sprite = IconSprite(iconId);
    if (sprite) target->SetSprite(sprite);
}

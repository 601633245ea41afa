/*
 * Shows the player's statistics under the title of the current age. Start creates one
 * StatisticPanelLabel for each name and a table of getters, and every OnEnable fills the values
 * again, so reopening the popup brings them up to date. The English names are the keys that tie
 * the row list, the text ids and the getters together. The values come from the inventory, the
 * bought buildings and an injected profile that may be absent. The okay button hands over to the
 * QuestsWindow above the popup, and the share button captures the screen once the frame is
 * finished.
 */
#include "screens/statistics/StatisticsPopup.h"

#include "economy/ages/Age.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TexturePixels.h"
#include "engine/text/NumberFormatter.h"
#include "engine/ui/Sprite.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "persistence/profile/GameDataCollectionService.h"
#include "screens/quests/QuestsWindow.h"
#include "ui/root/IUiSound.h"
#include "framework/localization/LocalizedText.h"

namespace {

// An empty list gives null, which makes both injected dependencies optional; their users check for
// it.
template <typename T>
T* FirstOf(const std::vector<T*>& all) {
    return all.empty() ? nullptr : all.front();
}

std::string FloatText(float value) { return engine::text::ToString(value); }
float CountOf(const char* id) { return InventoryBridge::Instance().GetCountOf(id); }

}  // namespace

// The background is looked up on the label's own object, so it is not among the described fields.
// A SetupLabel call before this has run sets the texts but no colour.
void StatisticPanelLabel::Awake() { backImage = GetGameObject().GetComponent<engine::Image>(); }

void StatisticPanelLabel::SetupLabel(const std::string& nameText, const std::string& valueText, bool lightColorBack) {
    light = lightColorBack;
    if (engine::Text* label = nameLabel.Get()) label->SetText(nameText);
    if (engine::Text* label = valueLabel.Get()) label->SetText(valueText);
    if (engine::Image* back = backImage.Get()) back->SetColor(lightColorBack ? lightColor : darkColor);
}

void StatisticPanelLabel::Describe(engine::reflect::TypeBuilder<StatisticPanelLabel>& type) {
    type.Field("nameLabel", &StatisticPanelLabel::nameLabel)
        .Field("valueLabel", &StatisticPanelLabel::valueLabel)
        .Field("lightColor", &StatisticPanelLabel::lightColor)
        .Field("darkColor", &StatisticPanelLabel::darkColor);
}

REGISTER_TEMPLATE_COMPONENT(StatisticPanelLabel);

// The order here is the order of the rows on screen. The strings serve as keys, while the player
// sees the texts from statGetKeys; a renamed entry has to change there and in CreateStats as well.
const std::vector<std::string>& StatisticsPopup::staticsNames() {
    static const std::vector<std::string> names = {"Resets",          "Battles Won",       "Total Buildings",
                                                   "Total Knowledge", "Highest library",   "Total Territory",
                                                   "Technology level"};
    return names;
}

// Needs an entry for every name in staticsNames, because FillStats reads it with at(), which
// throws on a missing key.
const std::map<std::string, std::string>& StatisticsPopup::statGetKeys() {
    static const std::map<std::string, std::string> keys = {
        {"Resets", "Resets_loc"},
        {"Battles Won", "BattlesWon_loc"},
        {"Total Buildings", "TotalBuildings_loc"},
        {"Total Knowledge", "TotalKnowledge_loc"},
        {"Highest library", "HighestLibrary_loc"},
        {"Total Territory", "TotalTerritory_loc"},
        {"Technology level", "TechnologyLevel_loc"}};
    return keys;
}

void StatisticsPopup::Construct(std::vector<IStatisticsProfile*> profiles, std::vector<IUiSound*> sounds) {
    profile = FirstOf(profiles);
    sound = FirstOf(sounds);
}

void StatisticsPopup::Awake() {
    if (engine::Button* button = _okayButton.Get())
        button->OnClick.AddListener([this] {
            // The parent window is looked up at the click, so it need not exist when the popup
            // wakes. Outside a QuestsWindow the button does nothing.
            if (auto* home = GetGameObject().GetComponentInParent<QuestsWindow>(true)) home->OnStatsOkayButtonClicked();
        });
    if (engine::Button* button = _shareButton.Get()) button->OnClick.AddListener([this] { ShareButtonClicked(); });
}

// Until Start has made the rows, FillStats has nothing to go through here. On later openings this
// call is what refreshes the numbers.
void StatisticsPopup::OnEnable() {
    LocalizeButtons();
    FillStats();
}

void StatisticsPopup::Start() {
    CreateStats();
    FillStats();
}

void StatisticsPopup::LocalizeButtons() {
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    LocalizedText::SetId(okayButton.Get(), "OkayLarge_loc");
    LocalizedText::SetId(shareButton.Get(), "share_loc");
    // With no current age the title image keeps its sprite and the label gets an empty text id.
    const auto& age = Age::Instance().CurrentAge();
    if (engine::Image* image = ageNameImage.Get(); image && age)
        image->SetSprite(engine::Resources::Load<engine::Sprite>(std::string(ageTitlePath) + age->Id));
    LocalizedText::SetId(ageNameLabel.Get(), age ? age->NameLocId : std::string());
}

void StatisticsPopup::CreateStats() {
    // Makes the rows only once; a second pass would append another set under the same parent. If
    // no row could be made the list stays empty, so a later call tries again.
    if (!statTypesAndObjects.empty()) return;
    for (const std::string& name : staticsNames())
        if (StatisticPanelLabel* row = CreateStatsData()) statTypesAndObjects.emplace_back(name, row);
    // The getters capture this and live in a member of the popup. Each one is run at every fill,
    // so no value is cached.
    statGetValues = {{"Resets", [this] { return GetResetsValue(); }},
                     {"Battles Won", [this] { return GetBattleWon(); }},
                     {"Total Buildings", [this] { return GetTotalBuildings(); }},
                     {"Total Knowledge", [this] { return GetTotalKnowledge(); }},
                     {"Highest library", [this] { return GetHighestLibrary(); }},
                     {"Total Territory", [this] { return GetTotalTerritory(); }},
                     {"Technology level", [this] { return TechnologyLevel(); }}};
}

// Returns null when the template or the parent is missing or the copy has no label component, and
// CreateStats then leaves that statistic out.
StatisticPanelLabel* StatisticsPopup::CreateStatsData() {
    engine::RectTransform* parent = scrollParent.Get();
    if (!panelLabel || !parent) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*panelLabel, &parent->GetGameObject());
    if (!copy) return nullptr;
    // Sets the row's own scale to 1, so its size follows from the parent alone.
    if (auto* rect = engine::RectTransform::Of(*copy)) rect->SetLocalScale({1, 1, 1});
    return copy->GetComponent<StatisticPanelLabel>();
}

void StatisticsPopup::FillStats() {
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    bool light = true;
    for (auto& [name, handle] : statTypesAndObjects) {
        StatisticPanelLabel* row = handle.Get();
        // Skipped before the shade is flipped, so a missing row does not break the stripes: with
        // the second of three rows gone, the first is light and the third dark.
        if (!row) continue;
        // A name without a getter still gets its row, with a blank value.
        const auto value = statGetValues.find(name);
        row->SetupLabel(texts.Localize(statGetKeys().at(name)), value == statGetValues.end() ? "" : value->second(),
                        light);
        LocalizedText::SetId(row->nameLabel.Get(), statGetKeys().at(name));
        light = !light;
    }
}

void StatisticsPopup::ShareButtonClicked() {
    engine::Debug::Log("ShareButtonClicked ShareButtonClicked");
    if (sound) sound->PlayDefaultSound();
    // A coroutine, because the capture has to wait for the end of the frame and the click handler
    // cannot.
    StartCoroutine(CaptureAtEndOfFrame());
}

// What sharing does with the picture is not settled; the screen is only read.
engine::Routine StatisticsPopup::CaptureAtEndOfFrame() {
    // Before this point the frame may be only partly drawn. The picture then replaces the one from
    // an earlier share.
    co_await engine::EndOfFrame{};
    sharedShot = engine::ScreenCapture::Capture();
}

// Like several getters below, it reads an inventory count, so the popup keeps no tally of its own.
std::string StatisticsPopup::GetResetsValue() const { return FloatText(CountOf("!restart")); }
std::string StatisticsPopup::GetBattleWon() const { return FloatText(CountOf("expansion")); }

std::string StatisticsPopup::GetTotalBuildings() const {
    // Adds up the counts of all building ids: 3 of one and 4 of another give 7. The wide type
    // leaves room for a sum larger than an int.
    long long total = 0;
    for (const auto& [id, count] : GameDataCollectionService().GetBoughtBuildings()) total += count;
    return std::to_string(total);
}

std::string StatisticsPopup::GetTotalKnowledge() const {
    // Without a profile the row shows zero, as TechnologyLevel does.
    return FloatText(profile ? profile->TotalKnowledgeSpent() : 0.0f);
}

std::string StatisticsPopup::GetHighestLibrary() const { return FloatText(CountOf("!library")); }
std::string StatisticsPopup::GetTotalTerritory() const { return FloatText(CountOf("territory")); }

std::string StatisticsPopup::TechnologyLevel() const {
    return std::to_string(profile ? profile->NumberOfTechnologiesPurchased() : 0);
}

// In display order; rows whose object is gone are left out, so the result can be shorter than
// staticsNames.
std::vector<StatisticPanelLabel*> StatisticsPopup::Rows() const {
    std::vector<StatisticPanelLabel*> rows;
    for (const auto& [name, handle] : statTypesAndObjects)
        if (StatisticPanelLabel* row = handle.Get()) rows.push_back(row);
    return rows;
}

void StatisticsPopup::Describe(engine::reflect::TypeBuilder<StatisticsPopup>& type) {
    // okayButton and shareButton receive the localized texts, while _okayButton and _shareButton
    // are the fields that take the clicks.
    type.Field("okayButton", &StatisticsPopup::okayButton)
        .Field("shareButton", &StatisticsPopup::shareButton)
        .Field("ageNameImage", &StatisticsPopup::ageNameImage)
        .Field("ageNameLabel", &StatisticsPopup::ageNameLabel)
        .Field("panelLabel", &StatisticsPopup::panelLabel)
        .Field("scrollParent", &StatisticsPopup::scrollParent)
        .Field("_okayButton", &StatisticsPopup::_okayButton)
        .Field("_shareButton", &StatisticsPopup::_shareButton);
}

REGISTER_TEMPLATE_COMPONENT(StatisticsPopup);

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/assets/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class IUiSound;
namespace engine {
struct TexturePixels;
}

// The two profile figures the statistics show.
class IStatisticsProfile {
public:
    virtual ~IStatisticsProfile() = default;
    virtual float TotalKnowledgeSpent() const = 0;
    virtual int32_t NumberOfTechnologiesPurchased() const = 0;
};

// One statistic: its name and value on a light or dark stripe.
class StatisticPanelLabel : public engine::Component {
public:
    engine::Handle<engine::Text> nameLabel;
    engine::Handle<engine::Text> valueLabel;
    engine::Color lightColor{0.96f, 0.91f, 0.81f, 1};
    engine::Color darkColor{0.89f, 0.82f, 0.69f, 1};

    void SetupLabel(const std::string& nameText, const std::string& valueText, bool lightColorBack);
    bool IsLight() const { return light; }

    static void Describe(engine::reflect::TypeBuilder<StatisticPanelLabel>& type);

protected:
    void Awake() override;

private:
    engine::Handle<engine::Image> backImage;
    bool light = false;
};

// The home window's statistics view: seven figures of the kingdom under the
// current age's title, read each time the view opens.
class StatisticsPopup : public engine::Component {
public:
    static constexpr const char* ageTitlePath = "Icons/Ages/Age Titles/";

    engine::Handle<engine::Text> okayButton;
    engine::Handle<engine::Text> shareButton;
    engine::Handle<engine::Image> ageNameImage;
    // The age's name under its title; the title pictures carry no text, so
    // the name follows the language.
    engine::Handle<engine::Text> ageNameLabel;
    // The row template.
    std::shared_ptr<engine::Template> panelLabel;
    engine::Handle<engine::RectTransform> scrollParent;
    engine::Handle<engine::Button> _okayButton;
    engine::Handle<engine::Button> _shareButton;

    void Construct(std::vector<IStatisticsProfile*> profiles, std::vector<IUiSound*> sounds);

    void LocalizeButtons();
    void CreateStats();
    StatisticPanelLabel* CreateStatsData();
    void FillStats();
    void ShareButtonClicked();

    std::string GetResetsValue() const;
    std::string GetBattleWon() const;
    std::string GetTotalBuildings() const;
    std::string GetTotalKnowledge() const;
    std::string GetHighestLibrary() const;
    std::string GetTotalTerritory() const;
    std::string TechnologyLevel() const;

    // The rows, in display order.
    std::vector<StatisticPanelLabel*> Rows() const;
    static const std::vector<std::string>& staticsNames();
    static const std::map<std::string, std::string>& statGetKeys();
    // The last shared screen.
    const std::shared_ptr<engine::TexturePixels>& SharedShot() const { return sharedShot; }

    static void Describe(engine::reflect::TypeBuilder<StatisticsPopup>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    engine::Routine CaptureAtEndOfFrame();

    std::vector<std::pair<std::string, engine::Handle<StatisticPanelLabel>>> statTypesAndObjects;
    std::map<std::string, std::function<std::string()>> statGetValues;
    IStatisticsProfile* profile = nullptr;
    IUiSound* sound = nullptr;
    std::shared_ptr<engine::TexturePixels> sharedShot;
};

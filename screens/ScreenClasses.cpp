/*
 * Refers to the Describe function of each listed screen class, so that the object files defining
 * them are linked in together with whatever they register at start-up. Nothing is described or
 * created here: the tuples hold function addresses and no Describe is called. The function has no
 * other effect, takes no input and leaves nothing for its caller to use. The split into tuples is
 * for readers only, since the linker treats a reference the same way in whichever tuple it stands.
 */
#include "screens/ScreenClasses.h"

#include <tuple>

#include "screens/ages/AgePanels.h"
#include "screens/buildings/BuildingSetter.h"
#include "screens/buildings/BuildingsWindow.h"
#include "screens/chests/ChestScreens.h"
#include "screens/crafting/CraftingWindow.h"
#include "screens/facilities/FacilitiesWindow.h"
#include "screens/heirlooms/HeirloomScreens.h"
#include "screens/jobs/JobsWindow.h"
#include "screens/legacy/LegacyWindow.h"
#include "screens/market/MarketMerchantDealManager.h"
#include "screens/market/MarketWindow.h"
#include "screens/military/BattlePresentation.h"
#include "screens/military/ExpeditionHintPanelController.h"
#include "screens/military/MilitaryWindow.h"
#include "screens/panel/HintPanelController.h"
#include "screens/resources/ResourceCells.h"
#include "screens/resources/ResourcesPanel.h"
#include "screens/boosts/ProductionBoostSetter.h"
#include "screens/panel/HintPanelWindow.h"
#include "screens/progress/ProgressPopups.h"
#include "screens/quests/QuestButton.h"
#include "screens/quests/QuestPresenter.h"
#include "screens/statistics/StatisticsPopup.h"
#include "screens/technologies/NewTechPopup.h"
#include "screens/technologies/TechnologiesWindow.h"
#include "screens/transportation/TradePopup.h"
#include "screens/transportation/TransportationWindow.h"

// This function must itself be referenced from code that is linked for certain; otherwise its own
// object file can be left out of a static library link, and the references below go with it. A
// screen class in a new source file that is reached only through templates needs an entry here.
void KeepScreenClassesLinked() {
    // A tuple is used because each Describe takes a TypeBuilder of its own class, so the pointers
    // have different types and could not share an array. The attribute silences the warning about
    // a variable that is never read.
    [[maybe_unused]] static const auto classes =
        std::make_tuple(&HintPanelController::Describe, &ProductionAndConsumptionItem::Describe,
                        &HintPanelWindow::Describe, &BuildingsWindow::Describe, &BuildingSetter::Describe,
                        &BuildingsListCreator::Describe, &JobsWindow::Describe, &JobsHintController::Describe,
                        &ItemCountShower::Describe, &FacilitiesWindow::Describe, &FacilitiesListCreator::Describe,
                        &PlayerProgressPopup::Describe, &MergeProgressPopup::Describe,
                        &ProgressUploadPopup::Describe, &ProgressDownloadPopup::Describe,
                        &ServerConnectResultPopup::Describe, &OfflineStatePopup::Describe);
    // Being static, each tuple is set up at most once; calling the function again changes nothing.
    [[maybe_unused]] static const auto technologies =
        std::make_tuple(&TechnologiesWindow::Describe, &TechnologiesWindowTab::Describe,
                        &TechQueryPairListCreator::Describe, &TechTreeQueryPairListCreator::Describe,
                        &LearnedTechListCreator::Describe, &TechSetter::Describe, &TechTreeSetter::Describe,
                        &Tech::Describe, &TreeTechHintPanelController::Describe, &NewTechPopup::Describe,
                        &NewTechUnlockedLabel::Describe, &NewTechBonusLabel::Describe);
    // Describe has to be public in each class named here, because this is a free function with no
    // special access.
    [[maybe_unused]] static const auto military = std::make_tuple(
        &MilitaryWindow::Describe, &MilitaryPairListCreator::Describe, &MilitaryHintController::Describe,
        &MilitaryModificationEffectSetter::Describe, &MilitaryCheckNotificationRule::Describe,
        &ExpeditionHintPanelController::Describe, &BattleInfoPopup::Describe, &ReclaimTroopsPopup::Describe,
        &FoundResourceLabel::Describe);
    // Describe must not be overloaded in a listed class: make_tuple could not tell which address
    // is meant, and the line would not compile.
    [[maybe_unused]] static const auto resources =
        std::make_tuple(&RawResourcesListCreator::Describe, &CraftedResourcesListCreator::Describe,
                        &RawResourceSetter::Describe, &CraftedResourceSetter::Describe,
                        &ResourcesPanelBehaviour::Describe, &CraftedChildCounter::Describe,
                        &ResourcesListScroller::Describe, &RawResourcesView::Describe, &ProductionBoostSetter::Describe);
    [[maybe_unused]] static const auto legacy = std::make_tuple(
        &LegacyWindow::Describe, &LegacyListCreator::Describe, &LegacyModificationBuyRuleSetter::Describe);
    [[maybe_unused]] static const auto market =
        std::make_tuple(&MarketWindow::Describe, &MarketBuyListGenerator::Describe, &MarketCellByCoinSetter::Describe,
                        &MarketCellByDiamondSetter::Describe, &MarketMerchantDealManager::Describe);
    // One entry already pulls in the whole object file that defines it, so further classes from
    // the same source file add no new link dependency. Listing them still keeps the reference in
    // place if a class later moves to a file of its own.
    [[maybe_unused]] static const auto transportation = std::make_tuple(
        &TransportationWindow::Describe, &TransportationNewEffects::Describe, &ShipsHintPanel::Describe,
        &TransportHintController::Describe, &TrainsHintPanel::Describe, &ShipPairListCreator::Describe,
        &ResourceToTrade::Describe, &TradePopup::Describe, &ResourceToGetPopup::Describe, &TrainContent::Describe,
        &TrainSetter::Describe, &TrainAnimation::Describe);
    [[maybe_unused]] static const auto statistics =
        std::make_tuple(&StatisticsPopup::Describe, &StatisticPanelLabel::Describe);
    [[maybe_unused]] static const auto heirloomsAndChests =
        std::make_tuple(&HeirloomWindow::Describe, &HeirloomRewardPopup::Describe, &RewardPopup::Describe,
                        &ChestPresenter::Describe);
    // AgeAdvancementSmallPopup declares its own Describe although it derives from
    // AgeAdvancementPopup. Had it only inherited one, its entry would name the base class's
    // function and keep nothing of its own.
    [[maybe_unused]] static const auto ages = std::make_tuple(
        &ChangeAgePanel::Describe, &ChangeAgeAfterPrestigePanel::Describe, &ChangeAgeAnimation::Describe,
        &AgeAdvancementPopup::Describe, &AgeAdvancementSmallPopup::Describe, &AgePopup::Describe);
    [[maybe_unused]] static const auto crafting =
        std::make_tuple(&CraftingWindow::Describe, &CraftQueryPairListCreator::Describe,
                        &CraftingEffectSetter::Describe, &CraftingHintController::Describe);
    // Removing or renaming a listed class breaks the build here, so this list has to change along
    // with the screen classes.
    [[maybe_unused]] static const auto quests = std::make_tuple(&QuestButton::Describe, &QuestPresenter::Describe, &QuestIconImage::Describe);
}

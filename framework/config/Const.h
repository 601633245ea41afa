/*
 * Gathers fixed numbers and names of the game in one class that is used without an instance. Plain
 * values are compile-time constants; the two limits that need a std::string or a Currency object
 * are functions returning a reference to one shared object.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Utils {
// References are all this header needs, so Currency stays incomplete here and its own header is
// not pulled in.
class Currency;
}

namespace Bootstrap {

class Const {
public:
    // scenes
    static constexpr std::string_view PreloaderScene = "Preloader";
    static constexpr std::string_view MenuScene = "Menu";
    static constexpr std::string_view GameScene = "Game";

    // time and numbers
    static constexpr int64_t SecondsInDay = 86400;
    // A 32-bit product with this overflows from 596524 hours on, whereas SecondsInDay is 64-bit
    // and widens the product.
    static constexpr int32_t SecondsInHour = 3600;
    static constexpr uint32_t CurrencyMultiplier = 1000;
    // Matches CurrencyMultiplier: 1000 is ten to the power 3, so the two change together.
    static constexpr int32_t StepDigits = 3;
    // The clock's second.
    static constexpr double DefaultPassedTime = 1.0;
    static constexpr int32_t DefaultLevelStep = 1;
    static constexpr int32_t DefaultLevel = 0;
    static constexpr int32_t DefaultDay = 1;
    static constexpr double MinBonusValue = 0.0;
    static constexpr double DefaultBonusValue = 1.0;
    static constexpr double DefaultPercents = 100.0;
    static constexpr double MinTime = 0.0;
    static constexpr int32_t MinExperience = 0;
    static constexpr double DefaultGameOfferEndTime = 0.0;
    static constexpr int32_t InvalidPushNotificationDelay = -1;
    static constexpr int32_t BASE_NUMBER_FOR_EXPONENT = 10;
    static constexpr float TopLayoutPosition = 1.0f;
    static constexpr float BottomLayoutPosition = 0.0f;

    // texts
    // Ten to the power 372, written out.
    static const std::string& MAX_CURRENCY_VALUE();
    static constexpr std::string_view INFINITY_STRING = "Infinity";
    static constexpr std::string_view PLUS_STRING = "+";
    static constexpr char PLUS_CHAR = '+';
    static const Utils::Currency& MAX_BIGINTEGER_INT();

    // profile versions
    static constexpr int32_t DEFAULT_PLAYER_DATA_VERSION = -2;
    // Differs from the default version above, and both lie below zero, apart from versions counted
    // up from zero.
    static constexpr int32_t PLAYER_DATA_VERSION_FOR_REPLACE = -1;

    // environments
    static constexpr std::string_view PROD_ENV = "PROD";
    static constexpr std::string_view DEV_ENV = "DEV";
    static constexpr std::string_view TEST_ENV = "TEST";

    // A desktop build has no ads SDK; empty means none.
    static constexpr std::string_view AdsIdForNotSupportedPlatforms = "";

    class TutorialStep {
    public:
        // The size is spelled out, so a new name needs a larger count; a count too large leaves
        // empty names at the end. Names with {0} are patterns: filled with 10, the tap one reads
        // ScreenTap10Times.
        static constexpr std::array<std::string_view, 24> All = {
            "TextSkipped",        "VideoSkipped",         "TapAnywhere",
            "Screen{0}Selected",  "PurchaseButtonPressed", "InstrumentPurchased",
            "StudioPurchased",    "BuildingPurchased",    "LootboxPurchased",
            "LootboxOpened",      "Window{0}Opened",      "Window{0}Hid",
            "{0}RewardCollected", "ManagerUpgraded",      "MassUpgradeButtonPressed",
            "InstrumentUpgraded", "StudioSwitched",       "ConcertEnded",
            "ScreenTap{0}Times",  "SongCreated",          "StartNewLabelButtonPressed",
            "PrestigeResetApplied", "WheelOfFortuneSpinningStarted", "WheelOfFortuneBonusAdded"};
    };
};

}  // namespace Bootstrap

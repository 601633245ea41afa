// The game's bound services reach the scene's own audio source and purchaser,
// also while nothing has asked their singletons for them yet.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/CombatServices.h"
#include "economy/legacy/ExploreNewContinent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "screens/market/MarketWindow.h"
#include "screens/panel/IHintPanelServices.h"
#include "screens/shop/ShopWindow.h"
#include "screens/transportation/TransportationWindow.h"
#include "services/iap/Purchaser.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/game/GameTestSupport.h"
#include "ui/audio/AppAudioSource.h"

namespace {

// Checks that calls on the game's bound service interfaces end at the audio source and the
// purchaser living in the scene, even when their singletons have just been reset. StartGame brings
// up the scene, Bound resolves an interface from the container, and the tests then look at the
// scene's object or at the log for the effect. Audio is forced silent before the base fixture
// starts anything, and the singletons and the audio system are reset only after its teardown.
class SceneSoundsTest : public game_test::WholeGameTest {
protected:
    SceneSoundsTest() : WholeGameTest(0.05, "device-e2e-sounds") {}
    void SetUp() override {
        engine::AudioSystem::ForceSilent(true);
        WholeGameTest::SetUp();
    }
    void TearDown() override {
        WholeGameTest::TearDown();
        AppAudioSource::ResetInstance();
        Purchaser::ResetInstance();
        engine::AudioSystem::ResetForTests();
        engine::AudioSystem::ForceSilent(false);
    }
    template <typename T>
    T& Bound() {
        return bootstrap->Container()->Resolve<T>();
    }
    // Gives the state as text, so that a failed comparison shows what was heard instead. An empty
    // handle counts as silent.
    static std::string Playing(const engine::Handle<engine::AudioSource>& source) {
        if (!source || !source->IsPlaying()) return "silent";
        return source->Clip() ? source->Clip()->Name() : "no clip";
    }

    LogCapture log;
};

TEST_F(SceneSoundsTest, EveryBoundSoundPlaysOnTheScenesAudioSource) {
    ASSERT_NE(StartGame(), nullptr);
    AppAudioSource* audio = engine::FindObjectOfType<AppAudioSource>();
    ASSERT_NE(audio, nullptr);
    Seconds(0.5);  // started: the clips are loaded

    struct Case {
        const char* what;
        std::function<void()> play;
        // A pointer to member: each row names the source that should sound, and the loop applies
        // it to the scene's own object.
        engine::Handle<engine::AudioSource> AppAudioSource::*source;
        const char* clip;
    };
    // The services are resolved inside the lambdas, so each lookup happens when its row is played,
    // after the singleton has been reset.
    const Case cases[] = {
        {"shop click", [&] { Bound<IShopServices>().PlayClickSound(); }, &AppAudioSource::soundSource,
         "ButtonPress_Default"},
        {"shop boost", [&] { Bound<IShopServices>().PlayBoostSound(); }, &AppAudioSource::shopAudioSource,
         "ButtonPress_Boost"},
        {"battle horn", [&] { Bound<IBattleSounds>().PlayBattleHorn(); }, &AppAudioSource::battleHornSource,
         "Battle_Horn"},
        {"battle music", [&] { Bound<IBattleSounds>().PlayBattleMusic(); }, &AppAudioSource::battleSource,
         "BattleTheme"},
        {"battle won", [&] { Bound<IBattleSounds>().PlayBattleWin(); }, &AppAudioSource::soundSource, "Battle_Win"},
        {"market coins", [&] { Bound<IMarketServices>().PlayCoinsSound(); }, &AppAudioSource::soundSource,
         "ButtonPress_Coins"},
        {"docks click", [&] { Bound<ITransportServices>().PlayClickSound(); }, &AppAudioSource::soundSource,
         "ButtonPress_Default"},
        {"legacy reset", [&] { Bound<ILegacySession>().PlayPrestigeSound(); }, &AppAudioSource::legacyAudioSource,
         "ButtonPress_Prestige"},
        {"panel purchase", [&] { Bound<IHintPanelServices>().PlayPurchaseSound("Building"); },
         &AppAudioSource::soundSource, "ButtonPress_Build"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // As at start-up: the scene made the source, nobody has asked the singleton for it.
        AppAudioSource::ResetInstance();
        // Several rows share soundSource. Without the stop, a service that plays nothing would
        // show the previous row's clip instead of silent.
        if (engine::AudioSource* source = (audio->*c.source).Get()) source->Stop();
        c.play();
        EXPECT_EQ(Playing(audio->*c.source), c.clip);
    }
}

TEST_F(SceneSoundsTest, TheShopsStorePurchaseReachesTheScenesPurchaser) {
    ASSERT_NE(StartGame(), nullptr);
    ASSERT_NE(engine::FindObjectOfType<Purchaser>(), nullptr);
    // Forgets the cached instance, so the shop's call has to find its way to the scene's purchaser
    // by itself.
    Purchaser::ResetInstance();
    Bound<IShopServices>().BuyFromStore("pack_diamonds_small");
    bool reached = false;
    // rfind with position 0 tests for a line's beginning, and either of the two is enough. No
    // frames run after the call, so the line must be written before BuyFromStore returns.
    for (const auto& [level, line] : log.Lines())
        if (line.rfind("[Purchase] BuyProductID", 0) == 0 || line.rfind("[Purchase] Purchasing product", 0) == 0)
            reached = true;
    EXPECT_TRUE(reached) << "the purchase never reached the purchaser";
}

}  // namespace

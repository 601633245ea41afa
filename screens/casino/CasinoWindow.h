#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/di/SignalBus.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "economy/casino/BetGameManager.h"
#include "economy/casino/TileGameManager.h"
#include "ui/animations/UiAnimations.h"
#include "ui/lists/UIQueryPairListCreator.h"
#include "ui/root/IUiSound.h"
#include "ui/widgets/BaseNewIcon.h"
#include "ui/windows/ModificationWindowBehaviour.h"

class ICasinoReports;
namespace Data {
class PlayerData;
}

// A casino game's tab, closed by its background or the back key.
class IOnCloseClick {
public:
    virtual ~IOnCloseClick() = default;
    virtual void OnCloseClick() = 0;
};

// The casino: its buildings, and the coin flip and the card game in tabs of their own.
class CasinoWindow : public ModificationWindowBehaviour {
public:
    static constexpr const char* ClassName = "CasinoWindow";

    engine::Handle<engine::RectTransform> MainTab;
    engine::Handle<engine::RectTransform> BetGameTab;
    engine::Handle<engine::RectTransform> TilesGameTab;
    engine::Handle<NewIconWithParticles> tileGameEffect;
    engine::Handle<NewIconWithParticles> flipGameEffect;
    engine::Handle<engine::Button> betGameButton;
    engine::Handle<engine::Button> tilesGameButton;

    void Construct(engine::di::SignalBus& signalBus, std::vector<IUiSound*> sounds);
    std::string GetTextId() const override { return "casino_info"; }
    void OpenMainScreen();
    void OpenBetGame();
    void OpenTilesGame();
    void PlayClickSound();
    // A game's tab marked as a popup, so the back key closes the game, not the window.
    static void MarkGameOpen(bool open);

    static void Describe(engine::reflect::TypeBuilder<CasinoWindow>& type);

protected:
    void Awake() override;
    void Start() override { OpenMainScreen(); }

private:
    void ShowOnly(engine::Handle<engine::RectTransform>& tab);
    void OpenGame(engine::Handle<engine::RectTransform>& tab, engine::Handle<NewIconWithParticles>& sparkles,
                  bool Data::PlayerData::*played);
    IUiSound* sound = nullptr;
};

// Switches the sparkles off for the games already played.
class CasinoGamesNewEffects : public engine::Component {
public:
    engine::Handle<NewIconWithParticles> tileGameEffect;
    engine::Handle<NewIconWithParticles> flipGameEffect;
    static void Describe(engine::reflect::TypeBuilder<CasinoGamesNewEffects>& type);

protected:
    void OnEnable() override;
};

// The card game's button shows once "Gambling" is owned.
class CasinoSelectionTab : public engine::Component {
public:
    engine::Handle<engine::GameObject> TileCardButton;
    static void Describe(engine::reflect::TypeBuilder<CasinoSelectionTab>& type);

protected:
    void OnEnable() override;
};

// A tap on a game tab's bare background closes the game; a tap on a control drawn on it does not.
class CasinoTabBackgroundCloser : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& data) override;
    static void Describe(engine::reflect::TypeBuilder<CasinoTabBackgroundCloser>& type);
};

// The casino's buildings that can be built now, by sort order.
class CasinoListCreator : public UIQueryPairListCreator {
public:
    bool NeedProcessThisObject(const Item& item) override;
    void PostprocessFoundItems(Items& items) override;
    static void Describe(engine::reflect::TypeBuilder<CasinoListCreator>& type);
};

// A game's tab over the casino: the back key, or a tap on its bare background, goes back to the casino.
class CasinoGameScreen : public engine::Component, public IOnCloseClick {
public:
    engine::Handle<CasinoWindow> _casinoWin;

    void OnCloseClick() override;

protected:
    // The game's name goes to the log when the back key leaves it.
    explicit CasinoGameScreen(const char* logName) : logName(logName) {}
    void Update() override;
    void PlayClickSound();

    IUiSound* sound = nullptr;

private:
    const char* logName;
};

// The coin flip's screen. The model settles each flip with its stake; the
// coin only shows what happened.
class BetGameScreen : public CasinoGameScreen {
public:
    BetGameScreen() : CasinoGameScreen("BetGameManager") {}
    engine::Handle<engine::Text> ScoreLabel;
    engine::Handle<engine::InputField> AmountInputField;
    engine::Handle<engine::Text> GameResultLabel;
    engine::Handle<engine::Image> ResourceIcon;
    engine::Handle<FlipAnimation> _flipAnimation;
    engine::Handle<engine::RectTransform> _coinTr;
    engine::Handle<engine::Button> LowButton;
    engine::Handle<engine::Button> HighButton;

    void Construct(std::vector<ICasinoReports*> reports, std::vector<IUiSound*> sounds);
    void BetLow();
    void BetHigh();
    // The last flip's outcome, for what the screen shows.
    const BetGameManager::Outcome& LastOutcome() const { return last; }

    static void Describe(engine::reflect::TypeBuilder<BetGameScreen>& type);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Show(const BetGameManager::Outcome& outcome);
    void ShowResult(BetGameManager::Outcome outcome);
    BetGameManager model;
    BetGameManager::Outcome last;
};

// One card of the tile game's field.
class TileGameButton : public engine::Component {
public:
    int32_t PosX = 0;
    int32_t PosY = 0;
    engine::Handle<engine::Image> openStateImage;
    engine::Handle<engine::Image> closeStateImage;
    engine::Handle<engine::Text> result;
    engine::Handle<FlipAnimation> _flipAnim;
    engine::Handle<engine::Button> button;

    bool isOpened() const;
    void SetOpenStateImage(std::shared_ptr<engine::Sprite> sprite, const std::string& text,
                           TilesCardsGame::CellType cellType, std::function<void()> onAnimDoneHandler);
    void SetCloseStateImage(std::shared_ptr<engine::Sprite> sprite);
    void SetText(TilesCardsGame::CellType cellType, const std::string& text);
    void SetColor(TilesCardsGame::CellType cellType);

    static void Describe(engine::reflect::TypeBuilder<TileGameButton>& type);

protected:
    void Start() override;
};

// The panel shown when a tile game ends.
class TileGameResultPopup : public engine::Component {
public:
    engine::Handle<engine::Text> TokensWon;
    engine::Handle<engine::Text> LocksWon;
    engine::Handle<engine::Text> PlayAgain;
    engine::Handle<engine::Text> InventoryGold;
    engine::Handle<engine::GameObject> WinPanel;
    engine::Handle<engine::GameObject> LosePanel;
    engine::Handle<engine::GameObject> GameDataPanel;
    engine::Handle<engine::GameObject> Button10X;
    engine::Handle<engine::GameObject> Button100X;

    void UpdateView(const TilesCardsGame& game);
    static void Describe(engine::reflect::TypeBuilder<TileGameResultPopup>& type);
};

// The tile game's screen: the bet buttons, the 6 x 6 cards and the results.
class TileGameScreen : public CasinoGameScreen {
public:
    TileGameScreen() : CasinoGameScreen("TileGameManager") {}
    std::shared_ptr<engine::Template> ButtonTemplate;
    engine::Handle<engine::RectTransform> ButtonsRoot;
    engine::Handle<engine::Text> StepsLeft;
    engine::Handle<engine::Text> TokensWon;
    engine::Handle<engine::Text> LocksWon;
    engine::Handle<engine::Text> BetText;
    engine::Handle<engine::GameObject> BetButtonX10;
    engine::Handle<engine::GameObject> BetButtonX100;
    engine::Handle<engine::Button> BetButton;
    engine::Handle<engine::GameObject> BetPanel;
    engine::Handle<engine::GameObject> ResultsPanel;
    engine::Handle<TileGameResultPopup> ResultPopup;
    engine::Handle<engine::Button> ResultBetButton;
    engine::Handle<engine::Button> ResultBetButtonX10;
    engine::Handle<engine::Button> ResultBetButtonX100;
    engine::Handle<engine::Text> InventoryText;
    engine::Handle<engine::Image> InventoryIcon;
    // Faces by cell type, as sprite paths; the extra-five-steps card shows the extra-steps face.
    std::vector<std::string> _cardsSpritePaths;
    std::vector<std::shared_ptr<engine::Sprite>> _cardsSprites;

    void Construct(std::vector<ICasinoReports*> reports, std::vector<IUiSound*> sounds);
    void OnBetClick(int btnID);
    void ButtonClicked(TileGameButton& button);
    void CreateField();
    void UpdateView();
    void UpdateCards();
    void SetCorrectCardSprite(TileGameButton& button, TilesCardsGame::CellType cellType, float reward,
                              std::function<void()> callback);
    std::shared_ptr<engine::Sprite> GetCellSpriteByType(TilesCardsGame::CellType cellType) const;
    const TileGameManager& Manager() const { return *model; }
    std::vector<TileGameButton*> Cards() const;

    static void Describe(engine::reflect::TypeBuilder<TileGameScreen>& type);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::unique_ptr<TileGameManager> model;
    ICasinoReports* reports = nullptr;
    std::vector<engine::Handle<TileGameButton>> _buttons;
    bool _canSwapCard = true;
    bool resultsShown = false;
};

// Names the casino's classes, so that the linker keeps those only templates name.
void KeepCasinoClassesLinked();

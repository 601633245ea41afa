/*
 * Runs the casino window, its two games and the helpers on its tabs. The window keeps one of three
 * tabs active; opening a game also marks a popup as open, and closing the game must clear that
 * mark. Each game screen passes the player's input to a model, which decides the outcome, and then
 * draws what the model reports, often after a flip animation. Animation callbacks arrive later, so
 * they hold handles and check them before touching a screen or a card. In the tile game one flag
 * blocks taps from an accepted card until the view is refreshed.
 */
#include "screens/casino/CasinoWindow.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "economy/casino/ICasinoReports.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Format.h"
#include "engine/ui/Input.h"
#include "framework/effects/EffectHelper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "ui/popups/PopupsController.h"

namespace {

// Labels are optional in a template: an unset or destroyed one is skipped, so callers need no
// check of their own.
void Write(engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

void ShowObject(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// Null while no PlayerDataHandler exists, so each caller tests the result before reading or
// writing a flag.
Data::PlayerData* Profile() {
    return PlayerDataHandler::HasInstance() ? &PlayerDataHandler::Instance().PlayerData() : nullptr;
}

// Escape handled here rather than by the window host while a game's tab is open.
bool BackReleased() { return engine::Input::GetKeyUp(engine::KeyCode::Escape); }

// Services arrive as a list that may be empty. An empty list gives null, which is why the sound
// pointer is tested before each use.
template <typename T>
T* First(const std::vector<T*>& bound) {
    return bound.empty() ? nullptr : bound.front();
}

}  // namespace

// --- the window -----------------------------------------------------------------------------

void CasinoWindow::Construct(engine::di::SignalBus& signalBus, std::vector<IUiSound*> sounds) {
    ModificationWindowBehaviour::Construct(signalBus);
    sound = First(sounds);
}

void CasinoWindow::Awake() {
    ModificationWindowBehaviour::Awake();
    if (engine::Button* b = betGameButton.Get()) b->OnClick.AddListener([this] { OpenBetGame(); });
    if (engine::Button* b = tilesGameButton.Get()) b->OnClick.AddListener([this] { OpenTilesGame(); });
}

void CasinoWindow::PlayClickSound() {
    if (sound) sound->PlayDefaultSound();
}

// Uses the controller's instance if it is set up and otherwise searches the scene for one. With
// neither, the mark is silently dropped. Each call with true needs a later call with false, which
// OnCloseClick makes.
void CasinoWindow::MarkGameOpen(bool open) {
    PopupsController* popups = PopupsController::isInstanceInited() ? PopupsController::Instance()
                                                                    : engine::FindObjectOfType<PopupsController>();
    if (popups) popups->SetSomePopupOpened(open);
}

// Tabs are told apart by the address of the handle, not by what it points to. Pass one of the
// three members itself: a copy of a handle would match none of them and switch every tab off.
void CasinoWindow::ShowOnly(engine::Handle<engine::RectTransform>& tab) {
    for (auto* each : {&MainTab, &BetGameTab, &TilesGameTab})
        if (engine::RectTransform* rect = each->Get()) rect->GetGameObject().SetActive(each == &tab);
}

void CasinoWindow::OpenMainScreen() { ShowOnly(MainTab); }

// Shared by both games; the member pointer picks which profile flag to set. The flag is set on
// opening the tab, before any bet, so a look at the game is enough to count it as played.
void CasinoWindow::OpenGame(engine::Handle<engine::RectTransform>& tab, engine::Handle<NewIconWithParticles>& sparkles,
                            bool Data::PlayerData::*played) {
    PlayClickSound();
    if (Data::PlayerData* profile = Profile()) profile->*played = true;
    if (NewIconWithParticles* effect = sparkles.Get()) effect->Deactivate();
    ShowOnly(tab);
    MarkGameOpen(true);
}

void CasinoWindow::OpenBetGame() { OpenGame(BetGameTab, flipGameEffect, &Data::PlayerData::CoinFlipGamePlayed); }

void CasinoWindow::OpenTilesGame() {
    OpenGame(TilesGameTab, tileGameEffect, &Data::PlayerData::TilesCardsGamePlayed);
}

// The strings are the names by which templates fill these fields, so renaming a member must leave
// its string alone unless the templates change too.
void CasinoWindow::Describe(engine::reflect::TypeBuilder<CasinoWindow>& type) {
    type.Base<ModificationWindowBehaviour>()
        .Field("MainTab", &CasinoWindow::MainTab)
        .Field("BetGameTab", &CasinoWindow::BetGameTab)
        .Field("TilesGameTab", &CasinoWindow::TilesGameTab)
        .Field("tileGameEffect", &CasinoWindow::tileGameEffect)
        .Field("flipGameEffect", &CasinoWindow::flipGameEffect)
        .Field("betGameButton", &CasinoWindow::betGameButton)
        .Field("tilesGameButton", &CasinoWindow::tilesGameButton);
}

// Reads the flags that OpenGame sets. OpenGame stops the sparkles at the moment of the click; this
// repeats it from the profile on each enable, so a game opened earlier doesn't sparkle again.
// Without a profile the effects stay as they are.
void CasinoGamesNewEffects::OnEnable() {
    const Data::PlayerData* profile = Profile();
    if (!profile) return;
    if (profile->TilesCardsGamePlayed)
        if (NewIconWithParticles* effect = tileGameEffect.Get()) effect->Deactivate();
    if (profile->CoinFlipGamePlayed)
        if (NewIconWithParticles* effect = flipGameEffect.Get()) effect->Deactivate();
}

void CasinoGamesNewEffects::Describe(engine::reflect::TypeBuilder<CasinoGamesNewEffects>& type) {
    type.Field("tileGameEffect", &CasinoGamesNewEffects::tileGameEffect)
        .Field("flipGameEffect", &CasinoGamesNewEffects::flipGameEffect);
}

// Checked on enable only, so a change in what is offered shows the next time this tab is enabled.
void CasinoSelectionTab::OnEnable() { ShowObject(TileCardButton, TileGameManager::Offered()); }

void CasinoSelectionTab::Describe(engine::reflect::TypeBuilder<CasinoSelectionTab>& type) {
    type.Field("TileCardButton", &CasinoSelectionTab::TileCardButton);
}

// Climbs from this object through its parents and takes the nearest component that implements
// IOnCloseClick, whatever its class. The walk stops at the first match, so with nested screens the
// inner one closes.
void CasinoTabBackgroundCloser::OnPointerClick(engine::PointerEventData& data) {
    IOnCloseClick* game = nullptr;
    for (engine::GameObject* at = &GetGameObject(); at && !game; at = at->Parent())
        for (engine::Component* component : at->GetComponents<engine::Component>())
            if ((game = dynamic_cast<IOnCloseClick*>(component))) break;
    // The object hit by the raycast must be this very one. A click that landed on a child and was
    // passed up to here has a different hit object and is ignored.
    if (game && data.PointerCurrentRaycast.Object.Get() == &GetGameObject()) game->OnCloseClick();
}

void CasinoTabBackgroundCloser::Describe(engine::reflect::TypeBuilder<CasinoTabBackgroundCloser>&) {}

// An item that is null or not a Modification fails the cast and is left out, as is one that can't
// be activated now.
bool CasinoListCreator::NeedProcessThisObject(const Item& item) {
    auto* row = dynamic_cast<Modification*>(item.get());
    return row && row->CanActivate();
}

// The casts in the sort are unchecked, so every item must be a Modification, which is what
// NeedProcessThisObject tests. The sort is stable: orders 3, 1, 3 become 1, 3, 3, with the two 3s
// still in the order the base class left them.
void CasinoListCreator::PostprocessFoundItems(Items& items) {
    UIQueryPairListCreator::PostprocessFoundItems(items);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return static_cast<Modification&>(*a).SortOrder < static_cast<Modification&>(*b).SortOrder;
    });
}

void CasinoListCreator::Describe(engine::reflect::TypeBuilder<CasinoListCreator>& type) {
    type.Base<UIQueryPairListCreator>();
}

// --- a game's tab ---------------------------------------------------------------------------

void CasinoGameScreen::Update() {
    if (!BackReleased()) return;
    engine::Debug::Log(logName);
    CasinoWindow::MarkGameOpen(false);
    OnCloseClick();
}

void CasinoGameScreen::PlayClickSound() {
    if (sound) sound->PlayDefaultSound();
}

// Both the back key and a background tap end here. The popup mark is cleared even if the casino
// window is gone, since a mark left set would outlive the game.
void CasinoGameScreen::OnCloseClick() {
    PlayClickSound();
    if (CasinoWindow* window = _casinoWin.Get()) window->OpenMainScreen();
    CasinoWindow::MarkGameOpen(false);
}

// --- the coin flip --------------------------------------------------------------------------

void BetGameScreen::Construct(std::vector<ICasinoReports*> reports, std::vector<IUiSound*> sounds) {
    model = BetGameManager(First(reports));
    sound = First(sounds);
}

void BetGameScreen::Awake() {
    if (engine::Button* b = LowButton.Get()) b->OnClick.AddListener([this] { BetLow(); });
    if (engine::Button* b = HighButton.Get()) b->OnClick.AddListener([this] { BetHigh(); });
    if (engine::InputField* field = AmountInputField.Get())
        field->OnValueChanged.AddListener(
            [this](const std::string& text) { Write(GameResultLabel, BetGameManager::BetHint(text)); });
}

// Clears what the last visit left. The icon is hidden until ShowResult turns it on, and then stays
// on through later bets until the next enable.
void BetGameScreen::OnEnable() {
    Write(ScoreLabel, "");
    Write(GameResultLabel, "");
    if (engine::Image* icon = ResourceIcon.Get()) {
        icon->SetSprite(GameResourcesKeeper::Instance().GetSpriteById("gold_ico", true));
        icon->GetGameObject().SetActive(false);
    }
}

// The raw text goes to the model, which judges it; a missing input field counts as empty text.
// BetHigh follows the same path with the other side of the bet.
void BetGameScreen::BetLow() {
    PlayClickSound();
    Show(model.BetLow(AmountInputField ? AmountInputField->GetText() : std::string()));
}

void BetGameScreen::BetHigh() {
    PlayClickSound();
    Show(model.BetHigh(AmountInputField ? AmountInputField->GetText() : std::string()));
}

void BetGameScreen::Show(const BetGameManager::Outcome& outcome) {
    // Stored before the branches, so LastOutcome also reports a refused bet, and reports a played
    // one while the coin is still turning.
    last = outcome;
    if (!outcome.Played) {
        // A refusal without a message changes nothing on the screen.
        if (outcome.Message.empty()) return;
        Write(GameResultLabel, outcome.Message);
        if (CasinoWindow* window = _casinoWin.Get()) window->OpenInfoPopup("", outcome.Message);
        return;
    }
    FlipAnimation* flip = _flipAnimation.Get();
    engine::RectTransform* coin = _coinTr.Get();
    // The animation is optional: without it or the coin the result is written at once.
    if (!flip || !coin) {
        ShowResult(outcome);
        return;
    }
    // Each flip starts from the same angle, whatever face the last one ended on. The 1800 degrees
    // about y that follow are five full turns, and outcome.Face tells the animation what to land
    // on.
    coin->SetLocalEulerAngles({0, 0, 0});
    engine::Handle<BetGameScreen> self(this);
    // Already paid out: a screen gone before the coin lands loses nothing.
    flip->Play(*coin, {0, 1800, 0}, outcome.Face, {}, [self, outcome] {
        if (BetGameScreen* screen = self.Get()) screen->ShowResult(outcome);
    });
}

// Takes its own copy of the outcome, and the callback carries one too, because the flip ends long
// after Show has returned and last may by then hold a newer bet.
void BetGameScreen::ShowResult(BetGameManager::Outcome outcome) {
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    if (outcome.Win) {
        // The sign is part of the format, not of the number: a Payout of 50 reads +50, and in the
        // other branch a Bet of 50 reads -50. Both amounts are therefore expected to be positive.
        Write(ScoreLabel, engine::text::Format("+{0}", outcome.Payout));
        Write(GameResultLabel, texts.Localize("CasinoWin"));
        if (engine::RectTransform* from = _coinTr.Get())
            EffectHelper::CreateResourceBoughtEffect(*from, "gold_ico", static_cast<float>(outcome.WinIcons));
    } else {
        Write(ScoreLabel, engine::text::Format("-{0}", outcome.Bet));
        Write(GameResultLabel, texts.Localize("CasinoLose"));
    }
    if (engine::Image* icon = ResourceIcon.Get()) icon->GetGameObject().SetActive(true);
}

void BetGameScreen::Describe(engine::reflect::TypeBuilder<BetGameScreen>& type) {
    type.Field("ScoreLabel", &BetGameScreen::ScoreLabel)
        .Field("AmountInputField", &BetGameScreen::AmountInputField)
        .Field("GameResultLabel", &BetGameScreen::GameResultLabel)
        .Field("ResourceIcon", &BetGameScreen::ResourceIcon)
        .Field("_flipAnimation", &BetGameScreen::_flipAnimation)
        .Field("_coinTr", &BetGameScreen::_coinTr)
        .Field("LowButton", &BetGameScreen::LowButton)
        .Field("HighButton", &BetGameScreen::HighButton)
        .Field("_casinoWin", &BetGameScreen::_casinoWin);
}

// --- a card ---------------------------------------------------------------------------------

void TileGameButton::Start() { Write(result, ""); }

// The face image's enabled flag is the card's only record of being open, so anything that switches
// that image also changes the game's view of the card. A card with no face image counts as closed.
bool TileGameButton::isOpened() const {
    const engine::Image* face = openStateImage.Get();
    return face && face->Enabled();
}

// Turns the card face down at once, without animation. Disabling the face also lets
// SetOpenStateImage work on this card again, as that returns early while the face is on.
void TileGameButton::SetCloseStateImage(std::shared_ptr<engine::Sprite> sprite) {
    if (engine::Image* back = closeStateImage.Get()) {
        back->SetSprite(std::move(sprite));
        back->SetEnabled(true);
    }
    if (engine::Image* face = openStateImage.Get()) face->SetEnabled(false);
    Write(result, "");
}

void TileGameButton::SetOpenStateImage(std::shared_ptr<engine::Sprite> sprite, const std::string& text,
                                       TilesCardsGame::CellType cellType, std::function<void()> onAnimDoneHandler) {
    engine::Image* face = openStateImage.Get();
    // A card already open, or without a face, returns here and its handler is not called.
    // UpdateCards depends on the first part to pass over open cards, and checks for itself whether
    // any flip began.
    if (!face || face->Enabled()) return;
    face->SetSprite(std::move(sprite));
    // The face's parent is what turns, so that face and back move together. Without a parent that
    // has a RectTransform, the card opens with no animation.
    engine::GameObject* parent = face->GetGameObject().Parent();
    auto* card = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
    FlipAnimation* flip = _flipAnim.Get();
    // Captures the raw this pointer, so it may run only right here or after the self handle has
    // been checked, as both callbacks below do.
    auto reveal = [this, text, cellType] {
        if (engine::Image* back = closeStateImage.Get()) back->SetEnabled(false);
        if (engine::Image* shown = openStateImage.Get()) shown->SetEnabled(true);
        SetText(cellType, text);
        SetColor(cellType);
    };
    if (!flip || !card) {
        reveal();
        if (onAnimDoneHandler) onAnimDoneHandler();
        return;
    }
    engine::Handle<TileGameButton> self(this);
    engine::Handle<engine::RectTransform> cardHandle(card);
    flip->Play(*card, {0, 180, 0}, "",
               [self, reveal](engine::Vector3 angles) {
                   // Swaps back for face when the card is edge-on and the change can't be seen: at
                   // 80 degrees the back still shows, and the first step at 90 or more reveals the
                   // face. The isOpened test keeps later steps from doing it again.
                   if (self && angles.y >= 90 && !self->isOpened()) reveal();
               },
               [self, cardHandle, reveal, onAnimDoneHandler] {
                   if (!self) return;
                   // Covers a turn that ended without reporting a step at 90 degrees or beyond.
                   if (!self->isOpened()) reveal();
                   // Face up and readable once the turn is over.
                   if (cardHandle) cardHandle->SetLocalEulerAngles({0, 0, 0});
                   if (onAnimDoneHandler) onAnimDoneHandler();
               });
}

void TileGameButton::SetText(TilesCardsGame::CellType cellType, const std::string& text) {
    using Cell = TilesCardsGame::CellType;
    // Step cards show a whole number with a plus sign. Text of "2.7" is read as 2.7, cut towards
    // zero and written as "+2".
    if (cellType == Cell::AdditionalSteps || cellType == Cell::AdditionalSteps5X) {
        float value = 0;
        try {
            value = std::stof(text);
        } catch (...) {
            value = 0;
        }
        Write(result, "+" + std::to_string(static_cast<int>(std::trunc(value))));
    } else if (cellType == Cell::Lock) {
        Write(result, "");
    } else {
        Write(result, text);
    }
    // A card with nothing to write shows no empty band.
    if (engine::Text* label = result.Get())
        if (engine::GameObject* band = label->GetGameObject().Parent(); band && band != &GetGameObject())
            band->SetActive(!label->GetText().empty());
}

void TileGameButton::SetColor(TilesCardsGame::CellType cellType) {
    if (engine::Text* label = result.Get())
        label->SetColor(cellType == TilesCardsGame::CellType::BonusToken ? engine::Color::White()
                                                                         : engine::Color{0, 0, 0, 1});
}

void TileGameButton::Describe(engine::reflect::TypeBuilder<TileGameButton>& type) {
    type.Field("PosX", &TileGameButton::PosX)
        .Field("PosY", &TileGameButton::PosY)
        .Field("openStateImage", &TileGameButton::openStateImage)
        .Field("closeStateImage", &TileGameButton::closeStateImage)
        .Field("result", &TileGameButton::result)
        .Field("_flipAnim", &TileGameButton::_flipAnim)
        .Field("button", &TileGameButton::button);
}

// --- the result panel -----------------------------------------------------------------------

void TileGameResultPopup::UpdateView(const TilesCardsGame& game) {
    // Either kind of prize makes a win. On a loss the prize labels keep their old text, as only
    // the panels are switched.
    const bool won = game.LocksWon > 0 || game.TokensWon > 0;
    ShowObject(WinPanel, won);
    ShowObject(GameDataPanel, won);
    ShowObject(LosePanel, !won);
    if (won) {
        Write(TokensWon, engine::text::Format("{0:0.0}", game.TokensWon));
        Write(LocksWon, engine::text::Format("{0:0}", game.LocksWon));
        Write(PlayAgain, "Play again");
    }
    // Written on wins and losses alike, so the balance is current whichever panel is up.
    Write(InventoryGold, engine::text::Format("{0:F}", InventoryBridge::Instance().GetCountOf("coin")));
    ShowObject(Button10X, TileGameManager::LargeBetsOffered());
    ShowObject(Button100X, TileGameManager::LargeBetsOffered());
}

void TileGameResultPopup::Describe(engine::reflect::TypeBuilder<TileGameResultPopup>& type) {
    type.Field("TokensWon", &TileGameResultPopup::TokensWon)
        .Field("LocksWon", &TileGameResultPopup::LocksWon)
        .Field("PlayAgain", &TileGameResultPopup::PlayAgain)
        .Field("InventoryGold", &TileGameResultPopup::InventoryGold)
        .Field("WinPanel", &TileGameResultPopup::WinPanel)
        .Field("LosePanel", &TileGameResultPopup::LosePanel)
        .Field("GameDataPanel", &TileGameResultPopup::GameDataPanel)
        .Field("Button10X", &TileGameResultPopup::Button10X)
        .Field("Button100X", &TileGameResultPopup::Button100X);
}

// --- the tile game --------------------------------------------------------------------------

void TileGameScreen::Construct(std::vector<ICasinoReports*> casinoReports, std::vector<IUiSound*> sounds) {
    // Kept apart from the model because OnEnable builds a new model each time and needs the
    // service again.
    reports = First(casinoReports);
    sound = First(sounds);
    model = std::make_unique<TileGameManager>(reports);
}

void TileGameScreen::Awake() {
    if (!model) model = std::make_unique<TileGameManager>(reports);
    // Sprites are looked up by the numeric value of the cell type, so the paths must be listed in
    // that order. Each path adds one entry, whatever Load returns, which keeps later positions in
    // line. A list already filled is not loaded again.
    if (_cardsSprites.empty())
        for (const std::string& path : _cardsSpritePaths)
            _cardsSprites.push_back(engine::Resources::Load<engine::Sprite>(path));
    // The same three ids serve the opening bet panel and the result panel, so a replay goes
    // through OnBetClick just like a first bet. Buttons missing from the template are skipped.
    auto wire = [this](engine::Button* b, int id) {
        if (b) b->OnClick.AddListener([this, id] { OnBetClick(id); });
    };
    wire(BetButton.Get(), 0);
    wire(BetButtonX10 ? BetButtonX10->GetComponent<engine::Button>() : nullptr, 1);
    wire(BetButtonX100 ? BetButtonX100->GetComponent<engine::Button>() : nullptr, 2);
    wire(ResultBetButton.Get(), 0);
    wire(ResultBetButtonX10.Get(), 1);
    wire(ResultBetButtonX100.Get(), 2);
}

void TileGameScreen::OnEnable() {
    // Every visit starts with a fresh model, so a game left midway isn't resumed. The model has to
    // be replaced before UpdateView at the end, which draws from it.
    model = std::make_unique<TileGameManager>(reports);
    resultsShown = false;
    ShowObject(ResultsPanel, false);
    ShowObject(BetPanel, true);
    if (TileGameResultPopup* popup = ResultPopup.Get()) popup->GetGameObject().SetActive(false);
    CreateField();
    ShowObject(BetButtonX10, TileGameManager::LargeBetsOffered());
    ShowObject(BetButtonX100, TileGameManager::LargeBetsOffered());
    if (engine::Image* icon = InventoryIcon.Get())
        icon->SetSprite(GameResourcesKeeper::Instance().GetSpriteById("coin_ico", true));
    UpdateView();
}

// Replaces the whole field with face-down cards. The old ones are destroyed before the list is
// cleared, since the list is the only way to find them. Without a root or a template the field
// stays empty.
void TileGameScreen::CreateField() {
    for (auto& button : _buttons)
        if (button) engine::Destroy(&button->GetGameObject());
    _buttons.clear();
    engine::RectTransform* root = ButtonsRoot.Get();
    if (!root || !ButtonTemplate) return;
    for (int x = 0; x < TileGameManager::Width; ++x) {
        for (int y = 0; y < TileGameManager::Height; ++y) {
            engine::GameObject* made = engine::Instantiate(*ButtonTemplate, &root->GetGameObject());
            auto* card = made ? made->GetComponent<TileGameButton>() : nullptr;
            if (!card) continue;
            made->SetActive(true);
            if (auto* rect = made->GetComponent<engine::RectTransform>()) rect->SetLocalScale({1, 1, 1});
            // The position stored on the card is what links it to the model's cell; the card's
            // place in _buttons is not used for that.
            card->PosX = x;
            card->PosY = y;
            // The listener holds a handle, because CreateField can destroy the card while the
            // listener still exists.
            engine::Handle<TileGameButton> handle(card);
            if (engine::Button* b = card->button.Get())
                b->OnClick.AddListener([this, handle] {
                    if (TileGameButton* tapped = handle.Get()) ButtonClicked(*tapped);
                });
            card->SetCloseStateImage(GetCellSpriteByType(TilesCardsGame::CellType::Unopen));
            _buttons.emplace_back(card);
        }
    }
}

// Gives only the cards still alive, in a list of its own. The pointers are good until the next
// CreateField, so don't keep them.
std::vector<TileGameButton*> TileGameScreen::Cards() const {
    std::vector<TileGameButton*> cards;
    for (const auto& button : _buttons)
        if (TileGameButton* card = button.Get()) cards.push_back(card);
    return cards;
}

void TileGameScreen::OnBetClick(int btnID) {
    PlayClickSound();
    // An empty string means the bet was accepted; anything else is the text to show the player.
    // After a refusal the cards and the results stay as they were.
    const std::string refusal = model->OnBetClick(btnID);
    if (refusal.empty()) {
        // Lets UpdateView show the results panel again for the new game; it does so once each time
        // this flag is cleared.
        resultsShown = false;
        ShowObject(ResultsPanel, false);
        CreateField();
    } else if (CasinoWindow* window = _casinoWin.Get()) {
        window->OpenInfoPopup("", refusal);
    }
    UpdateView();
}

void TileGameScreen::ButtonClicked(TileGameButton& button) {
    // Taps are dropped while a move is still being shown, and on cards already face up. The model
    // then has its own say and may refuse the cell.
    if (!_canSwapCard || button.isOpened()) return;
    if (!model->ButtonClicked(button.PosX, button.PosY)) return;
    // Must come before UpdateCards: a card with no animation finishes inside that call and
    // UpdateView unlocks at once. Set afterwards, the flag would stay false and block every later
    // tap.
    _canSwapCard = false;
    UpdateCards();
}

// Brings every card in line with the model, not just the tapped one, so a move that opens several
// cells shows in full. Open cards are passed over and unopened ones are set face down again.
void TileGameScreen::UpdateCards() {
    for (TileGameButton* card : Cards()) {
        const TilesCardsGame& game = model->Game();
        SetCorrectCardSprite(*card, game.GetCellType(card->PosX, card->PosY), game.GetCellReward(card->PosX, card->PosY),
                             [this] { UpdateView(); });
    }
    // Nothing was left to flip: the view is refreshed at once.
    if (_canSwapCard == false) {
        // A still-locked field with no card turning would have no callback left to unlock it, so
        // the view is refreshed from here instead.
        bool flipping = false;
        for (TileGameButton* card : Cards())
            if (card->_flipAnim && card->_flipAnim->IsPlaying()) flipping = true;
        if (!flipping) UpdateView();
    }
}

void TileGameScreen::SetCorrectCardSprite(TileGameButton& button, TilesCardsGame::CellType cellType, float reward,
                                          std::function<void()> callback) {
    if (cellType == TilesCardsGame::CellType::Unopen) {
        button.SetCloseStateImage(GetCellSpriteByType(cellType));
        return;
    }
    // A reward of 0 gives no text, 3 gives "3" and 2.5 gives "2.5". For a step card this text is
    // parsed again in SetText, so a reward of 5 passes through "5" and ends up as "+5".
    const std::string text = reward > 0 ? engine::text::Format("{0:0.#}", reward) : std::string();
    button.SetOpenStateImage(GetCellSpriteByType(cellType), text, cellType, std::move(callback));
}

std::shared_ptr<engine::Sprite> TileGameScreen::GetCellSpriteByType(TilesCardsGame::CellType cellType) const {
    auto index = static_cast<std::size_t>(cellType);
    if (cellType == TilesCardsGame::CellType::AdditionalSteps5X)
        index = static_cast<std::size_t>(TilesCardsGame::CellType::AdditionalSteps);
    // Guards against a path list shorter than the cell types. A negative value is caught too,
    // since it becomes a huge index when cast. The error is logged and the caller gets a null
    // sprite.
    if (index >= _cardsSprites.size()) {
        engine::Debug::LogError(engine::text::Format("Wrong cell type {0}", static_cast<int>(cellType)));
        return nullptr;
    }
    return _cardsSprites[index];
}

// Ends every move and every bet: it unlocks the cards and redraws counters, panels and balance
// from the model. It can run several times for one move, once per finished flip, so it must stay
// harmless to repeat.
void TileGameScreen::UpdateView() {
    _canSwapCard = true;
    const TilesCardsGame& game = model->Game();
    if (model->GameStartedOnce()) {
        Write(StepsLeft, std::to_string(game.StepsLeft()));
        Write(TokensWon, engine::text::Format("{0:0.0}", game.TokensWon));
        Write(LocksWon, engine::text::Format("{0:0}", game.LocksWon));
        // The model asked for the save when the last card ended the game.
        ShowObject(BetPanel, !game.CanMove() && !model->GameStartedOnce());
        if (TileGameResultPopup* popup = ResultPopup.Get()) {
            // The popup appears when no move is left and goes away once a new game can be played.
            // It is filled on every refresh, even while hidden, so its numbers are ready when it
            // shows.
            popup->GetGameObject().SetActive(!game.CanMove());
            popup->UpdateView(game);
        }
        // Shows the panel once per game; later refreshes don't switch it on again. OnBetClick and
        // OnEnable clear the flag.
        if (!resultsShown) {
            resultsShown = true;
            ShowObject(ResultsPanel, true);
        }
    } else {
        Write(StepsLeft, "");
        Write(TokensWon, "");
        Write(LocksWon, "");
        ShowObject(BetPanel, true);
        ShowObject(ResultsPanel, false);
    }
    // The betting text is only for a player who hasn't started a game since this screen was
    // enabled.
    if (engine::Text* bet = BetText.Get()) bet->GetGameObject().SetActive(!model->GameStartedOnce());
    Write(InventoryText, engine::text::Format("{0:F}", InventoryBridge::Instance().GetCountOf("coin")));
}

void TileGameScreen::Describe(engine::reflect::TypeBuilder<TileGameScreen>& type) {
    type.Field("ButtonTemplate", &TileGameScreen::ButtonTemplate)
        .Field("ButtonsRoot", &TileGameScreen::ButtonsRoot)
        .Field("StepsLeft", &TileGameScreen::StepsLeft)
        .Field("TokensWon", &TileGameScreen::TokensWon)
        .Field("LocksWon", &TileGameScreen::LocksWon)
        .Field("BetText", &TileGameScreen::BetText)
        .Field("BetButtonX10", &TileGameScreen::BetButtonX10)
        .Field("BetButtonX100", &TileGameScreen::BetButtonX100)
        .Field("BetButton", &TileGameScreen::BetButton)
        .Field("BetPanel", &TileGameScreen::BetPanel)
        .Field("ResultsPanel", &TileGameScreen::ResultsPanel)
        .Field("ResultPopup", &TileGameScreen::ResultPopup)
        .Field("ResultBetButton", &TileGameScreen::ResultBetButton)
        .Field("ResultBetButtonX10", &TileGameScreen::ResultBetButtonX10)
        .Field("ResultBetButtonX100", &TileGameScreen::ResultBetButtonX100)
        .Field("InventoryText", &TileGameScreen::InventoryText)
        .Field("InventoryIcon", &TileGameScreen::InventoryIcon)
        .Field("_casinoWin", &TileGameScreen::_casinoWin)
        .Field("_cardsSpritePaths", &TileGameScreen::_cardsSpritePaths);
}

// CasinoGameScreen isn't registered: its constructor is protected and wants a log name, so it
// serves only as a base. That is why both game screens describe _casinoWin themselves.
REGISTER_TEMPLATE_COMPONENT(CasinoWindow);
REGISTER_TEMPLATE_COMPONENT(CasinoGamesNewEffects);
REGISTER_TEMPLATE_COMPONENT(CasinoSelectionTab);
REGISTER_TEMPLATE_COMPONENT(CasinoTabBackgroundCloser);
REGISTER_TEMPLATE_COMPONENT(CasinoListCreator);
REGISTER_TEMPLATE_COMPONENT(BetGameScreen);
REGISTER_TEMPLATE_COMPONENT(TileGameButton);
REGISTER_TEMPLATE_COMPONENT(TileGameResultPopup);
REGISTER_TEMPLATE_COMPONENT(TileGameScreen);

// Naming each Describe in a static makes a call to this function refer to all the classes
// registered above. A class added to that list belongs in this tuple as well.
void KeepCasinoClassesLinked() {
    [[maybe_unused]] static const auto casino =
        std::make_tuple(&CasinoWindow::Describe, &CasinoGamesNewEffects::Describe, &CasinoSelectionTab::Describe,
                        &CasinoTabBackgroundCloser::Describe, &CasinoListCreator::Describe, &BetGameScreen::Describe,
                        &TileGameButton::Describe, &TileGameResultPopup::Describe, &TileGameScreen::Describe);
}

/*
 * Builds one process-wide profile setup and checks profile loads against it. SetUpProfile must run
 * first: it installs the clock, reads the game data, connects the services and starts a new
 * profile. LoadProfileChecked then keeps a ProfileState snapshot between inputs; a refused text
 * must leave that state equal, while an accepted one is undone and the snapshot retaken.
 */
#include "fuzz/support/Profile.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "economy/inventory/InventoryKeeper.h"
#include "engine/core/Clock.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/Keepers.h"
#include "persistence/profile/InventoryKeeperProfileInventory.h"
#include "persistence/profile/PlayerDataHandler.h"

namespace fuzz {

namespace {

// Keeps what a profile holds and writes it back, as a save must.
class KeptHeirlooms final : public Data::IProfileHeirlooms {
public:
    std::vector<Services::CollectionPlayerData::HeirloomData> GetSaveData() override { return records; }
    Data::SlotMap GetSlotSaveData() override { return slots; }
    // Accepts any heirlooms, so this check never causes a refusal.
    bool CanLoad(const std::vector<Services::CollectionPlayerData::HeirloomData>&, std::string&) override {
        return true;
    }
    void Load(const std::vector<Services::CollectionPlayerData::HeirloomData>& loaded,
              const Data::SlotMap& loadedSlots) override {
        records = loaded;
        slots = loadedSlots;
    }

private:
    std::vector<Services::CollectionPlayerData::HeirloomData> records;
    Data::SlotMap slots;
};

struct ProfileWorld {
    engine::ManualClock clock;
    Data::InventoryKeeperProfileInventory inventory;
    KeptHeirlooms heirlooms;
};

// Static storage keeps the clock, inventory and heirlooms at fixed addresses after SetUpProfile
// returns, since it hands out pointers to them.
ProfileWorld& world() {
    static ProfileWorld instance;
    return instance;
}

}  // namespace

void SetUpProfile() {
    ProfileWorld& w = world();
    engine::Time::SetCurrent(&w.clock);
    if (!LoadProjectGameData()) {
        std::fprintf(stderr, "the project's game data could not be read\n");
        std::abort();
    }
    PlayerDataHandler& handler = PlayerDataHandler::Instance();
    handler.SetServices({&w.inventory, &w.heirlooms, nullptr, nullptr, nullptr});
    handler.NewProgressInit(true);
}

std::string ProfileState() {
    PlayerDataHandler& handler = PlayerDataHandler::Instance();
    PlayerDataHandler::DataForSave data = handler.PrepareDataForSave();
    std::string text;
    // A failed write gives a fixed text, so the state can still be compared.
    if (!PlayerDataHandler::SaveDataToJsonForSave(data, false, text)) text = "(cannot be written)";
    text += "\nremote save date: ";
    text += handler.RemoteProgressSaveDate.value_or("(none)");
    text += "\ninventory: ";
    text += InventoryKeeper::Instance().SaveDataToJson();
    return text;
}

void LoadProfileChecked(const std::string& text) {
    // Every input starts from the same fresh profile, so its state is taken
    // once, and again after each load that took (and was undone).
    static std::string before = ProfileState();
    if (PlayerDataHandler::Instance().LoadAllProgressFromJson(text)) {
        PlayerDataHandler::Instance().NewProgressInit(true);
        // ProfileState includes this date, so it is cleared before the new snapshot; otherwise a
        // date left by an accepted text could carry over into later inputs.
        PlayerDataHandler::Instance().RemoteProgressSaveDate.reset();
        before = ProfileState();
        return;
    }
    ExpectUnchanged(before, ProfileState(), "the profile");
}

}  // namespace fuzz

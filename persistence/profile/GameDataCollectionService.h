#pragma once

#include <functional>
#include <string>
#include <vector>

#include "persistence/profile/ProfileServices.h"

class IInventoryModifications;
class Effect;

// The statistics a save collects afresh: researched technologies and the
// counts of owned buildings, facilities, raw and crafted resources, read from
// the static tables in table order with the inventory's counts. Keys drop one
// leading "!". Main thread only.
class GameDataCollectionService final : public Data::IGameDataCollection {
public:
    static constexpr const char* techModificationType = "TechGetted";
    static constexpr const char* buildingModificationType = "BuildingGetted";
    static constexpr const char* facilitiesModificationType = "FacilitiesGetted";
    static constexpr const char* rawResourcesType = "Raw";
    static constexpr const char* craftedResourcesType = "craft";

    // Null: the modification table bound for the inventory.
    explicit GameDataCollectionService(IInventoryModifications* modifications = nullptr);

    std::vector<std::string> GetAllResearchedTechs() override;
    Data::CountMap GetBoughtBuildings() override { return GetModificationsDictionary(buildingModificationType); }
    Data::CountMap GetBoughtFacilities() override { return GetModificationsDictionary(facilitiesModificationType); }
    Data::CountMap GetCurrentRawRecources() override { return GetResourcesDictionary(rawResourcesType); }
    Data::CountMap GetCurrentCraftRecources() override { return GetResourcesDictionary(craftedResourcesType); }
    // The platform game-services user when signed in, else "none".
    std::string GetGooglePlusID() override;

    Data::CountMap GetModificationsDictionary(const std::string& modifType);
    Data::CountMap GetResourcesDictionary(const std::string& modifType);

    // A store purchase granted: recorded in the current profile as its newest
    // purchase, its price added to what the player spent. The store passes its
    // product's price and store id.
    static void AddIApPurchase(const Effect& buyEffect, float price, const std::string& storeId);
    // A reward from an offer: recorded the same way at no cost.
    static void AddOfferRevenue(const std::string& resourceType, float ammount);

    // Set by the game-services wrapper; empty while nobody is signed in.
    std::function<std::string()> SignedInUserId;

private:
    IInventoryModifications* modifications() const;
    IInventoryModifications* bound = nullptr;
};

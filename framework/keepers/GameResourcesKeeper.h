#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/keepers/GameResource.h"
#include "framework/keepers/Keeper.h"

namespace engine {
class Sprite;
}

// The icon table. Its rows live under the id "default", each with its own Id.
// It reads its own file when first used; the session controller then loads
// the same file with the keeper JSON reader, which replaces those rows.
//
// Turns an icon id into a sprite: by the row's path, or, for a kind of icon
// (an atlas type), by a name built from the id in one of four sprite sheets.
class GameResourcesKeeper : public Keeper<GameResourcesKeeper, GameResource> {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    static constexpr std::string_view AgesAtlasPath = "Icons/Ages/Header Icons/HeaderItemsAtlas";
    static constexpr std::string_view ShopAtlasPath = "Icons/Shop Icons/ShopIcons";
    static constexpr std::string_view QuestsAtlasPath = "Icons/QuestImages/QuestLabel";
    static constexpr std::string_view ResourcesAtlasPath = "Icons/ResourcesAllAtlas/ResourcesAllAtlas";

    explicit GameResourcesKeeper(Token);
    ~GameResourcesKeeper() override;

    // The sprite of an icon id; modificType picks the sheet and the sprite's
    // name (empty or "Particle": the row's own sprite). The two flags are
    // kept for callers and change nothing. Null when nothing matches.
    SpritePtr GetSpriteById(const std::string& Id, bool returnDefault = true, bool defaultSmall = false,
                            std::string_view modificType = {});
    // The large version of an icon: "icon_<id>_big" in the resources sheet, else "icon_<id>".
    SpritePtr GetBigSprite(const std::string& Id);
    // True for the atlas types that have a sheet lookup of their own.
    static bool CheckAtlasesByModification(std::string_view type);

    // The path the last lookup found (empty when the id had no row).
    const std::string& LastPath() const { return path; }

    // A reload brings new rows: the next lookup builds the cache again.
    bool LoadInventoryFromJson(const std::string& json) override;

protected:
    bool EnableSelfLoading() const override { return true; }
    bool EnableStaticLoading() const override { return true; }

private:
    void EnsureCache();
    std::string CachedPath(const std::string& id) const;
    SpritePtr TypedLookup(const std::string& Id, std::string_view modificType);
    // "icon_" + the id with every "_ico" removed, in rawResourceText.
    const std::string& IconName(const std::string& Id);

    std::vector<SpritePtr> agesAtlas;
    std::vector<SpritePtr> shopAtlas;
    std::vector<SpritePtr> questsAtlas;
    std::vector<SpritePtr> resourcesFullAtlas;
    std::string path;
    std::unordered_map<std::string, std::string> _pathsCache;
    std::string rawResourceText;
};

/*
 * Finds an icon by scanning the table from its start, so the first row with the id wins; before
 * the keeper exists the answer is null.
 */
#include "ui/root/IconSprites.h"

#include "engine/assets/Resources.h"
#include "framework/keepers/GameResourcesKeeper.h"

std::shared_ptr<engine::Sprite> IconSprite(const std::string& iconId) {
    if (iconId.empty() || !GameResourcesKeeper::HasInstance()) return nullptr;
    for (const auto& row : GameResourcesKeeper::Instance().GetAllById("default")) {
        if (row && row->Id == iconId) return engine::Resources::Load<engine::Sprite>(row->Path);
    }
    return nullptr;
}

/*
 * Turns the registered keepers' rows into text and back. tables() saves each keeper it finds as
 * JSON under its class name; KeepersState joins those texts for comparison, and RestoreKeepers
 * loads its first snapshot back.
 */
#include "fuzz/support/Keepers.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/reflect/ClassRegistry.h"
#include "framework/keepers/IKeeper.h"
#include "framework/keepers/Model.h"

namespace fuzz {

namespace {

std::map<std::string, std::string> tables() {
    std::map<std::string, std::string> all;
    for (const std::string& name : engine::reflect::ClassRegistry<KeeperClass>::Names())
        if (IKeeper* keeper = KeeperClasses::Find(name)) all[name] = keeper->SaveDataToJson();
    return all;
}

}  // namespace

std::string KeepersState() {
    std::string state;
    for (const auto& [name, text] : tables()) state += name + ": " + text + "\n";
    return state;
}

bool LoadProjectGameData() {
    std::ifstream in(std::string(BRAMBLEHOLT_SOURCE_DIR) + "/assets/StreamingAssets/Keepers/keepers.json",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    return Model::ReadKeepers(text.str(), "keepers.json", error);
}

void RestoreKeepers() {
    // Filled on the first call only, so that call must come before any read that changes the
    // keepers; otherwise the changed rows become the state restored later.
    static const std::map<std::string, std::string> first = tables();
    for (const auto& [name, text] : first)
        if (IKeeper* keeper = KeeperClasses::Find(name)) keeper->LoadInventoryFromJson(text);
}

}  // namespace fuzz

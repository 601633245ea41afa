#pragma once

namespace Data {
class GameData;
}

namespace Config {

// A registry that can take its rows from a server game-data record.
class IGameDataSettings {
public:
    virtual ~IGameDataSettings() = default;
    virtual void UpdateData(const Data::GameData& gameData) = 0;
};

}  // namespace Config

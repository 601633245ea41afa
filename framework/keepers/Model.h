#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/reflect/TypeInfo.h"
#include "framework/keepers/KeeperEvent.h"
#include "framework/keepers/UIQuery.h"
#include "framework/singletons/PlainSingleton.h"

// Reads the game data (keepers.json) into the keepers and answers keeper
// queries for data-bound lists.
//
// Start-up subscribes OnInited and OnLoadFailed, then calls InitKeepers().
// Exactly one of them follows that read: OnInited once keepers.json has been
// read into the keepers, OnLoadFailed (with LoadError) when it could not be
// read or parsed; then no rows of it are in the keepers. Other reads (a
// keeper reading its own file) never raise either.
class IKeeper;

class Model : public PlainSingleton<Model> {
public:
    // How one read ended: loaded, or why not.
    using ReadDone = std::function<void(bool loaded, const std::string& error)>;
    // The result is shared with later askers of an equal query: read it, never
    // change it. initiator is the presenter that asked, for this call only.
    using QueryCallback = std::function<void(const std::shared_ptr<const UIQueryResult>&, UIPresenter* initiator)>;

    explicit Model(Token);
    ~Model() override;

    // <streaming assets>/Keepers/keepers.json
    static std::string KeeperFilePath();

    // Reads KeeperFilePath(); ends in OnInited or OnLoadFailed.
    void InitKeepers();
    // Parses json as game data; ends in OnInited or OnLoadFailed.
    void InitKeepers(const std::string& json);

    // Starts the read of path as a routine on a scene object of its own. Its
    // first step runs inside this call, so a read from the preferences (a key
    // equal to path) or from a file ends before the call returns; a URL
    // (path with "://") is fetched and checked once per frame. done, when
    // given, hears how this read ended. Touches neither IsInited nor LoadError.
    void LoadKeeperFormFile(const std::string& path, ReadDone done = {});

    bool IsInited() const { return isInited; }
    // The reason the game data could not be loaded; empty otherwise.
    const std::string& LoadError() const { return loadError; }

    KeeperEvent<> OnInited;
    KeeperEvent<const std::string&> OnLoadFailed;

    // Evaluates query and calls callback with the result and initiator before
    // returning. A result with items is kept and handed out again for an equal
    // query until its keeper's table changes; an empty or failed one is
    // computed again each time.
    void ProcUiQuery(const UIQuery& query, UIPresenter* initiator, const QueryCallback& callback);

    // One row value against a query's target: If/Equals equal (same type and
    // value), IfNot/NotEqual not equal, Greater/Less by comparison. Values of
    // different types compare as false.
    static bool ConditionSatisfied(const engine::reflect::Value& source, RuleConditionMode mode,
                                   const engine::reflect::Value& target);

    // Parses game-data text into the keepers: every row is read first and
    // pushed only when the whole text is good, so a fault leaves the keepers
    // as they were. source names the text in log lines.
    static bool ReadKeepers(std::string_view text, const std::string& source, std::string& error);

private:
    void SetIsInited(bool value);
    void GameDataLoaded();
    void GameDataFailed(const std::string& source, const std::string& reason);

    struct CachedQuery {
        std::shared_ptr<const UIQueryResult> Result;
        const IKeeper* Keeper = nullptr;
        uint64_t Revision = 0;
    };
    std::unordered_map<UIQuery, CachedQuery, UIQueryHash> megaCache;
    bool isInited = false;
    std::string loadError;
    std::vector<engine::RoutineHandle> reads;
};

/*
 * Turns game-data text into keeper rows and filters those rows for UI lists. LoadKeeperFormFile
 * runs ReadRoutine as a coroutine, which picks the source by testing path, hands the text to
 * ReadKeepers and reports through Finish. InitKeepers places GameDataLoaded or GameDataFailed
 * behind that report, and these update isInited and loadError before raising their events.
 * ProcUiQuery walks a keeper's rows with the comparison helpers and keeps non-empty results in
 * megaCache, tagged with the keeper's revision.
 */
#include "framework/keepers/Model.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/json/GameDataReader.h"
#include "engine/net/WebRequest.h"
#include "engine/reflect/Fields.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberParser.h"
#include "framework/keepers/IKeeper.h"
#include "framework/keepers/Keeper.h"

namespace {

// Hosts the read routines; lives across scene loads.
class KeeperLoadHost final : public engine::Component {};

engine::Handle<KeeperLoadHost> loadHost;

// Reuses the host while it is alive and not due for destruction. Otherwise a new object is made
// and loadHost pointed at it, so ask again for each read rather than keep the reference.
KeeperLoadHost& LoadHost() {
    if (KeeperLoadHost* host = loadHost.Get(); host && !host->IsDestroyPending()) return *host;
    engine::GameObject& object = engine::GameObject::Create("(Model) keeper loader");
    engine::SceneManager::DontDestroyOnLoad(object);
    KeeperLoadHost& host = object.AddComponent<KeeperLoadHost>();
    loadHost = &host;
    return host;
}

// A std::exception from the listener is logged and goes no further, so a failing listener neither
// breaks the routine that reports to it nor turns a finished read into a failed one.
void Finish(const Model::ReadDone& done, bool loaded, const std::string& error) {
    if (!done) return;
    try {
        done(loaded, error);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Model: a read's listener failed: ") + e.what());
    }
}

void ParseAndFinish(const std::string& text, const std::string& source, const Model::ReadDone& done) {
    std::string error;
    bool loaded = Model::ReadKeepers(text, source, error);
    Finish(done, loaded, error);
}

// Sets error only when nothing is returned. An empty file counts as read and gives an empty
// string, which ReadKeepers then refuses with its own message.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no such file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        error = "the file could not be read";
        return std::nullopt;
    }
    return text.str();
}

// Parameters by value: the routine outlives this call.
engine::Routine ReadRoutine(std::string path, Model::ReadDone done) {
    // The preferences are asked first, so a key equal to path wins even when path is a URL or
    // names an existing file.
    if (engine::PlayerPrefs::HasKey(path)) {
        ParseAndFinish(engine::PlayerPrefs::GetString(path), "preference " + path, done);
        co_return;
    }
    if (path.find("://") != std::string::npos) {
        std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Get(path);
        // The predicate holds a plain pointer; request stays in the coroutine's frame and owns the
        // object for the whole wait, so the pointer remains valid.
        engine::WebRequest* watched = request.get();
        co_await engine::WaitUntil([watched] { return watched->IsDone(); });
        if (!request->Succeeded()) {
            std::string error = request->Error();
            // A failed request can come without error text; the status code then stands in, for
            // example "HTTP 404".
            if (error.empty()) error = "HTTP " + std::to_string(request->StatusCode());
            engine::Debug::LogError("Model: fetching " + path + " failed: " + error);
            Finish(done, false, error);
            co_return;
        }
        ParseAndFinish(request->Text(), path, done);
        co_return;
    }
    std::string error;
    std::optional<std::string> text = ReadWholeFile(path, error);
    if (!text) {
        Finish(done, false, error);
        co_return;
    }
    ParseAndFinish(*text, path, done);
}

// --- keeper queries ---

using engine::reflect::Value;

// The case numbers are positions of the alternatives in Value, so they must follow any reordering
// of that variant.
const char* KindName(const Value& value) {
    switch (value.index()) {
        case 0: return "null";
        case 1: return "bool";
        case 2: return "integer";
        case 3: return "unsigned integer";
        case 4: return "float";
        case 5: return "double";
        case 6: return "string";
        default: return "date-time";
    }
}

template <typename T>
int Sign(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Floats order NaN first and treat two NaNs as equal, as the data's runtime did.
template <typename T>
int FloatSign(T a, T b) {
    if (std::isnan(a)) return std::isnan(b) ? 0 : -1;
    if (std::isnan(b)) return 1;
    return Sign(a, b);
}

// The alternatives must match before the values count: integer 1 and float 1 are unequal, while
// two nulls are equal. Floats go through FloatSign because the variant's own == would make NaN
// differ from itself.
bool ValuesEqual(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a)) return FloatSign(*f, std::get<float>(b)) == 0;
    if (auto* d = std::get_if<double>(&a)) return FloatSign(*d, std::get<double>(b)) == 0;
    return a == b;
}

// -1, 0 or 1; nothing (with the reason) for values that cannot be compared.
std::optional<int> CompareValues(const Value& a, const Value& b, std::string& error) {
    // Two nulls are refused too, although ValuesEqual calls them equal. Past this test both values
    // hold the same non-null alternative, which the std::get calls below rely on.
    if (a.index() != b.index() || a.index() == 0) {
        error = std::string("a ") + KindName(a) + " value cannot be compared with a " + KindName(b) + " value";
        return std::nullopt;
    }
    if (auto* f = std::get_if<float>(&a)) return FloatSign(*f, std::get<float>(b));
    if (auto* d = std::get_if<double>(&a)) return FloatSign(*d, std::get<double>(b));
    if (auto* s = std::get_if<std::string>(&a)) {
        // compare may return any magnitude, so it is reduced to the exact -1 or 1 that Satisfied
        // tests for. The order is by character: "10" comes before "9".
        int c = s->compare(std::get<std::string>(b));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return std::visit(
        [&b](const auto& x) -> int {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0;
            } else {
                return Sign(x, std::get<T>(b));
            }
        },
        a);
}

// No value means the comparison failed and error says why; false means the row just does not
// match. Only Greater and Less can fail.
std::optional<bool> Satisfied(const Value& source, RuleConditionMode mode, const Value& target, std::string& error) {
    switch (mode) {
        case RuleConditionMode::If:
        case RuleConditionMode::Equals: return ValuesEqual(source, target);
        case RuleConditionMode::IfNot:
        case RuleConditionMode::NotEqual: return !ValuesEqual(source, target);
        case RuleConditionMode::Greater:
        case RuleConditionMode::Less: {
            std::optional<int> c = CompareValues(source, target, error);
            if (!c) return std::nullopt;
            // Source 5 against target 3 gives 1, so Greater holds and Less does not; equal values
            // give 0 and satisfy neither.
            return *c == (mode == RuleConditionMode::Greater ? 1 : -1);
        }
    }
    return false;
}

// The query's text read as the type of the attribute's field.
Value TargetValue(const engine::reflect::ValueType& type, const std::optional<Value>& firstValue,
                  const std::string& text) {
    if (!firstValue || std::holds_alternative<std::monostate>(*firstValue)) return Value(false);
    using engine::reflect::ValueKind;
    // The target must hold the same alternative as the row values, or ValuesEqual finds no match
    // and CompareValues fails. Text that does not parse becomes zero or false: "abc" for an int
    // field gives 0.
    if (type.Kind == ValueKind::Int && type.IntBytes == 4 && type.IntSigned)
        return Value(static_cast<int64_t>(engine::text::ParseInt(text).value_or(0)));
    if (type.Kind == ValueKind::String) return Value(text);
    if (type.Kind == ValueKind::Bool) return Value(engine::text::ParseBool(text).value_or(false));
    if (type.Kind == ValueKind::Float && type.IsFloat32)
        return Value(engine::text::ParseFloat(text, engine::text::NumberStyle::Float).value_or(0.0f));
    return Value(false);
}

}  // namespace

namespace KeeperDetail {
void LoadStaticKeeperFile(const std::string& path, const std::string& keeperClass) {
    // The lambda copies both strings because a fetched URL can finish after this function has
    // returned. A failure is only a warning and leaves Model's load state alone.
    Model::Instance().LoadKeeperFormFile(path, [keeperClass, path](bool loaded, const std::string& error) {
        if (!loaded) engine::Debug::LogWarning(keeperClass + ": its own file " + path + " was not read: " + error);
    });
}
}  // namespace KeeperDetail

Model::Model(Token) {}

Model::~Model() {
    // The listener passed by InitKeepers captures this, so reads still running must be stopped
    // before the object goes away.
    for (engine::RoutineHandle& read : reads) read.Stop();
}

std::string Model::KeeperFilePath() {
    return engine::Application::StreamingAssetsPath().string() + "/Keepers/keepers.json";
}

void Model::InitKeepers() {
    const std::string path = KeeperFilePath();
    // A read that ends in its first step runs this listener, and so raises the event, before
    // InitKeepers returns.
    LoadKeeperFormFile(path, [this, path](bool loaded, const std::string& error) {
        if (loaded)
            GameDataLoaded();
        else
            GameDataFailed(path, error);
    });
}

void Model::InitKeepers(const std::string& json) {
    std::string error;
    if (ReadKeepers(json, "game data text", error))
        GameDataLoaded();
    else
        GameDataFailed("game data text", error);
}

void Model::LoadKeeperFormFile(const std::string& path, ReadDone done) {
    // Drops the handles of ended reads, so the list does not grow with each call.
    std::erase_if(reads, [](const engine::RoutineHandle& read) { return !read.IsRunning(); });
    // Shared with the tracked listener, which may run inside StartCoroutine or long after this
    // call. It tells a read that has already ended from one that never started, since neither is
    // running afterwards.
    auto finished = std::make_shared<bool>(false);
    ReadDone tracked = [finished, done](bool loaded, const std::string& error) {
        *finished = true;
        if (done) done(loaded, error);
    };
    engine::RoutineHandle read = LoadHost().StartCoroutine(ReadRoutine(path, tracked));
    if (read.IsRunning()) {
        // Kept so that the destructor can stop it.
        reads.push_back(read);
    } else if (!*finished) {
        // Refused by the host: say so rather than leave the caller waiting.
        Finish(done, false, "no scene object could run the read of " + path);
    }
}

void Model::SetIsInited(bool value) {
    // Only the first true has an effect: isInited never returns to false, so OnInited is raised at
    // most once per object. The flag is set before the event, so listeners already see IsInited()
    // as true.
    if (!value || isInited) return;
    isInited = true;
    OnInited.Invoke([](const std::string& what) { engine::Debug::LogError("Model.OnInited exception " + what); });
}

void Model::GameDataLoaded() {
    // Clears the reason left by an earlier failed load before OnInited goes out.
    loadError.clear();
    SetIsInited(true);
}

// Leaves isInited as it was: after a failed first load, a later good one can still raise OnInited.
// loadError is filled first, so listeners can read it during the event.
void Model::GameDataFailed(const std::string& source, const std::string& reason) {
    loadError = "Game data could not be loaded: " + source + ": " + reason;
    engine::Debug::LogError("[GameData] " + loadError);
    OnLoadFailed.Invoke([](const std::string& what) { engine::Debug::LogError("Model.OnLoadFailed exception " + what); },
                        loadError);
}

// Works in two passes: the walk fills pending with parsed rows, and only after it succeeds do the
// rows go to their keepers, in the order of the text.
bool Model::ReadKeepers(std::string_view text, const std::string& source, std::string& error) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        error = "the game data is empty";
        return false;
    }
    struct Pending {
        IKeeper* Keeper;
        std::shared_ptr<KeeperItem> Row;
    };
    std::vector<Pending> pending;
    std::string resolvedName;
    IKeeper* resolved = nullptr;
    bool anyResolved = false;
    std::set<std::string> reported;
    try {
        engine::json::JsonResult walked = engine::json::GameDataReader::Read(
            text, [&](const std::string& className, const engine::json::JsonRow& row) {
                // Keeps the last lookup, a failed one included, so a run of rows under one class
                // name searches KeeperClasses once.
                if (!anyResolved || className != resolvedName) {
                    resolved = className.empty() ? nullptr : KeeperClasses::Find(className);
                    resolvedName = className;
                    anyResolved = true;
                }
                if (!resolved) {
                    // insert reports true only for a name not seen before, so forty rows of one
                    // unknown class give a single log line. Success is returned for them, and the
                    // walk goes on.
                    if (reported.insert(className).second) {
                        engine::Debug::LogError(
                            "[GameData] " + source + ": " +
                            (className.empty() ? std::string("rows before any \"Type\"")
                                               : "\"Type\" " + className + " names no keeper class") +
                            "; its rows are skipped (first at " + row.Path() + ")");
                    }
                    return engine::json::JsonResult::Success();
                }
                std::shared_ptr<KeeperItem> item = resolved->NewRow();
                // One row that cannot be populated fails the whole text; the rows gathered so far
                // are dropped with pending.
                if (engine::json::JsonResult read = row.Populate(*item); !read) return read;
                pending.push_back({resolved, std::move(item)});
                return engine::json::JsonResult::Success();
            });
        if (!walked) {
            error = walked.Message;
            return false;
        }
        for (Pending& p : pending) p.Keeper->AddRow(p.Row);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

// Each path ends by calling callback once, if one was given. Failures arrive the same way, as a
// result with Error set and no items.
void Model::ProcUiQuery(const UIQuery& query, UIPresenter* initiator, const QueryCallback& callback) {
    IKeeper* keeper = nullptr;
    std::string failure;
    try {
        keeper = KeeperClasses::Find(query.KeeperName);
    } catch (const std::exception& e) {
        // Kept apart from a null keeper, so that a lookup that threw is reported with its own
        // reason and not as an unknown name.
        failure = e.what();
    }
    if (auto cached = megaCache.find(query); cached != megaCache.end()) {
        // Rows added, removed or changed since make the kept result stale.
        if (keeper && cached->second.Keeper == keeper && cached->second.Revision == keeper->Revision()) {
            if (callback) callback(cached->second.Result, initiator);
            return;
        }
        megaCache.erase(cached);
    }
    auto result = std::make_shared<UIQueryResult>();
    // Taken before the walk: if the table changes while rows are being tested, the stored revision
    // is already behind and the next equal query is computed again.
    const uint64_t revision = keeper ? keeper->Revision() : 0;
    try {
        if (!keeper && failure.empty()) {
            result->Error = "Can't find keeper with name " + query.KeeperName;
        } else if (keeper) {
            bool first = true;
            Value target;
            keeper->ForEachRow([&](const std::shared_ptr<KeeperItem>& row) {
                if (!row) return true;
                auto [type, address] = engine::reflect::DescribedObject(*row);
                // The query text is converted once, by the type of the field on the first non-null
                // row, and that target then serves the remaining rows.
                if (first) {
                    const engine::reflect::FlatField* field = type->FindField(query.Attribute);
                    if (!field || field->Field->IsProperty()) {
                        failure = "no field " + query.Attribute + " on " + type->Name();
                        return false;
                    }
                    target = TargetValue(field->Field->Type(), engine::reflect::GetValue(*type, address, query.Attribute),
                                         query.Value);
                    first = false;
                }
                std::optional<Value> value = engine::reflect::GetValue(*type, address, query.Attribute);
                if (!value) {
                    failure = "no field " + query.Attribute + " on " + type->Name();
                    return false;
                }
                std::optional<bool> holds = Satisfied(*value, query.ConditionMode, target, failure);
                if (!holds) return false;
                if (*holds) result->Items.push_back(row);
                return true;
            });
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        result->Error = "Error when processing query: " + failure;
        // Rows matched before the failure are dropped, so a failed query never hands out a partial
        // list.
        result->Items.clear();
    } else if (!result->Items.empty()) {
        megaCache[query] = {result, keeper, revision};
    }
    if (callback) callback(result, initiator);
}

bool Model::ConditionSatisfied(const Value& source, RuleConditionMode mode, const Value& target) {
    std::string ignored;
    // A Greater or Less that cannot be compared becomes false and its reason is dropped. NotEqual
    // cannot fail: for values of different types it is true.
    return Satisfied(source, mode, target, ignored).value_or(false);
}

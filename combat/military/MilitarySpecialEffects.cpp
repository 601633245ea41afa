/*
 * Builds effect objects from text such as "berserk(20),reload(1;2;arrow)" and works out what they
 * yield in a round. Create cuts the text into parts, reads each name with its parameters and hands
 * them to CreateEffect. In a round OnStepStart must come first, since it updates the state that
 * GetEffectResult then reports; ProcessResults comes last and reduces the copies' results to one.
 */
#include "combat/military/MilitarySpecialEffects.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "combat/military/MilitaryKeepers.h"
#include "economy/inventory/InventoryBridge.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/localization/LocalizationKeeper.h"

namespace {

using ResultPtr = MilitarySpecialEffect::ResultPtr;

template <class T>
ResultPtr make(MilitaryEffectType type, float value, std::string text) {
    auto result = std::make_shared<T>(type);
    result->Value = value;
    result->Text = std::move(text);
    return result;
}

// The summed values of one type and the last text among them.
ResultPtr folded(const std::vector<ResultPtr>& results, MilitaryEffectType type, float scale = 1) {
    // Starts as a success with Value 0 and an empty Text, and comes back like that when no entry
    // matches. The scale applies to each value: 3 and 4 with a scale of 2 give 14.
    auto result = std::make_shared<MilitarySpecialEffect::MilitaryEffectResultSucces>(type);
    for (const ResultPtr& one : results) {
        if (!one || one->EffectType != type) continue;
        result->Value += one->Value * scale;
        result->Text = one->Text;
    }
    return result;
}

std::string localized(const char* id, float value) { return LocalizationKeeper::Instance().Localize(id, {value}); }

// The casts are needed because isspace is undefined for negative char values.
std::string trim(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

// Ignores case and outer blanks, so " Berserk " and "1" both give berserk. On false, type is left
// untouched and must not be read.
bool parseType(const std::string& name, MilitaryEffectType& type) {
    std::string word = trim(name);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::pair<const char*, MilitaryEffectType> names[] = {
        {"healer", MilitaryEffectType::healer},   {"berserk", MilitaryEffectType::berserk},
        {"disobey", MilitaryEffectType::disobey}, {"reload", MilitaryEffectType::reload},
        {"firedamage", MilitaryEffectType::firedamage}, {"block", MilitaryEffectType::block}};
    for (const auto& [text, value] : names)
        if (word == text) {
            type = value;
            return true;
        }
    // A decimal number is taken as the value, when it names one.
    int value = -1;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The end check refuses a tail, as in "1x". The bound 5 is the last enumerator, so a new
    // effect type must raise it.
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || value < 0 || value > 5)
        return false;
    type = static_cast<MilitaryEffectType>(value);
    return true;
}

}  // namespace

ResultPtr HealerEffect::GetEffectResult() {
    return make<MilitaryEffectResultSucces>(MilitaryEffectType::healer, Param, "healed_text");
}

ResultPtr HealerEffect::ProcessResults(const std::vector<ResultPtr>& results) {
    // The extra 1 keeps the plain sum when there is no "healing" item: copies giving 5 and 5 heal
    // 10 then, and 30 with a count of 2.
    return folded(results, MilitaryEffectType::healer, InventoryBridge::Instance().GetCountOf("healing") + 1);
}

void BerserkEffect::OnStepStart(int round) {
    // Rounds count from 0, so the charge survives the first. Nothing restores _damage afterwards,
    // so the object can't charge a second time.
    if (round > 0) _damage = 0;
}

ResultPtr BerserkEffect::GetEffectResult() {
    if (_damage > 0)
        return make<MilitaryEffectResultSucces>(MilitaryEffectType::berserk, _damage, localized("charge_text", _damage));
    return make<MilitaryEffectResultFail>(MilitaryEffectType::berserk, 0, "");
}

ResultPtr BerserkEffect::ProcessResults(const std::vector<ResultPtr>& results) {
    ResultPtr result = folded(results, MilitaryEffectType::berserk);
    const float s = result->Value;
    const float r1 = engine::Random::Value();
    const float r2 = engine::Random::Value();
    // One pair of draws varies the sum of all copies, by up to a quarter for draws from 0 to 1.
    // With s = 40, r1 = 0.5 and r2 = 0.1 the result is 40 + 5 - 1 = 44.
    result->Value = s + 0.25f * s * r1 - 0.25f * s * r2;
    return result;
}

ResultPtr DisobeyMilitaryEffect::ProcessResults(const std::vector<ResultPtr>& results) {
    // Drawn once for the whole kind; the copies' results are only counted, not read.
    if (engine::Random::Value() > 0.8f)
        return make<MilitaryEffectResultFail>(MilitaryEffectType::disobey, 0, "refuse_to_attack");
    return make<MilitaryEffectResultSucces>(MilitaryEffectType::disobey, static_cast<float>(results.size()), "");
}

void ReloadEffect::OnStepStart(int round) {
    _round = round;
    // A _reload of 0 means out of ammunition for good: after one failed payment no other is tried,
    // even if the item is restocked. Round 0 is paid for too.
    if (_reload > 0 && !UseAmmo()) _reload = 0;
}

bool ReloadEffect::UseAmmo() const {
    Effect effect;
    effect.ResultType = "Add";
    effect.TargetAmount = -_ammoCost;
    effect.TargetId = _ammoType;
    effect.TargetAttribute = "Count";
    return EffectsKeeper::Instance().TryUseEffect(&effect, true);
}

ResultPtr ReloadEffect::GetEffectResult() {
    // Tested before the round, so a copy that could not pay in round 0 reports the lack of
    // ammunition.
    if (_reload == 0) return make<MilitaryEffectResultFail>(MilitaryEffectType::reload, 0, "OutOfAmmo");
    if (_round == 0) return make<MilitaryEffectResultFirstRound>(MilitaryEffectType::reload, 0, "ReloadFirstRound");
    return make<MilitaryEffectResultSucces>(MilitaryEffectType::reload, 0, "Reload");
}

ResultPtr ReloadEffect::ProcessResults(const std::vector<ResultPtr>& results) {
    // One copy without ammunition decides for the whole kind. A first-round result is not a
    // failure by class, so it is not caught here.
    for (const ResultPtr& one : results)
        if (one && one->EffectType == MilitaryEffectType::reload &&
            dynamic_cast<MilitaryEffectResultFail*>(one.get()))
            return one;
    return results.empty() ? nullptr : results.front();
}

void FireDamageMilitaryEffect::OnStepStart(int) {
    const float r1 = engine::Random::Value();
    const float r2 = engine::Random::Value();
    // Adds to the total instead of replacing it. With _damage = 30, r1 = 0.5 and r2 = 0.2 a step
    // adds 30 + 5 - 2 = 33, and a second step with the same draws brings the burn to 66.
    _currentDamage += _damage + r1 * (_damage / 3) - r2 * (_damage / 3);
}

ResultPtr FireDamageMilitaryEffect::GetEffectResult() {
    return make<MilitaryEffectResultSucces>(MilitaryEffectType::firedamage, _currentDamage,
                                            localized("enemy_burn_expansion", _currentDamage));
}

ResultPtr FireDamageMilitaryEffect::ProcessResults(const std::vector<ResultPtr>& results) {
    return folded(results, MilitaryEffectType::firedamage);
}

ResultPtr BlockEffect::GetEffectResult() {
    return make<MilitaryEffectResultSucces>(MilitaryEffectType::block, _reductionAmount,
                                            localized("player_incapacitate_expansion", _reductionAmount));
}

ResultPtr BlockEffect::ProcessResults(const std::vector<ResultPtr>& results) {
    return folded(results, MilitaryEffectType::block);
}

MilitaryEffectList MilitarySpecialEffectsFabric::Create(const std::string& effects) {
    MilitaryEffectList list;
    // Without this return the loop would read an empty text as one empty part and throw.
    if (effects.empty()) return list;
    size_t start = 0;
    // The bound includes the end, so a trailing comma yields a last, empty part, which is refused.
    // Commas split first, so parameters can't contain one.
    while (start <= effects.size()) {
        size_t comma = effects.find(',', start);
        if (comma == std::string::npos) comma = effects.size();
        const std::string part = effects.substr(start, comma - start);
        std::string name;
        std::vector<std::string> params = GetEffectParams(part, name);
        MilitaryEffectType type;
        if (!parseType(name, type)) throw BattleDataError("\"" + part + "\" names no military effect");
        list.push_back(CreateEffect(type, params));
        start = comma + 1;
    }
    return list;
}

std::vector<std::string> MilitarySpecialEffectsFabric::GetEffectParams(const std::string& part, std::string& name) {
    const size_t open = part.find('(');
    const size_t close = open == std::string::npos ? std::string::npos : part.find(')', open);
    if (open == std::string::npos || close == std::string::npos)
        throw BattleDataError("the military effect \"" + part + "\" has no parameters in parentheses");
    name = part.substr(0, open);
    const std::string inner = part.substr(open + 1, close - open - 1);
    std::vector<std::string> params;
    size_t start = 0;
    // "1;2;arrow" gives three texts with any blanks kept. Empty parentheses give one empty text,
    // so the list is never empty.
    while (true) {
        const size_t semicolon = inner.find(';', start);
        params.push_back(inner.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
    return params;
}

bool MilitarySpecialEffectsFabric::CheckParamCount(const std::vector<std::string>& params, int required) {
    if (static_cast<int>(params.size()) >= required) return true;
    engine::Debug::LogError("Params count is not right for effect Count: " + std::to_string(params.size()) +
                            ", Expected: " + std::to_string(required));
    return false;
}

float MilitarySpecialEffectsFabric::GetFloat(const std::string& param) {
    std::string text = trim(param);
    // from_chars accepts a leading minus but no plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+') text.erase(0, 1);
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", hence the finite test. A caller can't tell a real 0
    // from a text such as "1.5x", which gives 0 too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
    return value;
}

std::shared_ptr<MilitarySpecialEffect> MilitarySpecialEffectsFabric::CreateEffect(
    MilitaryEffectType type, const std::vector<std::string>& params) {
    // For types other than reload, a missing parameter is only logged and the effect is built with
    // 0.
    const bool enough = CheckParamCount(params, type == MilitaryEffectType::reload ? 3 : 1);
    const float first = params.empty() ? 0 : GetFloat(params[0]);
    switch (type) {
    case MilitaryEffectType::healer: return std::make_shared<HealerEffect>(first);
    case MilitaryEffectType::berserk: return std::make_shared<BerserkEffect>(first);
    case MilitaryEffectType::disobey: return std::make_shared<DisobeyMilitaryEffect>(first);
    case MilitaryEffectType::firedamage: return std::make_shared<FireDamageMilitaryEffect>(first);
    case MilitaryEffectType::block: return std::make_shared<BlockEffect>(first);
    case MilitaryEffectType::reload:
        // Must come before the reads of params[1] and params[2]. The cost is cut towards zero, so
        // "2.9" spends 2 a round.
        if (!enough) throw BattleDataError("a reload effect needs its reload, ammunition per shot and ammunition item");
        return std::make_shared<ReloadEffect>(first, static_cast<int>(std::trunc(GetFloat(params[1]))), params[2]);
    }
    throw BattleDataError("unknown military effect");
}

#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

// What a unit kind does besides attacking, evaluated every round for the
// player's army: each unit copy gets OnStepStart and yields one result, then
// the effect folds its copies' results into the round's one.
class MilitarySpecialEffect {
public:
    enum class MilitaryEffectType { healer = 0, berserk = 1, disobey = 2, reload = 3, firedamage = 4, block = 5 };

    class MilitaryEffectResult {
    public:
        explicit MilitaryEffectResult(MilitaryEffectType type) : EffectType(type) {}
        virtual ~MilitaryEffectResult() = default;
        // Already localized, or a localization id; empty for no line.
        std::string Text;
        float Value = 0;
        MilitaryEffectType EffectType;
    };
    class MilitaryEffectResultSucces : public MilitaryEffectResult {
    public:
        using MilitaryEffectResult::MilitaryEffectResult;
    };
    class MilitaryEffectResultFail : public MilitaryEffectResult {
    public:
        using MilitaryEffectResult::MilitaryEffectResult;
    };
    using ResultPtr = std::shared_ptr<MilitaryEffectResult>;

    explicit MilitarySpecialEffect(float param) : Param(param) {}
    virtual ~MilitarySpecialEffect() = default;

    float Param = 0;

    virtual MilitaryEffectType EffectType() const = 0;
    virtual void OnStepStart(int round) { (void)round; }
    virtual ResultPtr ProcessResults(const std::vector<ResultPtr>& results) {
        (void)results;
        return nullptr;
    }
    virtual ResultPtr GetEffectResult() { return std::make_shared<MilitaryEffectResult>(EffectType()); }
};

using MilitaryEffectType = MilitarySpecialEffect::MilitaryEffectType;
using MilitaryEffectList = std::vector<std::shared_ptr<MilitarySpecialEffect>>;

class HealerEffect final : public MilitarySpecialEffect {
public:
    using MilitarySpecialEffect::MilitarySpecialEffect;
    MilitaryEffectType EffectType() const override { return MilitaryEffectType::healer; }
    ResultPtr ProcessResults(const std::vector<ResultPtr>& results) override;
    ResultPtr GetEffectResult() override;

private:
    float _healing = 0;
};

// A charge in the first round only.
class BerserkEffect final : public MilitarySpecialEffect {
public:
    explicit BerserkEffect(float param) : MilitarySpecialEffect(param), _damage(param) {}
    MilitaryEffectType EffectType() const override { return MilitaryEffectType::berserk; }
    void OnStepStart(int round) override;
    ResultPtr ProcessResults(const std::vector<ResultPtr>& results) override;
    ResultPtr GetEffectResult() override;

private:
    float _damage = 0;
};

// About one round in five the kind refuses; only a line.
class DisobeyMilitaryEffect final : public MilitarySpecialEffect {
public:
    using MilitarySpecialEffect::MilitarySpecialEffect;
    MilitaryEffectType EffectType() const override { return MilitaryEffectType::disobey; }
    ResultPtr ProcessResults(const std::vector<ResultPtr>& results) override;
};

// Every copy spends ammunition from the inventory each round until it runs out.
class ReloadEffect final : public MilitarySpecialEffect {
public:
    class MilitaryEffectResultFirstRound : public MilitaryEffectResult {
    public:
        using MilitaryEffectResult::MilitaryEffectResult;
    };

    ReloadEffect(float param, int ammoCost, std::string ammoType)
        : MilitarySpecialEffect(param), _reload(param), _ammoCost(static_cast<float>(ammoCost)),
          _ammoType(std::move(ammoType)) {}
    MilitaryEffectType EffectType() const override { return MilitaryEffectType::reload; }
    void OnStepStart(int round) override;
    ResultPtr ProcessResults(const std::vector<ResultPtr>& results) override;
    ResultPtr GetEffectResult() override;

    float AmmoCost() const { return _ammoCost; }
    const std::string& AmmoType() const { return _ammoType; }

private:
    bool UseAmmo() const;

    float _reload = 0;
    float _ammoCost = 0;
    std::string _ammoType;
    int _round = 0;
};

// A burn that grows with every step.
class FireDamageMilitaryEffect final : public MilitarySpecialEffect {
public:
    explicit FireDamageMilitaryEffect(float param) : MilitarySpecialEffect(param), _damage(param) {}
    MilitaryEffectType EffectType() const override { return MilitaryEffectType::firedamage; }
    void OnStepStart(int round) override;
    ResultPtr ProcessResults(const std::vector<ResultPtr>& results) override;
    ResultPtr GetEffectResult() override;

private:
    float _damage = 0;
    float _currentDamage = 0;
};

// Lowers the enemy's damage every round.
class BlockEffect final : public MilitarySpecialEffect {
public:
    explicit BlockEffect(float param) : MilitarySpecialEffect(param), _reductionAmount(param) {}
    MilitaryEffectType EffectType() const override { return MilitaryEffectType::block; }
    ResultPtr ProcessResults(const std::vector<ResultPtr>& results) override;
    ResultPtr GetEffectResult() override;

private:
    float _reductionAmount = 0;
};

class MilitarySpecialEffectsFabric {
public:
    // Empty for an empty text. Throws BattleDataError for a part that names
    // no effect, lacks its parentheses, or is a reload with fewer than three
    // parameters (it has no ammunition to spend).
    static MilitaryEffectList Create(const std::string& effects);
    // The parameter texts of one part and the effect's name.
    static std::vector<std::string> GetEffectParams(const std::string& part, std::string& name);
    static std::shared_ptr<MilitarySpecialEffect> CreateEffect(MilitaryEffectType type,
                                                               const std::vector<std::string>& params);
    // Logs an error when there are fewer parameters than required; false then.
    static bool CheckParamCount(const std::vector<std::string>& params, int required);
    // Invariant float with blanks, sign, point and exponent; 0 when it does not parse.
    static float GetFloat(const std::string& param);
};

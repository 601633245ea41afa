/*
 * Lets a trade row be closed by an optional rule and names its fields for loading.
 */
#include "economy/trade/TradeRatio.h"

#include "framework/rules/RulesKeeper.h"

// The empty test comes first, so a row without a rule never reaches RulesKeeper.
bool TradeRatio::CheckRule() const { return RuleId.empty() || RulesKeeper::Instance().CheckAllRules(RuleId); }

std::unique_ptr<KeeperItem> TradeRatio::Clone() const { return std::make_unique<TradeRatio>(*this); }

void TradeRatio::Describe(engine::reflect::TypeBuilder<TradeRatio>& type) {
    type.Base<KeeperItem>()
        .Field("DebugDescription", &TradeRatio::DebugDescription)
        .Field("SellId", &TradeRatio::SellId)
        .Field("BuyId", &TradeRatio::BuyId)
        .Field("Coeficient", &TradeRatio::Coeficient)
        .Field("RuleId", &TradeRatio::RuleId);
}

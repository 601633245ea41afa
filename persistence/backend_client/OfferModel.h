#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "persistence/backend_client/ReplyReader.h"

namespace TesselClientApi::Nimbrel::Payments {

enum class BonusType { OneTimePurchase = 0, Subscription = 1, DailyReward = 2 };

// A store offer as the server sends it.
struct OfferModelInternal {
    std::string BundleId;
    std::string CountryISOId;
    std::string Name;
    std::int32_t BonusType = 0;
    std::optional<engine::DateTime> Start;
    std::optional<engine::DateTime> Finish;
    double Price = 0;
};

// A store offer with its bonus type worked out (Convert::ToOfferModel).
struct OfferModel {
    std::string BundleId;
    std::string CountryISOId;
    std::string Name;
    Payments::BonusType BonusType = Payments::BonusType::OneTimePurchase;
    std::optional<engine::DateTime> Start;
    std::optional<engine::DateTime> Finish;
    double Price = 0;
};

struct PackModel {
    std::int32_t RewardId = 0;
    std::int32_t Count = 0;
};

struct BonusModel {
    std::int32_t Id = 0;
    std::optional<std::int32_t> PromotionId;
    std::string BundleId;
    std::int32_t Limit = 0;
    std::int32_t RewardType = 0;
    float Value = 0;
};

class Convert {
public:
    // Below 1: a one-time purchase; otherwise a subscription when priced, a daily reward when free.
    static OfferModel ToOfferModel(const OfferModelInternal& model);
};

}  // namespace TesselClientApi::Nimbrel::Payments

namespace TesselClientApi::Nimbrel {
template <>
struct ReplyReader<Payments::OfferModelInternal> {
    static std::optional<std::string> Read(std::string_view text, Payments::OfferModelInternal& value);
};
template <>
struct ReplyReader<Payments::PackModel> {
    static std::optional<std::string> Read(std::string_view text, Payments::PackModel& value);
};
template <>
struct ReplyReader<Payments::BonusModel> {
    static std::optional<std::string> Read(std::string_view text, Payments::BonusModel& value);
};
}  // namespace TesselClientApi::Nimbrel

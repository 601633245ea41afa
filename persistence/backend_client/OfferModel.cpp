/*
 * Turns the JSON of store replies into payment records and works out the bonus type that the game
 * uses. Each reader hands its text to JsonForm::ReadRecord with a lambda that fills a local record
 * member by member. The first member that cannot be read ends the lambda with its error. An offer
 * then takes a second step through ToOfferModel, while packs and bonuses are used as they were
 * read.
 */
#include "persistence/backend_client/OfferModel.h"

#include "persistence/backend_client/JsonForm.h"

namespace TesselClientApi::Nimbrel {

// Copies every field across unchanged except BonusType, which is a plain number on one side and an
// enum on the other.
Payments::OfferModel Payments::Convert::ToOfferModel(const OfferModelInternal& model) {
    OfferModel offer;
    offer.BundleId = model.BundleId;
    offer.CountryISOId = model.CountryISOId;
    offer.Name = model.Name;
    offer.Start = model.Start;
    offer.Finish = model.Finish;
    offer.Price = model.Price;
    // The number only separates "below 1" from the rest; from 1 up, the price decides. So 0 at
    // 4.99 is a one-time purchase, 2 at 4.99 is a subscription and 1 at 0 is a daily reward.
    if (model.BonusType < 1)
        offer.BonusType = Payments::BonusType::OneTimePurchase;
    else if (model.Price > 0)
        offer.BonusType = Payments::BonusType::Subscription;
    else
        offer.BonusType = Payments::BonusType::DailyReward;
    return offer;
}

std::optional<std::string> ReplyReader<Payments::OfferModelInternal>::Read(std::string_view text,
                                                                            Payments::OfferModelInternal& value) {
    return JsonForm::ReadRecord(text, "OfferModelInternal", [&](const JsonForm::Json& json) -> JsonForm::Error {
        Payments::OfferModelInternal model;
        if (auto e = JsonForm::Read(json, "BundleId", model.BundleId)) return e;
        if (auto e = JsonForm::Read(json, "CountryISOId", model.CountryISOId)) return e;
        if (auto e = JsonForm::Read(json, "Name", model.Name)) return e;
        if (auto e = JsonForm::Read(json, "BonusType", model.BonusType)) return e;
        if (auto e = JsonForm::Read(json, "Start", model.Start)) return e;
        if (auto e = JsonForm::Read(json, "Finish", model.Finish)) return e;
        if (auto e = JsonForm::Read(json, "Price", model.Price)) return e;
        // Assigned only after every member was read, so an error above leaves the caller's value
        // as it was.
        value = std::move(model);
        return std::nullopt;
    });
}

std::optional<std::string> ReplyReader<Payments::PackModel>::Read(std::string_view text, Payments::PackModel& value) {
    return JsonForm::ReadRecord(text, "PackModel", [&](const JsonForm::Json& json) -> JsonForm::Error {
        Payments::PackModel model;
        if (auto e = JsonForm::Read(json, "RewardId", model.RewardId)) return e;
        if (auto e = JsonForm::Read(json, "Count", model.Count)) return e;
        value = model;
        return std::nullopt;
    });
}

std::optional<std::string> ReplyReader<Payments::BonusModel>::Read(std::string_view text,
                                                                    Payments::BonusModel& value) {
    return JsonForm::ReadRecord(text, "BonusModel", [&](const JsonForm::Json& json) -> JsonForm::Error {
        Payments::BonusModel model;
        if (auto e = JsonForm::Read(json, "Id", model.Id)) return e;
        // Optional in the record, so a bonus with no promotion stays distinct from one whose
        // promotion id is 0.
        if (auto e = JsonForm::Read(json, "PromotionId", model.PromotionId)) return e;
        if (auto e = JsonForm::Read(json, "BundleId", model.BundleId)) return e;
        if (auto e = JsonForm::Read(json, "Limit", model.Limit)) return e;
        if (auto e = JsonForm::Read(json, "RewardType", model.RewardType)) return e;
        if (auto e = JsonForm::Read(json, "Value", model.Value)) return e;
        value = std::move(model);
        return std::nullopt;
    });
}

}  // namespace TesselClientApi::Nimbrel

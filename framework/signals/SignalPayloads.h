#pragma once

// Payload types that the signals carry but whose owners come later (chests,
// heirlooms, analytics events, the profile, the store, the backend account).
// They are only declared here so the signals need not change when the owners
// define them. Each definition must match its declaration below: the same
// namespace, `class`, and for the enumerations the same underlying type.
//
// How signals hold them:
// - by value: the enumerations (an opaque enum is a complete type);
// - std::shared_ptr: objects a handler may keep or queue after the fire
//   (analytics events, heirloom models, profile records, server game data);
// - plain pointer, not owning: objects with a long-lived owner that handlers
//   use only during the fire (the tick's TimeData, keeper rows, purchase and
//   store product records).

// regular = 0, silver = 1, gold = 2.
enum class ChestTypes : int;

namespace TesselClientApi::Nimbrel::Accounts {
// The backend account role: Player = 0, Tester = 1.
enum class Role : int;
}  // namespace TesselClientApi::Nimbrel::Accounts

// The tick data of TimeService (DeltaTime, Time). TimeService names it as its
// nested type with `using TimeData = ::TimeData;`.
class TimeData;

// A keeper row of a purchasable or ownable thing.
class Modification;

// The purchaser's record of one registered store product.
class PurchaseProduct;

// The store's own record of a product, as the store reports a purchase.
class StoreProduct;

namespace Models {
class HeirloomModel;
}  // namespace Models

namespace Network::Events {
class GameEvent;
}  // namespace Network::Events

namespace Data {
class PlayerData;
class GameData;
}  // namespace Data

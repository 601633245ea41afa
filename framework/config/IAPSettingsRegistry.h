/*
 * Declares the shop product list and the donor list that supplies its SKUs. An IAPDataRegistry
 * holds id and SKU pairs for one environment, and IAPSettingsRegistry copies those SKUs into its
 * own rows through UpdateEnvironmentData. The two sides are linked only by id, so a SKUData row
 * must carry the same Id as the IAPSettings row it is meant for.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/TypeInfo.h"
#include "framework/config/EnvironmentRegistryListBase.h"
#include "framework/config/IRegistryData.h"
#include "framework/config/RegistryListBase.h"

namespace Data {

// One shop product: the shop modification it grants and the store's SKU.
class IAPSettings : public Config::IRegistryData {
public:
    enum class MarketType : int32_t { android = 0, apple = 1, Generic = 2 };

    std::string Id;
    std::string Name;
    std::string SKU;
    std::string PayloadId;
    std::string GetId() const override { return Id; }
    static void Describe(engine::reflect::TypeBuilder<IAPSettings>& type);
};

}  // namespace Data

namespace Config {

class SKUData : public IRegistryData {
public:
    std::string Id;
    std::string SKU;
    std::string GetId() const override { return Id; }
    static void Describe(engine::reflect::TypeBuilder<SKUData>& type);
};

class IAPDataRegistry : public RegistryListBase<SKUData> {
public:
    const std::string& Environment() const { return _environment; }
    static void Describe(engine::reflect::TypeBuilder<IAPDataRegistry>& type);

private:
    // Copied into the product registry's EnvironmentRegistryName by UpdateEnvironmentData, which
    // records where the SKUs came from.
    std::string _environment;
};

class IAPSettingsRegistry : public EnvironmentRegistryListBase<IAPDataRegistry, Data::IAPSettings> {
public:
    // Changes this registry's rows in place; the donor is only read.
    void UpdateEnvironmentData(const IAPDataRegistry& donorDataRegistry) override;
    // The store's public key (PEM) that purchase receipts are checked against.
    const std::string& StorePublicKey() const { return _storePublicKey; }
    static void Describe(engine::reflect::TypeBuilder<IAPSettingsRegistry>& type);

private:
    std::string _storePublicKey;
};

}  // namespace Config

/*
 * Describes the shop products and fills in their store SKUs from a donor registry for one
 * environment. The products stay as they are and only their SKU is overwritten, matched by id. The
 * outcome of each row is gathered into one text and logged at the end.
 */
#include "framework/config/IAPSettingsRegistry.h"

#include "framework/log/Log.h"

namespace Data {

void IAPSettings::Describe(engine::reflect::TypeBuilder<IAPSettings>& type) {
    type.Field("Id", &IAPSettings::Id)
        .Field("Name", &IAPSettings::Name)
        .Field("SKU", &IAPSettings::SKU)
        .Field("PayloadId", &IAPSettings::PayloadId);
}

}  // namespace Data

namespace Config {

void SKUData::Describe(engine::reflect::TypeBuilder<SKUData>& type) {
    type.Field("Id", &SKUData::Id).Field("SKU", &SKUData::SKU);
}

void IAPDataRegistry::Describe(engine::reflect::TypeBuilder<IAPDataRegistry>& type) {
    type.Field("_environment", &IAPDataRegistry::_environment).Field("RegistryItems", &IAPDataRegistry::RegistryItems);
}

// Walks the product rows, not the donor's, so a donor entry with no matching product is ignored. A
// product the donor lacks keeps the SKU it already had and gets an error line in the log.
void IAPSettingsRegistry::UpdateEnvironmentData(const IAPDataRegistry& donorDataRegistry) {
    std::string outcome;
    for (Data::IAPSettings& row : RegistryItems) {
        const SKUData* sku = donorDataRegistry.GetById(row.Id);
        if (sku) {
            row.SKU = sku->SKU;
            outcome += row.Id + " sku was SUCCESSFULLY loaded\n";
        } else {
            outcome += "[Error]" + row.Id + " sku loading was FAILED\n";
        }
    }
    Utils::Log().IAP(outcome).PrintLog();
    // The environment name is taken over even when some rows found no SKU.
    EnvironmentRegistryName = donorDataRegistry.Environment();
}

void IAPSettingsRegistry::Describe(engine::reflect::TypeBuilder<IAPSettingsRegistry>& type) {
    type.Field("RegistryItems", &IAPSettingsRegistry::RegistryItems)
        .Field("_storePublicKey", &IAPSettingsRegistry::_storePublicKey);
}

}  // namespace Config

/*
 * Copies a settings row into the model's constant fields and keeps a DontShowChest chest from ever
 * changing its state.
 */
#include "economy/chests/ChestModel.h"

ChestModel::ChestModel(const Data::ChestSettings& settings)
    : AppearingTimeInSeconds(settings.AppearingTime),
      LifeTimeInSeconds(settings.LifeTime),
      ChestData(settings.ChestDatas),
      ChestReward(settings.ChestRewards),
      ChestType(settings.Type),
      DontShowChest(settings.DontShowChest) {}

void ChestModel::SetState(bool newState) {
    if (DontShowChest) return;
    _isActive.SetValue(newState);
}

#pragma once

#include <memory>
#include <string>

#include "framework/keepers/Resource.h"

// One line of a battle's result popup.
struct RewardResultData {
    std::shared_ptr<::Resource> Resource;
    float Ammount = 0;
    std::string Localization;
    bool IsThatAHeirloom = false;
};

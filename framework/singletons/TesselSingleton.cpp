#include "framework/singletons/TesselSingleton.h"

namespace SingletonTexts {

std::string AlreadyDestroyedOnQuit(const std::string& typeName) {
    return "[Singleton] Instance '" + typeName + "' already destroyed on application quit. Won't create again - returning null.";
}

// The double blank before the dash is part of the text.
const char* const MoreThanOne =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene might fix it.";

std::string CreatedObjectName(const std::string& typeName) { return "(singleton) " + typeName; }

}  // namespace SingletonTexts

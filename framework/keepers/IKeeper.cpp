/*
 * Looks keepers up by class name through a short-lived registry object; the pointer returned is to
 * the keeper's singleton, which outlives that object.
 */
#include "framework/keepers/IKeeper.h"

namespace KeeperClasses {

IKeeper* Find(const std::string& className) {
    std::unique_ptr<KeeperClass> keeperClass = engine::reflect::ClassRegistry<KeeperClass>::Create(className);
    return keeperClass ? &keeperClass->Instance() : nullptr;
}

bool Contains(const std::string& className) {
    return engine::reflect::ClassRegistry<KeeperClass>::Contains(className);
}

}  // namespace KeeperClasses

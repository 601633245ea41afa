#pragma once

#include <memory>

class KeeperItem;
namespace engine {
class GameObject;
}

// A list cell bound to one query item.
class IQueryObjectSetter {
public:
    virtual ~IQueryObjectSetter() = default;
    // The item the cell shows; the lists match cells to items through it.
    virtual std::shared_ptr<KeeperItem> GetResultObject() = 0;
    // Binds the cell to item and refreshes its view.
    virtual void UpdateData(const std::shared_ptr<KeeperItem>& item) = 0;
    // Destroys the cell's object at the end of the frame.
    virtual void SelfDestroy() = 0;
    // The cell's object; null once the cell is destroyed.
    virtual engine::GameObject* GetCellObject() = 0;
    virtual void FirstTimeShow(bool isShow) = 0;
    virtual void Selected(bool isSelected) = 0;
    virtual void BuySuccess() = 0;
};

// A row that can be greyed out as a whole (effect rows).
class IDeactivatableObjectSetter {
public:
    virtual ~IDeactivatableObjectSetter() = default;
    virtual void SetActive(bool active) = 0;
};

// A row that can show an effect's raw amount instead of the computed one.
class IAlwaysShowObjectSetter {
public:
    virtual ~IAlwaysShowObjectSetter() = default;
    virtual void SetIsAlwaysShow(bool isAlwaysShow) = 0;
};

#pragma once

#include "engine/core/Component.h"
#include "ui/lists/UIPresenter.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// The quest list's presenter. A legacy reset does not refresh it: the home
// window clears and refills its rows itself then.
class QuestPresenter : public UIPresenter {
public:
    static void Describe(engine::reflect::TypeBuilder<QuestPresenter>& type);

protected:
    bool RefreshesOnChangeAll() const override { return false; }
};

// Marks the quest icon inside a row's left half, for the tutorial to point at.
class QuestIconImage : public engine::Component {
public:
    static void Describe(engine::reflect::TypeBuilder<QuestIconImage>& type);
};

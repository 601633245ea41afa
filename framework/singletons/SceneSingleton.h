/*
 * Gives a scene component class one shared instance, found in the scene or created on demand. The
 * handle and the destroyed flag sit in one static state for each T, which Instance() reads and
 * OnDestroy() changes.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/di/TypeName.h"

namespace Analytics {

namespace SceneSingletonTexts {
// T's name without its namespaces.
std::string ShortTypeName(const std::string& fullName);
std::string IsDestroyed(const std::string& typeName);
}  // namespace SceneSingletonTexts

// A scene component that exists once. After any T is destroyed, Instance()
// is null until Reset().
template <typename T>
class SceneSingleton : public engine::Component {
public:
    static T* Instance() {
        State& s = GetState();
        // Tested before the search, so a T still in the scene is not picked up after the flag is
        // set.
        if (s.isDestroyed) {
            engine::Debug::Log(SceneSingletonTexts::IsDestroyed(engine::di::TypeName<T>()));
            return nullptr;
        }
        if (!s.instance) {
            if (T* found = engine::FindObjectOfType<T>()) {
                s.instance = found;
            } else {
                engine::GameObject& holder =
                    engine::GameObject::Create(SceneSingletonTexts::ShortTypeName(engine::di::TypeName<T>()));
                engine::SceneManager::DontDestroyOnLoad(holder);
                s.instance = &holder.AddComponent<T>();
            }
        }
        return s.instance.Get();
    }

    // Clears only the handle and the flag. No object is destroyed, so the next Instance() can find
    // the same T again.
    static void Reset() {
        State& s = GetState();
        s.instance.Reset();
        s.isDestroyed = false;
    }

protected:
    // The destruction hook. Classes that override it call this base.
    void OnDestroy() override {
        State& s = GetState();
        // The flag is set only if a live instance was stored. A T destroyed before anyone read
        // Instance() leaves the state alone, and a later read still searches or creates.
        if (T* current = s.instance.Get()) {
            engine::Destroy(current);
            s.instance.Reset();
            s.isDestroyed = true;
        }
    }

private:
    struct State {
        engine::Handle<T> instance;
        bool isDestroyed = false;
    };

    static State& GetState() {
        static State state;
        return state;
    }
};

}  // namespace Analytics

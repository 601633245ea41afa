#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "framework/singletons/TesselSingleton.h"
#include "ui/navigation/NavigationPanel.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// The screen's root canvas and the references to the main screen's parts that
// the tutorial and the purchase effects need. The resource lists and panel
// belong to screens built later; they are plain scene objects here.
class UIRoot final : public TesselSingleton<UIRoot> {
public:
    engine::Handle<engine::GameObject> CraftedResourceListCreator;
    engine::Handle<engine::GameObject> RawResourceListCreator;
    engine::Handle<engine::GameObject> ResourcesPanel;
    engine::Handle<::NavigationPanel> NavigationPanel;
    engine::Handle<engine::Camera> ParticleCamera;
    engine::Handle<engine::Camera> MainCamera;
    engine::Handle<engine::Button> RightArrow;
    engine::Handle<engine::Button> LeftArrow;

    engine::Canvas* GetCanvas() const { return GetComponent<engine::Canvas>(); }
    // The viewport point (0..1, y up) of a world position of the UI.
    engine::Vector3 ConvertToScreen(engine::Vector3 uiPosition) const;

    static void Describe(engine::reflect::TypeBuilder<UIRoot>& type);
};

// Keeps a panel inside the device's safe area and follows orientation changes.
class SafeAreaView final : public engine::Component {
public:
    engine::Handle<engine::RectTransform> _rectTransform;
    float _timeInterval = 0.5f;

    void Refresh();
    static engine::Rect GetSafeArea();

    static void Describe(engine::reflect::TypeBuilder<SafeAreaView>& type);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine Watch();
    int _deviceOrientation = -1;
};

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/services/IOverlayControl.h"
#include "framework/services/ITutorial.h"
#include "framework/singletons/TesselSingleton.h"
#include "tutorial/HighlightBase.h"
#include "tutorial/TutorialStep.h"
#include "ui/popups/InfoPopup.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
namespace engine::di {
class SignalBus;
}
class Tutorial;

// Base of the full-screen overlays.
class Overlay : public engine::Component {
public:
    static void Describe(engine::reflect::TypeBuilder<Overlay>& type);
};

// Dims the screen, cuts a hole over what the step points at, lets taps
// through only inside it, points at it with an arrow and shows the step's text.
class TutorialOverlay : public Overlay, public Services::ITutorialOverlay {
public:
    static constexpr const char* ClassName = "TutorialOverlay";
    static constexpr float HighlightIncrease = 1.75f;
    static constexpr const char* bottomType = "Bottom";
    static constexpr const char* topType = "Top";
    static constexpr const char* leftType = "Left";
    static constexpr const char* rightType = "Right";
    // How long a step that needs a tap may point at nothing before it is ended.
    static constexpr double UnreachableSeconds = 3.0;
    // No cut-out anywhere on the screen.
    static constexpr engine::Vector4 NoHighlight{10, 10, 1, 1};
    static constexpr engine::Vector4 NoSecondHighlight{100, 100, 100, 100};

    float ZPos = 0;
    engine::Handle<InfoPopup> _infoPopup;
    engine::Handle<engine::Text> _skipLabel;
    engine::Handle<engine::RectTransform> _rightCollider;
    engine::Handle<engine::RectTransform> _leftCollider;
    engine::Handle<engine::RectTransform> _bottomCollider;
    engine::Handle<engine::RectTransform> _topCollider;
    engine::Handle<engine::Image> _background;
    engine::Handle<engine::Image> _arrow;
    std::shared_ptr<engine::Texture2D> _circleTexture;
    std::shared_ptr<engine::Texture2D> _rectTexture;
    engine::Handle<engine::RectTransform> _anchorTop;
    engine::Handle<engine::RectTransform> _anchorBottom;
    engine::Handle<engine::Button> _openBugReporterButtonArea;

    // The kept cut-out of a KeepHighlightRect step, for the step after it.
    static inline engine::Vector4 _targetHighlight2{0, 0, 0, 0};
    static inline int32_t _keepHighlightStep = 0;

    // Given by the overlay control before the first step.
    void Setup(engine::di::SignalBus* signalBus, Tutorial* tutorial);

    void SetToTutorialStep(const Services::ITutorialStep& step) override;
    void SetToTutorialStep(const std::shared_ptr<TutorialStep>& step);
    const std::shared_ptr<TutorialStep>& CurrentStep() const { return _currentStep; }

    // The element's rect in world units, moved by the current step's pivot.
    engine::Rect GetRect(const engine::RectTransform& transform) const;
    // In viewport units (0..1, origin bottom left).
    engine::Rect NormalizedRect(const engine::RectTransform& transform) const;
    engine::Vector4 CutoutOf(const engine::Rect& normalized) const;

    static void Describe(engine::reflect::TypeBuilder<TutorialOverlay>& type);
    static void ResetKeptHighlight();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetText();
    void SetStepType();
    void SetHighlight();
    void SetDefaultHighlight();
    void SetCutouts(const HighlightBase::Rects& rects);
    void SetMaterial(engine::Vector4 p1, engine::Vector4 p2);
    void SetBlockers(const engine::Rect& normalized);
    void SetArrow(const engine::Rect& normalized);
    void WatchUnreachable(bool found);

    std::shared_ptr<TutorialStep> _currentStep;
    std::unique_ptr<HighlightBase> _cachedHighlight;
    std::optional<HighlightBase::Rects> _rectToHighlight;
    engine::Handle<engine::RectTransform> arrowRectComp;
    engine::Handle<engine::RectTransform> overlayRectComp;
    engine::di::SignalBus* signalBus = nullptr;
    Tutorial* tutorial = nullptr;
    bool materialCopied = false;
    std::optional<double> nothingFoundSince;
};

// Shows one full-screen overlay at a time, made from "GUI/Overlays/<class>".
class OverlayControl final : public TesselSingleton<OverlayControl> {
public:
    static constexpr const char* ModificatorWindowsPath = "GUI/Overlays";

    void Construct(engine::di::SignalBus& signalBus, Services::ITutorial& tutorial);

    template <typename T>
    T* ShowOverlay() {
        return dynamic_cast<T*>(ShowOverlay(std::string(T::ClassName)));
    }
    Overlay* ShowOverlay(const std::string& className);
    // Four frames later the overlay current then is deactivated.
    void HideOverlay();
    Overlay* CurrentOverlay() const { return _currentOverlay.Get(); }

    // An object under parent, last among its children and covering it, holding the control.
    static OverlayControl& CreateIn(engine::GameObject& parent);

    static void Describe(engine::reflect::TypeBuilder<OverlayControl>& type);

private:
    engine::Routine HideLater();

    engine::Handle<Overlay> _currentOverlay;
    engine::di::SignalBus* signalBus = nullptr;
    Tutorial* tutorial = nullptr;
};

// What App asks of the overlays, through the live overlay control.
class OverlayControlService final : public Services::IOverlayControl {
public:
    Services::ITutorialOverlay* ShowTutorialOverlay() override;
    void HideOverlay() override;
};

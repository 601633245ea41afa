/*
 * Turns a spinner image and blocks the screen until the popup closes or times out. OnCreated
 * starts an endless tween and the time-out coroutine; Clear ends both and is shared by TimeOut and
 * Close. After a time-out alone the popup is still open and still counted by its controller.
 */
#include "ui/popups/LoadingImagePopup.h"

#include "engine/anim/TweenExtensions.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/di/SignalBus.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/RectTransform.h"
#include "framework/signals/ViewSignals.h"

void LoadingImagePopup::Construct(engine::di::SignalBus& signalBus) {
    _signalBus = &signalBus;
    // The listener captures this, so AddTo ties the subscription to the popup's lifetime. The
    // signal goes through Close and is refused while AllowClosing is false.
    signalBus.Subscribe<Signals::ViewSignals::RemoveLoadingPopup>([this] { Close(); }).AddTo(*this);
}

void LoadingImagePopup::OnCreated() {
    BasePopup::OnCreated();
    if (engine::Image* image = _loadingImage.Get()) {
        if (engine::RectTransform* rect = engine::RectTransform::Of(image->GetGameObject())) {
            // The duration covers one loop, so a larger _rotateSpeed turns more slowly. A full 360
            // ends where it began and loops smoothly; 90 would jump back at each restart.
            engine::Tween& spin = engine::DOLocalRotate(*rect, {0, 0, -static_cast<float>(_angle)},
                                                        static_cast<float>(_rotateSpeed),
                                                        engine::RotateMode::FastBeyond360);
            spin.SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Restart).SetUpdate(true);
            _imageSequence = &spin;
        }
    }
    _timeoutStream = StartCoroutine(TimeOut());
}

engine::Routine LoadingImagePopup::TimeOut() {
    co_await engine::WaitForSecondsRealtime(_timeout);
    Clear();
}

void LoadingImagePopup::Clear() {
    if (engine::Tween* spin = _imageSequence.Get()) spin->Kill();
    // Both handles are reset, so a second Clear, from Close after the time-out, finds nothing to
    // stop.
    _imageSequence = nullptr;
    if (_timeoutStream) StopCoroutine(_timeoutStream);
    _timeoutStream = {};
    if (engine::Image* image = _loadingImage.Get()) {
        if (engine::RectTransform* rect = engine::RectTransform::Of(image->GetGameObject())) {
            rect->SetLocalEulerAngles({0, 0, 0});
        }
    }
    if (engine::Image* block = _blockImage.Get()) block->SetEnabled(false);
}

void LoadingImagePopup::Close() {
    // Checked before Clear, or a refused close would stop the spinner of a popup that stays on
    // screen.
    if (!AllowClosing) return;
    Clear();
    BasePopup::Close();
}

void LoadingImagePopup::Describe(engine::reflect::TypeBuilder<LoadingImagePopup>& type) {
    type.Base<BasePopup>()
        .Field("_loadingImage", &LoadingImagePopup::_loadingImage)
        .Field("_blockImage", &LoadingImagePopup::_blockImage)
        .Field("_rotateSpeed", &LoadingImagePopup::_rotateSpeed)
        .Field("_angle", &LoadingImagePopup::_angle)
        .Field("_timeout", &LoadingImagePopup::_timeout);
}

REGISTER_TEMPLATE_COMPONENT(LoadingImagePopup);

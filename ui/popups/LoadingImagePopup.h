#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "ui/popups/BasePopup.h"

namespace engine::di {
class SignalBus;
}

// A blocking spinner while a store purchase is under way. After the time-out
// the spin stops and taps reach the screen again, but the popup stays until
// the purchase's signal, the back key or its close button closes it.
class LoadingImagePopup : public BasePopup {
public:
    engine::Handle<engine::Image> _loadingImage;
    engine::Handle<engine::Image> _blockImage;
    // Seconds per turn, degrees per turn, and the time-out in seconds.
    int _rotateSpeed = 1;
    int _angle = 360;
    float _timeout = 20;

    void Construct(engine::di::SignalBus& signalBus);
    void Clear();
    void Close() override;
    bool Spinning() const { return _imageSequence.IsAlive(); }

    static void Describe(engine::reflect::TypeBuilder<LoadingImagePopup>& type);

protected:
    void OnCreated() override;

private:
    engine::Routine TimeOut();

    engine::di::SignalBus* _signalBus = nullptr;
    engine::Handle<engine::Tween> _imageSequence;
    engine::RoutineHandle _timeoutStream;
};

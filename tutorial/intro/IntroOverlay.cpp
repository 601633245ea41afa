/*
 * Shows a list of pictures one after another by tinting a single image. OnEnable puts up the first
 * sprite once; from then on Update does all the work with an index, a bright or dark phase flag
 * and a timer that restarts at each change of phase. Sprites are swapped only at the end of a dark
 * phase, which hides the change. An index past the last picture marks the end and leaves Update
 * idle.
 */
#include "tutorial/intro/IntroOverlay.h"

#include <algorithm>
#include <string>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Input.h"

void IntroOverlay::OnEnable() {
    // Enabling the overlay again resumes the show where it stood instead of putting the first
    // picture back. Images has to be filled before the first enabling for that picture to be set
    // here.
    if (started) return;
    started = true;
    if (engine::Image* holder = ImageHolder.Get(); holder && !Images.empty()) holder->SetSprite(Images.front());
    showing = true;
}

void IntroOverlay::Update() {
    engine::Image* holder = ImageHolder.Get();
    if (!holder || _currentImage < 0 || _currentImage >= static_cast<int32_t>(Images.size()) ||
        !Images[static_cast<std::size_t>(_currentImage)])
        return;
    const float dt = engine::Time::DeltaTime();
    // Covers a share of the remaining gap, so the tint moves fast at first and then settles: 0.02
    // s at speed 2 closes 4% of it. The clamp keeps a long frame from overshooting the target.
    const float t = std::clamp(dt * AnimationSpeed, 0.f, 1.f);
    const engine::Color target = showing ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
    const engine::Color now = holder->GetColor();
    holder->SetColor({now.r + (target.r - now.r) * t, now.g + (target.g - now.g) * t, now.b + (target.b - now.b) * t,
                      now.a + (target.a - now.a) * t});
    if (showing) {
        // A held pointer cuts short only the bright phase; the darkening still takes its full
        // time. With the defaults an untouched picture lasts about 3 + 1 seconds.
        if (_elapsed > SwitchTime || engine::Input::GetMouseButton(0)) {
            _elapsed = 0;
            showing = false;
        }
    } else if (_elapsed > DarkeningTime) {
        showing = true;
        ++_currentImage;
        _elapsed = 0;
        if (_currentImage < static_cast<int32_t>(Images.size())) {
            holder->SetSprite(Images[static_cast<std::size_t>(_currentImage)]);
        } else {
            // The index now equals the picture count, so the check at the top stops later updates
            // and Finished is raised once.
            Finished.Invoke([](const std::string& what) { engine::Debug::LogError("[IntroOverlay] " + what); });
            return;
        }
    }
    _elapsed += dt;
}

void IntroOverlay::Describe(engine::reflect::TypeBuilder<IntroOverlay>& type) {
    type.Base<Overlay>()
        .Field("SwitchTime", &IntroOverlay::SwitchTime)
        .Field("DarkeningTime", &IntroOverlay::DarkeningTime)
        .Field("AnimationSpeed", &IntroOverlay::AnimationSpeed)
        .Field("Images", &IntroOverlay::Images)
        .Field("ImageHolder", &IntroOverlay::ImageHolder);
}

REGISTER_TEMPLATE_COMPONENT(IntroOverlay);

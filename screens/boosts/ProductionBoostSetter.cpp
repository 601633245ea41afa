/*
 * Shows the time left of the production boost and hides its own object when none remains. The
 * timer drives Tick, which reads the inventory, rewrites the text and passes the result to
 * Activate, which also tells listeners.
 */
#include "screens/boosts/ProductionBoostSetter.h"

#include <cmath>

#include "economy/inventory/InventoryBridge.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Format.h"
#include "framework/time/Timer.h"

std::string ProductionBoostSetter::TimeLeftText(float seconds) {
    // Rounding comes before the split, so the seconds never read 60: 3599.6 becomes 3600 and
    // prints "01:00:00", while 75.4 prints "1:15".
    const long long total = std::llround(std::max(0.0f, seconds));
    const long long hours = total / 3600;
    const long long minutes = total % 3600 / 60;
    const long long secs = total % 60;
    if (hours == 0) return engine::text::Format("{0}:{1:00}", minutes, secs);
    return engine::text::Format("{0:00}:{1:00}:{2:00}", hours, minutes, secs);
}

void ProductionBoostSetter::Awake() {
    // The timer, not Update: the setter hides its own object while no boost runs.
    if (Timer::isInstanceInited())
        tickHandle = Timer::Instance()->SubscribeForEvent(TimerEventType::Tick, [this](const TimerEventArgs&) { Tick(); });
}

void ProductionBoostSetter::OnDestroy() {
    // A zero handle means Awake never subscribed.
    if (tickHandle && Timer::isInstanceInited()) Timer::Instance()->UnSubscribeFromEvent(TimerEventType::Tick, tickHandle);
    tickHandle = 0;
}

void ProductionBoostSetter::OnEnable() {
    // Activate(true) switches this object on again, which can bring OnEnable back; the flag keeps
    // that from hiding it at once.
    if (started) return;
    started = true;
    Activate(false);
}

void ProductionBoostSetter::Tick() {
    InventoryBridge& inventory = InventoryBridge::Instance();
    // Without the item, the text and visibility stay as they were.
    if (!inventory.GetById("BoostTime")) return;
    const float left = inventory.GetCountOf("BoostTime");
    const bool shown = left > 0;
    prodText = TimeLeftText(left);
    if (engine::Text* text = TimeText.Get()) text->SetText(prodText);
    Activate(shown);
}

void ProductionBoostSetter::Activate(bool shown) {
    _doWeShow = shown;
    if (engine::Image* glow = BoostGlow.Get()) glow->GetGameObject().SetActive(shown);
    GetGameObject().SetActive(shown);
    ActivateBoostEvent.Invoke({}, shown);
}

void ProductionBoostSetter::Describe(engine::reflect::TypeBuilder<ProductionBoostSetter>& type) {
    type.Field("TimeText", &ProductionBoostSetter::TimeText).Field("BoostGlow", &ProductionBoostSetter::BoostGlow);
}

REGISTER_TEMPLATE_COMPONENT(ProductionBoostSetter);

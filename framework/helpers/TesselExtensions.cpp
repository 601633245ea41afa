#include "framework/helpers/TesselExtensions.h"

#include <cstdio>

namespace Utils {

std::string TesselExtensions::GetHex(const engine::Color& color) {
    engine::Color32 c = color.ToColor32();
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return text;
}

engine::Routine TesselExtensions::DoLaterEnumerator(float delay, std::function<void()> callback) {
    co_await engine::WaitForSeconds(delay);
    if (callback) callback();
}

engine::Routine TesselExtensions::DoLaterEnumerator(std::function<void()> callback) {
    co_await engine::NextFrame{};
    if (callback) callback();
}

engine::RoutineHandle TesselExtensions::DoLater(engine::Component& component, float delay, std::function<void()> callback) {
    return component.StartCoroutine(DoLaterEnumerator(delay, std::move(callback)));
}

engine::RoutineHandle TesselExtensions::DoLater(engine::Component& component, std::function<void()> callback) {
    return component.StartCoroutine(DoLaterEnumerator(std::move(callback)));
}

}  // namespace Utils

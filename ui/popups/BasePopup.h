#pragma once

#include <any>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "framework/session/IPopupsController.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class PopupsController;

// The base of every popup: the close rules (close button, back key, a flag
// that forbids closing) and the data the opener handed over.
class BasePopup : public engine::Component, public virtual Session::IBasePopup {
public:
    std::any additionallyData;
    // While false, Close does nothing.
    bool AllowClosing = true;
    engine::Handle<engine::RectTransform> _content;

    // Runs once, on the first Close that goes through; the handlers are dropped then.
    void AddClosed(std::function<void()> handler) { closed.push_back(std::move(handler)); }
    void ClearClosed() { closed.clear(); }

    void SetHeight(float height);
    void OnCloseBtnClick() { Close(); }
    // Refused while AllowClosing is false; otherwise OnClosed, the object is
    // destroyed, the Closed handlers run once and the click sound plays.
    void Close() override;
    // Closed and on its way out (the object goes at the end of the frame).
    bool IsClosed() const { return closedOnce; }

    static void Describe(engine::reflect::TypeBuilder<BasePopup>& type);

protected:
    // The creation hook: runs when the popup object is made (overrides run the base first).
    virtual void OnCreated() {}
    virtual void OnClosed() {}
    // The per-frame step: the back key. Popups with their own step replace it.
    virtual void PopupUpdate();

    void Awake() override;
    void Update() override { PopupUpdate(); }
    void OnDestroy() override;

private:
    friend class PopupsController;
    void ReportClosed();

    // The controller that counted this popup (a PopupsController).
    engine::Handle<engine::Component> controller;
    std::vector<std::function<void()>> closed;
    bool counted = false;
    bool closedOnce = false;
    // A window change closes popups without the click sound.
    bool silentClose = false;
};

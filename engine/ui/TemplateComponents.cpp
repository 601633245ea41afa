/*
 * Adds the engine's UI component classes to the ComponentClasses registry, one Register call for
 * each concrete type. The class is passed as a template argument, so the headers above supply the
 * full definitions, and a new UI component needs both its include and its line below before
 * templates can name it.
 */
#include "engine/assets/ComponentClasses.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ScrollSnapPicker.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// Every engine UI class a template may name, registered here and nowhere else.
void RegisterEngineUiComponents() {
    // Base classes such as Graphic and Selectable have no line of their own; only classes derived
    // from them are entered.
    ComponentClasses::Register<Canvas>();
    ComponentClasses::Register<CanvasGroup>();
    ComponentClasses::Register<Image>();
    ComponentClasses::Register<RawImage>();
    ComponentClasses::Register<Text>();
    ComponentClasses::Register<Mask>();
    ComponentClasses::Register<RectMask2D>();
    ComponentClasses::Register<Button>();
    ComponentClasses::Register<Toggle>();
    ComponentClasses::Register<ToggleGroup>();
    ComponentClasses::Register<InputField>();
    ComponentClasses::Register<ScrollRect>();
    ComponentClasses::Register<ScrollSnapPicker>();
    ComponentClasses::Register<HorizontalLayoutGroup>();
    ComponentClasses::Register<VerticalLayoutGroup>();
    ComponentClasses::Register<GridLayoutGroup>();
    ComponentClasses::Register<LayoutElement>();
    ComponentClasses::Register<ContentSizeFitter>();
}

}  // namespace engine

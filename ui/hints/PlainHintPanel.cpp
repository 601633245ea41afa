/*
 * Shows one modification in a simple panel and makes it the current selection. FillData does the
 * work and may be called again for another row; it keeps a shared reference to what it shows.
 */
#include "ui/hints/PlainHintPanel.h"

#include "economy/modifications/Modification.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/reflect/TypeInfo.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "ui/lists/SelectedModificationHolder.h"
#include "framework/localization/LocalizedText.h"

// Null still counts as a fill: it drops the previous modification and passes an empty id to both
// labels, but leaves the icon's sprite and the global selection as they were.
void PlainHintPanel::FillData(const std::shared_ptr<Modification>& modification) {
    shown = modification;
    ++fills;
    LocalizedText::SetId(_title.Get(), modification ? modification->NameLocId : std::string());
    LocalizedText::SetId(_description.Get(), modification ? modification->DescriptionLocId : std::string());
    if (engine::Image* icon = _icon.Get(); icon && modification)
        icon->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(modification->IconId, true, false,
                                                                      modification->ModificationType));
    // Detail panels select what they show.
    if (modification) SelectedModificationHolder::Select(modification);
}

void PlainHintPanel::Describe(engine::reflect::TypeBuilder<PlainHintPanel>& type) {
    // Only the three widgets come from the template; the setter, width and fill count are set at
    // run time.
    type.Field("_title", &PlainHintPanel::_title)
        .Field("_description", &PlainHintPanel::_description)
        .Field("_icon", &PlainHintPanel::_icon);
}

REGISTER_TEMPLATE_COMPONENT(PlainHintPanel);

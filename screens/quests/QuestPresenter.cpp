/*
 * Registers the presenter and the icon marker as template components; the marker has no fields for
 * a template to fill.
 */
#include "screens/quests/QuestPresenter.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/reflect/TypeInfo.h"

void QuestPresenter::Describe(engine::reflect::TypeBuilder<QuestPresenter>& type) { type.Base<UIPresenter>(); }

void QuestIconImage::Describe(engine::reflect::TypeBuilder<QuestIconImage>&) {}

REGISTER_TEMPLATE_COMPONENT(QuestPresenter);
REGISTER_TEMPLATE_COMPONENT(QuestIconImage);

/*
 * Ties the list and cell classes into the program by taking the address of each one's Describe
 * function. A class that templates name but no code refers to could otherwise be dropped by the
 * linker, along with its registration.
 */
#include "ui/lists/ListClasses.h"

#include <tuple>

#include "ui/hints/HintSequenceBehavour.h"
#include "ui/hints/OpenHintCellButton.h"
#include "ui/hints/PlainHintPanel.h"
#include "ui/hints/TechnologyHints.h"
#include "ui/lists/ModificationRuleLists.h"
#include "ui/lists/ModificatorsPackCtrl.h"
#include "ui/lists/UIPresenter.h"
#include "ui/lists/UIQuerryBaseObjectSetter.h"
#include "ui/lists/UIQueryListCreator.h"
#include "ui/lists/UIQueryPairListCreator.h"

void KeepListClassesLinked() {
    // Nothing is called through this tuple; the addresses alone create the references. A new class
    // that only templates name needs an entry here.
    [[maybe_unused]] static const auto classes = std::make_tuple(
        &UIPresenter::Describe, &UIQueryListCreator::Describe, &UIQuerryBaseObjectSetter::Describe,
        &UIQuerySimpleObjectSetter::Describe, &UIQueryImageByIdSetter::Describe, &UIQueryPairListCreator::Describe,
        &UIQueryJobsListCreator::Describe, &ModificatorsPackCtrl::Describe, &ShipsModificatorsPackCtrl::Describe,
        &TrainsModificatorsPackCtrl::Describe, &HintSequenceBehavour::Describe, &OpenHintCellButton::Describe,
        &PlainHintPanel::Describe, &ModificationBuyRuleSetter::Describe, &ModificationEffectSetter::Describe,
        &ModificationBuyRulesList::Describe, &ModificationEffectsList::Describe,
        &OpenTechHintCellButton::Describe, &TechnologiesHint::Describe, &TechnologiesHintSequenceBehavour::Describe);
}

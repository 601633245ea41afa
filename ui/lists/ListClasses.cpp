#include "ui/lists/ListClasses.h"

#include <tuple>

#include "ui/lists/UIPresenter.h"
#include "ui/lists/UIQuerryBaseObjectSetter.h"
#include "ui/lists/UIQueryListCreator.h"

void KeepListClassesLinked() {
    [[maybe_unused]] static const auto classes =
        std::make_tuple(&UIPresenter::Describe, &UIQueryListCreator::Describe, &UIQuerryBaseObjectSetter::Describe,
                        &UIQuerySimpleObjectSetter::Describe, &UIQueryImageByIdSetter::Describe);
}

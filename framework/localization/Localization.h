#pragma once

#include <memory>
#include <string>

#include "framework/keepers/KeeperItem.h"

// One text in one language; the row's Id is the text's localisation id.
class Localization final : public KeeperItem {
public:
    // A note; the language popup also tags the rows naming selectable languages with it.
    std::string DebugDescription;
    // The row's language code, e.g. "en".
    std::string Language;
    // May hold placeholders, filled by LocalizationKeeper::Format.
    std::string Text;

    std::unique_ptr<KeeperItem> Clone() const override;

    static void Describe(engine::reflect::TypeBuilder<Localization>& type);
};

#pragma once

#include "tutorial/HighlightBase.h"

// The finders the tutorial table may name, each a small lookup over the
// current window, the popup layer or the screen root.
#define TUTORIAL_FINDER(Name)                      \
    class Name final : public HighlightBase {      \
    public:                                        \
        std::optional<Rects> Get() override;       \
    }

TUTORIAL_FINDER(ArrowHighlight);
TUTORIAL_FINDER(CraftHighlight);
TUTORIAL_FINDER(HighlightClaimButton);
TUTORIAL_FINDER(HighlightExpeditionStart);
TUTORIAL_FINDER(HighlightFireButton);
TUTORIAL_FINDER(HighlightHelpButton);
TUTORIAL_FINDER(HighlightModification);
TUTORIAL_FINDER(HighlightModificationRow);
TUTORIAL_FINDER(HighlightPopup);
TUTORIAL_FINDER(HighlightPopupText);
TUTORIAL_FINDER(HighlightProduction);
TUTORIAL_FINDER(HighlightQuest);
TUTORIAL_FINDER(HighlightRawResource);
TUTORIAL_FINDER(HighlightRewardResource);
TUTORIAL_FINDER(HighlightSelectedBuyButton);
TUTORIAL_FINDER(HighlightSelectedBuyRule);
TUTORIAL_FINDER(HighlightSelectedProduction);
TUTORIAL_FINDER(HighlightTab);
TUTORIAL_FINDER(PopupOkButtonHighlight);
TUTORIAL_FINDER(ProductionBoostHighlight);
TUTORIAL_FINDER(ProductionBuyButtonHighlight);

#undef TUTORIAL_FINDER

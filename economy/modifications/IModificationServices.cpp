/*
 * Holds one set of service pointers that the rest of the program binds and looks up. They are not
 * owned: a bound object must outlive its use, and a getter returns null until something is bound.
 */
#include "economy/modifications/IModificationServices.h"

namespace {

struct Bound {
    IModificationAnalytics* analytics = nullptr;
    IModificationAges* ages = nullptr;
    IModificationSaveRequests* saveRequests = nullptr;
};

// The static is created on first call, so binding works even during static initialization.
Bound& bound() {
    static Bound services;
    return services;
}

}  // namespace

void ModificationServices::BindAnalytics(IModificationAnalytics* analytics) { bound().analytics = analytics; }
void ModificationServices::BindAges(IModificationAges* ages) { bound().ages = ages; }
void ModificationServices::BindSaveRequests(IModificationSaveRequests* saveRequests) {
    bound().saveRequests = saveRequests;
}

IModificationAnalytics* ModificationServices::Analytics() { return bound().analytics; }
IModificationAges* ModificationServices::Ages() { return bound().ages; }
IModificationSaveRequests* ModificationServices::SaveRequests() { return bound().saveRequests; }

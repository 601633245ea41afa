/*
 * Joins the version constants into one line of display text.
 */
#include "framework/context/AppVersion.h"

std::string AppVersion::ToString() {
    return std::to_string(Major) + "." + std::to_string(Minor) + " Build " + std::to_string(Build);
}

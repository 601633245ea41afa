// The window templates these tests open are the game's own, and some of them
// name feature window classes: keep those classes in the test program.
#include "screens/ScreenClasses.h"

namespace {
[[maybe_unused]] const bool linked = (KeepScreenClassesLinked(), true);
}

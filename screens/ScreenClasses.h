#pragma once

// Names one symbol of every screen class file, so that the linker keeps
// classes only templates name.
void KeepScreenClassesLinked();

#pragma once

// Names one symbol of every list and cell class file, so that the linker keeps
// classes only templates name.
void KeepListClassesLinked();

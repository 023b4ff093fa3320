// What the help of every window says about the program.

#pragma once

#include <QString>

// The About part of the windows' help beyond the name and version (rich text): the licence and
// where the documentation is.
QString aboutText();

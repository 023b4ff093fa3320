#pragma once

// Makes the program's three window classes known to the forms runtime by name.
void registerWindows();

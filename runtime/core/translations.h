// Loading the translation of the program's texts for the user's language.

#pragma once

class QCoreApplication;

namespace runtime {

// Makes the program speak the user's language, as the system locale gives it (LC_ALL,
// LC_MESSAGES, LANG), where it has a translation of its own: the program's,
// ropdemo_<language>.qm among the resources under :/translations (Russian so far), and then the
// toolkit's own from Qt's translations folder where installed (the buttons of a message box, the
// text box's menu), so that one language shows throughout. Without a translation of the
// program, nothing is installed and everything shows in English, as with LANG=C. The captions
// of the windows come from their descriptions and are never translated, nor are formulas and
// codes.
void installTranslations(QCoreApplication& application);

} // namespace runtime

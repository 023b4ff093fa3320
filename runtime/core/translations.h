// Loading the translation of the program's texts for the user's language.

#pragma once

class QCoreApplication;

namespace runtime {

// Makes the program speak the user's language where it has a translation of its own: the
// program's, ropdemo_<language>.qm among the resources under :/translations, and then the
// toolkit's own (the buttons of a message box, the text box's menu), so that one language shows
// throughout. Without a translation of the program, nothing is installed and everything shows in
// English. No translation exists yet; the messages are marked for one (the build's target
// `translations` gathers them).
void installTranslations(QCoreApplication& application);

} // namespace runtime

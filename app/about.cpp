// The licence and the places of the documentation, for the About part of the help.

#include "about.h"

#include <QCoreApplication>

namespace {

// The context of this file's messages for translators.
class Messages {
    Q_DECLARE_TR_FUNCTIONS(About)
};

} // namespace

QString aboutText()
{
    return Messages::tr(
        "<p>Free software under the MIT licence, copyright the ropdemo authors.</p>"
        "<p>Documentation: the manual page (<tt>man ropdemo</tt>), "
        "/usr/share/doc/ropdemo once installed, and "
        "<a href=\"https://github.com/ropdemo/ropdemo\">https://github.com/ropdemo/ropdemo</a>."
        "</p>");
}

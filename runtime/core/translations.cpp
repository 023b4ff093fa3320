// How the program finds and loads its translations.

#include <runtime/core/translations.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace runtime {

void installTranslations(QCoreApplication& application)
{
    auto* program = new QTranslator(&application);
    // When the program's own translation fails to load, the toolkit's is not even tried, so
    // dialogs never show a language the program's texts lack.
    if (!program->load(QLocale(), QStringLiteral("ropdemo"), QStringLiteral("_"),
                       QStringLiteral(":/translations"))) {
        delete program;
        return;
    }
    QCoreApplication::installTranslator(program);
    // Each translator is parented to the application, so an installed one lives until the
    // application goes; a failed one is deleted at once.
    auto* toolkit = new QTranslator(&application);
    if (toolkit->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(toolkit);
    } else {
        delete toolkit;
    }
}

} // namespace runtime

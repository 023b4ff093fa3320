// A text the user gave, quoted on one line for a message with its invisible characters shown.

#pragma once

#include <QString>

namespace runtime {

// A text the user gave, between double quotes for a message, on one line and with every
// invisible character made visible: a line break (LF, CR, CR LF, and the other Unicode line and
// paragraph breaks) shows as ⏎, a tab as ⇥, white space other than the plain blank (no-break,
// thin, ideographic spaces and the like) as ·, and any other control or format character (a
// zero-width space, a byte-order mark, a lone surrogate) as [U+XXXX]. Plain blanks stay as they
// are: between the quotes they are seen. A text longer than 40 characters is cut after 39, with
// … before the closing quote, and never inside a surrogate pair.
QString quotedText(const QString& text);

// What the marks that quotedText(text) uses stand for, as a parenthesis to put after the quote,
// such as " (⏎ is a line break)"; empty when it uses none.
QString marksExplained(const QString& text);

} // namespace runtime

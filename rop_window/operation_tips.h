#pragma once

#include <QString>

#include <cstdint>

class QLineEdit;
class QWidget;

// Tool tips that explain raster operations in the engine's own words: the published name where
// there is one, the formula (gdi/rop_formula.h) and the code.

// What the window calls the number typed into its box to choose an operation, in every message
// the user sees about it: "code". The conversion's messages then read "The code ... is not a
// number" and "A code is a number from ...".
QString codeName();

// Keeps the tool tip of an option of the catalogue explaining the code the window holds for it,
// `code` as decimal text, read each time the tip shows: a named operation reads "SRCCOPY: S
// (code &H00CC0020)". `code` must live as long as the option.
void explainCatalogueCode(QWidget* option, const QString& code);

// Keeps the tool tips of the code box and of its option explaining the box's text: from now on
// and after every change of the text, whether typed, pasted, undone or set by the program. For a
// code: the code in hexadecimal and decimal, its operation (bits 16 to 23) with its published
// name where it has one, and the formula; when bits 16 to 23 are zero but the low byte is not
// ("&HCC", "204"), the code the user probably meant, with that byte moved up to bits 16 to 23 (the
// published code where that operation is named). For a text that is no code, the message that
// converting it gives, and every form a code may take. The option's accessible description says
// it in a sentence for a screen reader: the code as typed and its operation
// ("&HCC0020 — SRCCOPY: S"), or what is wrong with it.
void explainTypedCodes(QLineEdit* box, QWidget* option);

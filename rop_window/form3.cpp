#include "form3.h"

#include "gdi32.h"
#include "operation_tips.h"

#include <explorer/operation_explorer.h>
#include <gdi/raster_op.h>
#include <runtime/core/app_object.h>
#include <runtime/core/default_instances.h>
#include <runtime/core/runtime_error.h>
#include <runtime/pictures/load_picture.h>
#include <runtime/text/conversions.h>

#include <QDir>

using runtime::defaultInstance;

namespace {

// The named raster operations of the catalogue, in the order of the option buttons.
constexpr std::int32_t vbDstInvert = gdi::rop::DSTINVERT;
constexpr std::int32_t vbMergeCopy = gdi::rop::MERGECOPY;
constexpr std::int32_t vbMergePaint = gdi::rop::MERGEPAINT;
constexpr std::int32_t vbNotSrcErase = gdi::rop::NOTSRCERASE;
constexpr std::int32_t vbPatCopy = gdi::rop::PATCOPY;
constexpr std::int32_t vbPatInvert = gdi::rop::PATINVERT;
constexpr std::int32_t vbPatPaint = gdi::rop::PATPAINT;
constexpr std::int32_t vbSrcAnd = gdi::rop::SRCAND;
constexpr std::int32_t vbSrcCopy = gdi::rop::SRCCOPY;
constexpr std::int32_t vbSrcErase = gdi::rop::SRCERASE;
constexpr std::int32_t vbNotSrcCopy = gdi::rop::NOTSRCCOPY;
constexpr std::int32_t vbSrcInvert = gdi::rop::SRCINVERT;
constexpr std::int32_t vbSrcPaint = gdi::rop::SRCPAINT;
// The option without a caption: its code is the text of Text1.
constexpr int kTypedOption = 13;

// Magenta, as 0x00BBGGRR: the colour of Picture2's hatch, the pattern of the operations that read
// one.
constexpr std::int32_t vbMagenta = 0xFF00FF;

} // namespace

Form3::Form3() : Form(QStringLiteral(":/forms/form3.json")) {}

void Form3::bindControls()
{
    Picture1 = control<runtime::PictureBox>(QStringLiteral("Picture1"));
    Picture2 = control<runtime::PictureBox>(QStringLiteral("Picture2"));
    Option1 = controlArray(QStringLiteral("Option1"));
    Text1 = control<runtime::TextBox>(QStringLiteral("Text1"));
    Command1 = control<runtime::CommandButton>(QStringLiteral("Command1"));
    Command2 = control<runtime::CommandButton>(QStringLiteral("Command2"));
    Command3 = control<runtime::CommandButton>(QStringLiteral("Command3"));
    Command4 = control<runtime::CommandButton>(QStringLiteral("Command4"));
    Option1->onClick([this](std::int16_t Index) { Option1_Click(Index); });
    Text1->onChange([this] { Text1_Change(); });
    Command1->onClick([this] { Command1_Click(); });
    Command2->onClick([this] { Command2_Click(); });
    Command3->onClick([this] { Command3_Click(); });
    Command4->onClick([this] { Command4_Click(); });
    // Each option says what the code Load keeps for it computes, and the code box explains
    // what is typed.
    for (int index = 0; index < kTypedOption; ++index) {
        explainCatalogueCode(Option1->Item(index), OpCodes[std::size_t(index)]);
    }
    explainTypedCodes(Text1, Option1->Item(kTypedOption));
    // The copies build up in Picture2: it is what the window offers to keep, and what the
    // operation explorer shows under every operation.
    Picture2->takeWindowShortcuts();
    Picture2->addContextAction(action(tr("Explore all 256 operations…"),
                                      QKeySequence(Qt::CTRL | Qt::Key_E),
                                      [this] { Form_ExploreOperations(); }));
    // What a screen reader says: the two boxes (each then tells what the last copy did), the
    // options as one group, and the option without a caption by what it stands for.
    Picture1->setAccessibleName(tr("Source picture"));
    Picture1->setPictureDescription(tr("A blue alarm clock on white"));
    Picture2->setAccessibleName(tr("Destination picture"));
    Picture2->setPictureDescription(tr("Sea shells on sand"));
    Option1->setAccessibleName(tr("Raster operation"));
    Option1->Item(kTypedOption)->setAccessibleName(tr("Typed code"));
    Text1->setAccessibleName(tr("Raster operation code"));
}

QString Form3::helpText() const
{
    return tr("<p>The raster operation window combines the alarm clock on the left with the "
              "picture on the right under a raster operation, and the right-hand picture keeps "
              "the result, so copies build on each other.</p>"
              "<ul><li>Choose one of the thirteen named operations, or the last option, whose "
              "operation is the code typed into the box beside it: a number such as 13369376, "
              "or hexadecimal after &amp;H such as &amp;HCC0020. Each character typed moves "
              "the focus to that option; Tab brings it back to the box.</li>"
              "<li><b>Copy</b> stretches the clock over the whole right-hand picture; "
              "<b>Copy 2</b> combines it at its own size into the top-left corner.</li>"
              "<li><b>Restore image</b> shows foto_ru.jpg from the program's folder again.</li>"
              "<li><b>Exit</b> goes back to the main menu.</li>"
              "<li><b>Ctrl+E</b>, or a right click on the right-hand picture, opens the "
              "operation explorer: what Copy 2 would make of the picture under each of the 256 "
              "operations, with each one's formula and truth table; Enter there puts the chosen "
              "operation's code into the box.</li></ul>"
              "<p>Rest the pointer on an option or on the code box for the operation's "
              "formula.</p>"
              "<p>Keys: Tab and Shift+Tab move between the controls; Space, Return or keypad "
              "Enter press the button that has the focus; Ctrl+C copies the right-hand picture "
              "to the clipboard (in the code box it copies the text); Ctrl+S saves it as a PNG, "
              "JPEG or BMP file; Ctrl+E shows all 256 operations at once; Alt+F4 goes back to "
              "the main menu; F1 shows this help. A right click on either picture offers to "
              "copy or save it.</p>");
}

void Form3::Load()
{
    // Picture2 keeps what the copies draw, in pixels, and its brush is the pattern operand.
    Picture2->setScaleMode(runtime::ScaleMode::Pixels);
    Picture2->setAutoRedraw(true);
    Picture2->setFillColor(vbMagenta);
    // Fill style 4, the upward diagonal: lines from the bottom-left to the top-right.
    Picture2->setFillStyle(gdi::FillStyle::UpwardDiagonal);
    OpCodes[0] = runtime::longToText(vbDstInvert);
    OpCodes[1] = runtime::longToText(vbMergeCopy);
    OpCodes[2] = runtime::longToText(vbMergePaint);
    OpCodes[3] = runtime::longToText(vbNotSrcErase);
    OpCodes[4] = runtime::longToText(vbPatCopy);
    OpCodes[5] = runtime::longToText(vbPatInvert);
    OpCodes[6] = runtime::longToText(vbPatPaint);
    OpCodes[7] = runtime::longToText(vbSrcAnd);
    OpCodes[8] = runtime::longToText(vbSrcCopy);
    OpCodes[9] = runtime::longToText(vbSrcErase);
    OpCodes[10] = runtime::longToText(vbNotSrcCopy);
    OpCodes[11] = runtime::longToText(vbSrcInvert);
    OpCodes[12] = runtime::longToText(vbSrcPaint);
}

void Form3::Option1_Click(std::int16_t Index)
{
    if (Index == kTypedOption) {
        CurrentOpCode = Text1->Text();
        return;
    }
    // The index is widened with its sign and compared unsigned, so negative ones fail too.
    if (std::uint32_t(std::int32_t(Index)) >= OpCodes.size()) {
        throw runtime::RuntimeError(runtime::RuntimeError::Cause::Fault,
                                    runtime::RuntimeError::Code::SubscriptOutOfRange,
                                    tr("OpCodes has no element %1.").arg(Index));
    }
    CurrentOpCode = OpCodes[std::size_t(Index)];
}

// Every edit selects option 13 and takes the text as the code in effect. The focus goes to the
// option, so the next key does not reach the text box.
void Form3::Text1_Change()
{
    Option1->Item(kTypedOption)->SetFocus();
    CurrentOpCode = Text1->Text();
}

// "Copy": the part of Picture1's picture that the box shows, stretched over the whole of
// Picture2 and combined with it. Picture2 keeps the result in its persistent image.
void Form3::Command1_Click()
{
    const runtime::Picture picture = Picture1->Picture();
    const float destinationWidth = Picture2->ScaleWidth();
    const float destinationHeight = Picture2->ScaleHeight();
    const float sourceWidth = Picture1->ScaleWidth();
    const float sourceHeight = Picture1->ScaleHeight();
    const std::int32_t opcode = runtime::textToLong(CurrentOpCode, codeName());
    Picture2->PaintPicture(picture, 0, 0, destinationWidth, destinationHeight, 0, 0, sourceWidth,
                           sourceHeight, opcode);
}

// "Exit"
void Form3::Command2_Click()
{
    defaultInstance<Form3>().Hide();
    defaultInstance(QStringLiteral("Form1")).Show();
}

// "Restore image": the picture file beside the program replaces Picture2's picture and
// everything drawn on it.
void Form3::Command3_Click()
{
    Picture2->setPicture(runtime::LoadPicture(runtime::App.Path() + QDir::separator() +
                                              QStringLiteral("foto_ru.jpg")));
}

// "Copy 2": what Picture1 shows, pixel for pixel, onto the top-left of Picture2's persistent
// image. Both boxes measure in pixels, so the sizes are whole numbers already.
void Form3::Command4_Click()
{
    const std::int32_t destination = Picture2->hDC();
    const float width = Picture1->ScaleWidth();
    const float height = Picture1->ScaleHeight();
    const std::int32_t source = Picture1->hDC();
    const std::int32_t opcode = runtime::textToLong(CurrentOpCode, codeName());
    const std::int32_t pixelsHigh = runtime::singleToLong(height);
    const std::int32_t pixelsWide = runtime::singleToLong(width);
    // A failed BitBlt leaves Picture2 as it was, which the refresh below then shows.
    BitBlt(destination, 0, 0, pixelsWide, pixelsHigh, source, 0, 0, opcode);
    Picture2->Refresh();
}

// Ctrl+E: the operation explorer beside the window, with what every operation would make of
// Picture2 under "Copy 2"; the one already open comes forward.
void Form3::Form_ExploreOperations()
{
    explorer::OperationExplorer::open(*this, *Picture1, *Picture2, *Text1);
}

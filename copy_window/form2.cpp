#include "form2.h"

#include <gdi/raster_op.h>
#include <runtime/core/default_instances.h>

#include <cstdint>

using runtime::defaultInstance;

namespace {

// The source-copy raster operation: every destination pixel becomes the source pixel.
constexpr std::int32_t vbSrcCopy = gdi::rop::SRCCOPY;

} // namespace

Form2::Form2() : Form(QStringLiteral(":/forms/form2.json")) {}

void Form2::bindControls()
{
    Picture1 = control<runtime::PictureBox>(QStringLiteral("Picture1"));
    Picture2 = control<runtime::PictureBox>(QStringLiteral("Picture2"));
    Command1 = control<runtime::CommandButton>(QStringLiteral("Command1"));
    Command2 = control<runtime::CommandButton>(QStringLiteral("Command2"));
    Command3 = control<runtime::CommandButton>(QStringLiteral("Command3"));
    Command4 = control<runtime::CommandButton>(QStringLiteral("Command4"));
    Command5 = control<runtime::CommandButton>(QStringLiteral("Command5"));
    Command6 = control<runtime::CommandButton>(QStringLiteral("Command6"));
    Command1->onClick([this] { Command1_Click(); });
    Command2->onClick([this] { Command2_Click(); });
    Command3->onClick([this] { Command3_Click(); });
    Command4->onClick([this] { Command4_Click(); });
    Command5->onClick([this] { Command5_Click(); });
    Command6->onClick([this] { Command6_Click(); });
    // The copies build up in Picture2: it is what the window offers to keep.
    Picture2->takeWindowShortcuts();
    // What a screen reader says of the two boxes; each then tells what the last copy did.
    Picture1->setAccessibleName(tr("Source picture"));
    Picture1->setPictureDescription(tr("A blue alarm clock on white"));
    Picture2->setAccessibleName(tr("Destination picture"));
}

QString Form2::helpText() const
{
    return tr("<p>The scaled copy window copies the alarm clock on the left into the box on "
              "the right, through PaintPicture.</p>"
              "<ul><li><b>Copy</b> stretches it over the right-hand box.</li>"
              "<li><b>Flip horizontally</b> and <b>Flip vertically</b> do so mirrored.</li>"
              "<li><b>Reduced copy</b> puts it into the box's top-left quarter.</li>"
              "<li><b>Enlarged copy</b> stretches it over the window itself, beneath its "
              "buttons, until the window is next shown.</li>"
              "<li><b>Exit</b> goes back to the main menu; the window keeps its copies.</li></ul>"
              "<p>Keys: Tab and Shift+Tab move between the buttons; Space, Return or keypad "
              "Enter press the one that has the focus; Ctrl+C copies the right-hand picture to "
              "the clipboard; Ctrl+S saves it as a PNG, JPEG or BMP file; Alt+F4 goes back to "
              "the main menu; F1 shows this help. A right click on either picture offers to "
              "copy or save it.</p>");
}

// The copies rely on both boxes and the window measuring in pixels. Picture2 keeps what is
// painted into it; the window does not, so the enlarged copy lasts until the window is next shown.
void Form2::Load()
{
    Picture1->setScaleMode(runtime::ScaleMode::Pixels);
    Picture2->setScaleMode(runtime::ScaleMode::Pixels);
    Picture2->setAutoRedraw(true);
    defaultInstance<Form2>().setScaleMode(runtime::ScaleMode::Pixels);
}

// "Copy": what Picture1 shows, stretched over the whole of Picture2.
void Form2::Command1_Click()
{
    const runtime::Picture picture = Picture1->Image();
    const float width1 = Picture2->ScaleWidth();
    const float height1 = Picture2->ScaleHeight();
    const float width2 = Picture1->ScaleWidth();
    const float height2 = Picture1->ScaleHeight();
    runtime::PictureBox* target = Picture2;
    target->PaintPicture(picture, 0, 0, width1, height1, std::int16_t(0), std::int16_t(0), width2,
                         height2, vbSrcCopy);
}

// "Flip horizontally ": the copy drawn leftwards from Picture2's right edge, so it is mirrored.
void Form2::Command2_Click()
{
    const runtime::Picture picture = Picture1->Picture();
    const float x1 = Picture2->ScaleWidth();
    const float width1 = Picture2->ScaleWidth();
    const float height1 = Picture2->ScaleHeight();
    const float width2 = Picture1->ScaleWidth();
    const float height2 = Picture1->ScaleHeight();
    runtime::PictureBox* target = Picture2;
    target->PaintPicture(picture, x1, 0, -width1, height1, std::int16_t(0), std::int16_t(0), width2,
                         height2, vbSrcCopy);
}

// "Flip vertically ": the copy drawn upwards from Picture2's bottom edge, so it is upside down.
void Form2::Command3_Click()
{
    const runtime::Picture picture = Picture1->Picture();
    const float y1 = Picture2->ScaleHeight();
    const float width1 = Picture2->ScaleWidth();
    const float height1 = Picture2->ScaleHeight();
    const float width2 = Picture1->ScaleWidth();
    const float height2 = Picture1->ScaleHeight();
    runtime::PictureBox* target = Picture2;
    target->PaintPicture(picture, 0, y1, width1, -height1, std::int16_t(0), std::int16_t(0), width2,
                         height2, vbSrcCopy);
}

// "Exit"
void Form2::Command4_Click()
{
    defaultInstance<Form2>().Hide();
    defaultInstance(QStringLiteral("Form1")).Show();
}

// "Reduced copy ": the copy shrunk into the top-left quarter of Picture2; the halves keep their
// fraction where a side has an odd number of pixels.
void Form2::Command5_Click()
{
    const runtime::Picture picture = Picture1->Image();
    const float width1 = Picture2->ScaleWidth();
    const float height1 = Picture2->ScaleHeight();
    const float width2 = Picture1->ScaleWidth();
    const float height2 = Picture1->ScaleHeight();
    runtime::PictureBox* target = Picture2;
    target->PaintPicture(picture, 0, 0, width1 / 2.0f, height1 / 2.0f, std::int16_t(0),
                         std::int16_t(0), width2, height2, vbSrcCopy);
}

// "Enlarged copy ": the copy stretched over the window's own surface, beneath its controls.
void Form2::Command6_Click()
{
    const runtime::Picture picture = Picture1->Image();
    const float width1 = defaultInstance<Form2>().ScaleWidth();
    const float height1 = defaultInstance<Form2>().ScaleHeight();
    const float width2 = Picture1->ScaleWidth();
    const float height2 = Picture1->ScaleHeight();
    Form2& target = defaultInstance<Form2>();
    target.PaintPicture(picture, 0, 0, width1, height1, std::int16_t(0), std::int16_t(0), width2,
                        height2, vbSrcCopy);
}

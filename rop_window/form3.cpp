#include "form3.h"

#include <runtime/default_instances.h>

using runtime::defaultInstance;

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
    Command2->onClick([this] { Command2_Click(); });
}

void Form3::Load() {}

// "Exit"
void Form3::Command2_Click()
{
    defaultInstance<Form3>().Hide();
    defaultInstance(QStringLiteral("Form1")).Show();
}

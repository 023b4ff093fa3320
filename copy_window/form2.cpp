#include "form2.h"

#include <runtime/default_instances.h>

using runtime::defaultInstance;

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
    Command4->onClick([this] { Command4_Click(); });
}

void Form2::Load() {}

// "Exit"
void Form2::Command4_Click()
{
    defaultInstance<Form2>().Hide();
    defaultInstance(QStringLiteral("Form1")).Show();
}

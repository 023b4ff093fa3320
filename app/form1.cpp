#include "form1.h"

#include <copy_window/form2.h>
#include <rop_window/form3.h>
#include <runtime/controls/option_array.h>
#include <runtime/core/default_instances.h>
#include <runtime/core/program.h>

using runtime::defaultInstance;

Form1::Form1() : Form(QStringLiteral(":/forms/form1.json")) {}

void Form1::bindControls()
{
    Command1 = control<runtime::CommandButton>(QStringLiteral("Command1"));
    Command2 = control<runtime::CommandButton>(QStringLiteral("Command2"));
    Command3 = control<runtime::CommandButton>(QStringLiteral("Command3"));
    Command1->onClick([this] { Command1_Click(); });
    Command2->onClick([this] { Command2_Click(); });
    Command3->onClick([this] { Command3_Click(); });
}

void Form1::Load() {}

// "Copy"
void Form1::Command1_Click()
{
    defaultInstance<Form1>().Hide();
    defaultInstance<Form2>().Show();
}

// "Copy & OpCode"
void Form1::Command2_Click()
{
    defaultInstance<Form1>().Hide();
    defaultInstance<Form3>().Show();
    defaultInstance<Form3>().Option1->Item(0)->SetFocus();
}

// "Exit"
void Form1::Command3_Click()
{
    runtime::End();
}

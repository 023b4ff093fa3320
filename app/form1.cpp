/*
 * Defines the main menu, whose layout comes from the form1.json resource. bindControls looks up
 * the three buttons by the names used there and routes their clicks to the handlers. The handlers
 * hide the menu's default instance and show the default instance of Form2 or Form3, or end the
 * program through runtime::End.
 */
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
    // These names must match the controls' names in form1.json.
    Command1 = control<runtime::CommandButton>(QStringLiteral("Command1"));
    Command2 = control<runtime::CommandButton>(QStringLiteral("Command2"));
    Command3 = control<runtime::CommandButton>(QStringLiteral("Command3"));
    Command1->onClick([this] { Command1_Click(); });
    Command2->onClick([this] { Command2_Click(); });
    Command3->onClick([this] { Command3_Click(); });
}

void Form1::Load() {}

QString Form1::helpText() const
{
    return tr("<p>The main menu opens the two demonstrations, one window at a time.</p>"
              "<ul><li><b>Copy</b> opens the scaled copy window: a picture stretched, mirrored, "
              "reduced and enlarged.</li>"
              "<li><b>Copy &amp; OpCode</b> opens the raster operation window: a picture "
              "combined with another under any of the 256 raster operations.</li>"
              "<li><b>Exit</b> ends the program.</li></ul>"
              "<p>Keys: Tab and Shift+Tab move between the buttons; Space, Return or keypad "
              "Enter press the one that has the focus; Alt+F4 ends the program; F1 shows this "
              "help.</p>");
}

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
    // Focus goes to the first option of Option1 only after Show, once the window is shown.
    defaultInstance<Form3>().Option1->Item(0)->SetFocus();
}

// "Exit"
void Form1::Command3_Click()
{
    runtime::End();
}

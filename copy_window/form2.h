/*
 * Declares the scaled copy window as a form. Its two picture boxes and six buttons are public
 * pointers that stay null until bindControls looks each one up by name and connects each button's
 * click to its private handler. Load then switches the boxes and the window to pixel scale.
 */
#pragma once

#include <runtime/controls/command_button.h>
#include <runtime/controls/picture_box.h>
#include <runtime/core/form.h>

// The scaled copy window: five ways to copy Picture1 with PaintPicture.
class Form2 : public runtime::Form {
    Q_OBJECT

public:
    static QString className() { return QStringLiteral("Form2"); }
    Form2();

    runtime::PictureBox* Picture1 = nullptr;
    runtime::PictureBox* Picture2 = nullptr;
    runtime::CommandButton* Command1 = nullptr;
    runtime::CommandButton* Command2 = nullptr;
    runtime::CommandButton* Command3 = nullptr;
    runtime::CommandButton* Command4 = nullptr;
    runtime::CommandButton* Command5 = nullptr;
    runtime::CommandButton* Command6 = nullptr;

protected:
    void bindControls() override;
    void Load() override;
    QString helpText() const override;

private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
};

#pragma once

#include <runtime/controls/command_button.h>
#include <runtime/core/form.h>

// The main menu: opens the two demonstration windows and ends the program.
class Form1 : public runtime::Form {
    Q_OBJECT

public:
    static QString className() { return QStringLiteral("Form1"); }
    Form1();

    runtime::CommandButton* Command1 = nullptr;
    runtime::CommandButton* Command2 = nullptr;
    runtime::CommandButton* Command3 = nullptr;

protected:
    void bindControls() override;
    void Load() override;
    QString helpText() const override;

private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
};

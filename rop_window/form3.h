#pragma once

#include <runtime/command_button.h>
#include <runtime/form.h>
#include <runtime/option_array.h>
#include <runtime/picture_box.h>
#include <runtime/text_box.h>

// The raster operation window: copies Picture1 onto Picture2 under a chosen operation.
class Form3 : public runtime::Form {
public:
    static QString className() { return QStringLiteral("Form3"); }
    Form3();

    runtime::PictureBox* Picture1 = nullptr;
    runtime::PictureBox* Picture2 = nullptr;
    runtime::OptionArray* Option1 = nullptr;
    runtime::TextBox* Text1 = nullptr;
    runtime::CommandButton* Command1 = nullptr;
    runtime::CommandButton* Command2 = nullptr;
    runtime::CommandButton* Command3 = nullptr;
    runtime::CommandButton* Command4 = nullptr;

protected:
    void bindControls() override;
    void Load() override;

private:
    void Command2_Click();
};

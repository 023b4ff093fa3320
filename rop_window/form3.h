#pragma once

#include <runtime/controls/command_button.h>
#include <runtime/controls/option_array.h>
#include <runtime/controls/picture_box.h>
#include <runtime/controls/text_box.h>
#include <runtime/core/form.h>

#include <QString>

#include <array>
#include <cstdint>

// The raster operation window: copies Picture1 onto Picture2 under an operation chosen from the
// catalogue of named operations or typed as a code into Text1.
class Form3 : public runtime::Form {
    Q_OBJECT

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

    // The catalogue as decimal text, one slot per member of Option1. Load fills slots 0 to 12;
    // slot 13 stays empty, because option 13 takes its code from Text1.
    std::array<QString, 14> OpCodes;
    // The code in effect, as text: a copy of a catalogue slot or of Text1's text, unchecked. The
    // copies convert it when they use it.
    QString CurrentOpCode;

protected:
    void bindControls() override;
    void Load() override;
    QString helpText() const override;

private:
    void Option1_Click(std::int16_t Index);
    void Text1_Change();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Form_ExploreOperations();
};

// How the panel beside the grid explains an operation.

#include "operation_panel.h"

#include "operation_text.h"
#include "truth_table.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace explorer {

OperationPanel::OperationPanel(runtime::EventBoundary& events, QWidget* parent)
    : QWidget(parent), m_heading(new QLabel(this)), m_name(new QLabel(this)),
      m_code(new QLabel(this)), m_formula(new QLabel(this)), m_table(new TruthTable(events, this)),
      m_use(new QPushButton(tr("&Use in the window"), this))
{
    QFont headingFont = m_heading->font();
    // The heading is 1.4 times the label's font size, in bold.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    for (QLabel* label : {m_heading, m_name, m_code, m_formula}) {
        // Every label can be selected with the mouse, so a code, name or formula can be copied
        // out.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // Long formulas wrap instead of widening the panel, whose width the explorer fixes.
    m_formula->setWordWrap(true);

    auto* facts = new QFormLayout;
    facts->addRow(tr("Name:"), m_name);
    facts->addRow(tr("Code:"), m_code);
    facts->addRow(tr("Formula:"), m_formula);

    auto* hint = new QLabel(tr("Click a result to change it: the grid goes to the operation "
                               "with that table. Enter, a double click on a cell or the button "
                               "below puts the code into the window's code box."),
                            this);
    hint->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(facts);
    layout->addSpacing(8);
    layout->addWidget(m_table);
    layout->addSpacing(8);
    layout->addWidget(hint);
    layout->addWidget(m_use);
    // The stretch keeps everything packed at the top of the panel.
    layout->addStretch(1);
    // The panel explains operation 00 from the start, before the grid has a selection.
    explain(0, false);
}

void OperationPanel::explain(std::uint8_t index, bool hovered)
{
    m_index = index;
    m_heading->setText(hovered ? tr("Operation %1 (under the pointer)").arg(indexText(index))
                               : tr("Operation %1").arg(indexText(index)));
    const QString name = publishedName(index);
    // An operation without a published name gets a placeholder, so the row is never left blank.
    m_name->setText(name.isEmpty() ? tr("none published") : name);
    m_code->setText(typedCode(index));
    m_formula->setText(formula(index));
    // The truth table follows whichever operation is being explained.
    m_table->setOperation(index);
}

} // namespace explorer

// How the truth table shows an operation's result bits and lets each be toggled.

#include "truth_table.h"

#include <runtime/core/event_boundary.h>

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace explorer {

namespace {

QLabel* centred(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TruthTable::TruthTable(runtime::EventBoundary& events, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(2);
    // Operand names and formulas are the program's notation, the same in every language.
    layout->addWidget(centred(QStringLiteral("P"), this), 0, 0);
    layout->addWidget(centred(QStringLiteral("S"), this), 0, 1);
    layout->addWidget(centred(QStringLiteral("D"), this), 0, 2);
    layout->addWidget(centred(tr("Result"), this), 0, 3);
    // Row 0 shows bit 7, so the rows run from P S D = 1 1 1 down to 0 0 0; e.g. row 2 gives bit 5,
    // which is p 1, s 0, d 1.
    for (int row = 0; row < 8; ++row) {
        const int bit = 7 - row;
        const int p = (bit >> 2) & 1;
        const int s = (bit >> 1) & 1;
        const int d = bit & 1;
        layout->addWidget(centred(QString::number(p), this), row + 1, 0);
        layout->addWidget(centred(QString::number(s), this), row + 1, 1);
        layout->addWidget(centred(QString::number(d), this), row + 1, 2);
        auto* result = new QToolButton(this);
        result->setCheckable(true);
        result->setAutoRaise(false);
        result->setMinimumWidth(result->sizeHint().height() * 2);
        layout->addWidget(result, row + 1, 3);
        // Stored by bit number rather than row, so that resultButton's 4p + 2s + d and
        // setOperation's bit loop reach the same button.
        m_results[std::size_t(bit)] = result;
        connect(result, &QToolButton::clicked, this, events.entry([this, bit] {
            // Only reports the toggled index; m_index keeps its value until setOperation is
            // called. E.g. index 0xF0 with bit 5 clicked emits 0xD0.
            emit operationBuilt(std::uint8_t(m_index ^ (1u << bit)));
        }));
    }
    // Must come after the loop: setOperation reads all eight buttons to fill their text, check
    // state and names.
    setOperation(0);
}

void TruthTable::setOperation(std::uint8_t index)
{
    m_index = index;
    for (int bit = 0; bit < 8; ++bit) {
        QToolButton* result = m_results[std::size_t(bit)];
        const bool set = (index >> bit) & 1;
        result->setChecked(set);
        result->setText(set ? QStringLiteral("1") : QStringLiteral("0"));
        result->setAccessibleName(tr("Result for P %1, S %2, D %3: %4")
                                      .arg((bit >> 2) & 1)
                                      .arg((bit >> 1) & 1)
                                      .arg(bit & 1)
                                      .arg(set ? 1 : 0));
        // The tooltip names the value a click would give, the opposite of the current bit.
        result->setToolTip(tr("Click to make it %1").arg(set ? 0 : 1));
    }
}

QToolButton* TruthTable::resultButton(int p, int s, int d) const
{
    // No range check: p, s and d must each be 0 or 1, or the index leaves the array.
    return m_results[std::size_t(4 * p + 2 * s + d)];
}

} // namespace explorer

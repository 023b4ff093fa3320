#pragma once

#include <QWidget>

#include <cstdint>

class QLabel;
class QPushButton;

namespace runtime {
class EventBoundary;
} // namespace runtime

namespace explorer {

class TruthTable;

// The explanation beside the grid: an operation's index, published name, the code the window
// takes for it, its shortest formula and its truth table, and a button that uses it.
class OperationPanel : public QWidget {
    Q_OBJECT

public:
    // The truth table's buttons are pressed through `events`, which must outlive the panel.
    OperationPanel(runtime::EventBoundary& events, QWidget* parent);

    // Explains `index`; `hovered` says it is the cell under the pointer, not the selected one.
    void explain(std::uint8_t index, bool hovered);
    std::uint8_t explained() const { return m_index; }

    TruthTable* truthTable() const { return m_table; }
    QPushButton* useButton() const { return m_use; }

private:
    std::uint8_t m_index = 0;
    QLabel* m_heading;
    QLabel* m_name;
    QLabel* m_code;
    QLabel* m_formula;
    TruthTable* m_table;
    QPushButton* m_use;
};

} // namespace explorer

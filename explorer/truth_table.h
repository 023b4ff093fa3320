#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class QToolButton;

namespace runtime {
class EventBoundary;
} // namespace runtime

namespace explorer {

// The truth table of an operation: for each of the eight combinations of the pattern, source
// and destination bits, from P S D = 1 1 1 down to 0 0 0, the result bit, which is bit
// 4p + 2s + d of the index; read from top to bottom, the results are the index in binary. Each
// result is a button: pressing it toggles the bit and reports the operation with that table.
class TruthTable : public QWidget {
    Q_OBJECT

public:
    // A result's button is pressed through `events`, which must outlive the table.
    TruthTable(runtime::EventBoundary& events, QWidget* parent);

    void setOperation(std::uint8_t index);
    std::uint8_t operation() const { return m_index; }

    // The button of the result for P S D = p s d.
    QToolButton* resultButton(int p, int s, int d) const;

signals:
    // A result was toggled: the operation whose table is this one with that bit changed.
    void operationBuilt(std::uint8_t index);

private:
    std::uint8_t m_index = 0;
    // By bit number 4p + 2s + d.
    std::array<QToolButton*, 8> m_results{};
};

} // namespace explorer

// How an option array groups its buttons and raises Click with the index.

#include <runtime/controls/option_array.h>

#include <runtime/controls/option_group.h>

#include <QCoreApplication>

#include <runtime/core/event_boundary.h>
#include <runtime/core/runtime_error.h>

namespace runtime {

namespace {

// The context of this file's messages for translators.
class Messages {
    Q_DECLARE_TR_FUNCTIONS(runtime::OptionArray)
};

} // namespace

OptionArray::OptionArray(QString name, EventBoundary& events, QWidget* window)
    : m_name(std::move(name)), m_events(events), m_groupWidget(new OptionGroup(window))
{
    m_groupWidget->setObjectName(m_name);
    m_group.setExclusive(true);
    // The group is the context: the connection goes with the array, whether the array or its
    // buttons go first.
    QObject::connect(&m_group, &QButtonGroup::idToggled, &m_group, [this](int index, bool checked) {
        if (checked && m_click) {
            m_events.raise([this, index] { m_click(std::int16_t(index)); });
        }
    });
}

QWidget* OptionArray::group() const
{
    return m_groupWidget;
}

void OptionArray::fitGroup()
{
    m_groupWidget->fitToMembers();
}

void OptionArray::setAccessibleName(const QString& name)
{
    m_groupWidget->setAccessibleName(name);
}

void OptionArray::add(OptionButton* member)
{
    m_members[member->index()] = member;
    m_group.addButton(member, member->index());
}

OptionButton* OptionArray::Item(std::int32_t index) const
{
    const auto member = m_members.find(index);
    if (member == m_members.end()) {
        throw RuntimeError(RuntimeError::Cause::Fault, RuntimeError::Code::SubscriptOutOfRange,
                           Messages::tr("%1 has no element %2.").arg(m_name).arg(index));
    }
    return member->second;
}

void OptionArray::onClick(std::function<void(std::int16_t)> handler)
{
    m_click = std::move(handler);
}

OptionButton* OptionArray::selected() const
{
    return static_cast<OptionButton*>(m_group.checkedButton());
}

} // namespace runtime

// The caption of the command button whose Click is running, for telling what an action did.

#pragma once

#include <QString>

namespace runtime {

// Marks, while it lives, the command button whose Click is running, by its caption as a person
// reads it (no access-key mark, no blanks around it). Descriptions of what an action drew name
// the action by it ("Copy 2 under SRCINVERT ..."). Nested ones restore the outer one.
class RunningCommand {
public:
    explicit RunningCommand(const QString& caption);
    ~RunningCommand();
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;

    // The caption of the innermost running command; empty outside any.
    static QString caption();

private:
    QString m_outer;
};

} // namespace runtime

// How a program shows the errors that reach its event boundary.

#pragma once

#include <runtime/core/runtime_error.h>

#include <functional>

namespace runtime {

// How a program shows the errors that reach its event boundary (event_boundary.h): by default a
// modal message box; tests record them instead. Whether the program goes on afterwards is the
// boundary's business, not the presenter's.
using ErrorPresenter = std::function<void(const RuntimeError&)>;

class ErrorReporter {
public:
    // Shows `error` through the presenter, or in a message box when none is set.
    void show(const RuntimeError& error) const;

    // Replaces the presenter and returns the previous one; an empty function restores the
    // message box.
    ErrorPresenter setPresenter(ErrorPresenter presenter);

private:
    ErrorPresenter m_presenter;
};

} // namespace runtime

#pragma once

#include "runtime_error.h"

#include <functional>

namespace runtime {

// Reports an error that reached an event boundary. By default a modal message box shows the
// message; an error caused by user input leaves the program running, any other ends it with
// exit status 1 once the box is closed.
void reportError(const RuntimeError& error);

// Replaces how errors are shown (tests record them instead of opening a box). Returns the
// previous reporter; an empty function restores the message box. Ending the program on a fault
// stays the runtime's business either way.
using ErrorPresenter = std::function<void(const RuntimeError&)>;
ErrorPresenter setErrorPresenter(ErrorPresenter presenter);

} // namespace runtime

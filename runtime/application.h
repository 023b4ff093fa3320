#pragma once

namespace runtime {

// The program as a whole: how it ends.
class Application {
public:
    // Ends the program at once: every window is hidden, no further handler runs, and the event
    // loop returns `exitCode`.
    static void End(int exitCode = 0);
    static bool hasEnded();
    static int exitCode();

    // Forgets that the program ended (tests start each case afresh).
    static void resetForTesting();
};

// The statement `End`.
inline void End()
{
    Application::End(0);
}

} // namespace runtime

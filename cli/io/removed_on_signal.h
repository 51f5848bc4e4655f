#pragma once

// Temporary files that an interrupt, a termination, a hang-up or a closed
// pipe would otherwise leave behind when it ends the program: each path
// registered here is removed by the signal's handler, which then ends the
// program as the signal would have. A signal the program ignores (nohup's
// hang-up) stays ignored. On Windows the same for Ctrl+C, Ctrl+Break and a
// closed console. One implementation per platform (cli/platform).

#include <memory>
#include <string>

namespace tervalo::cli {

// While one lives, those signals wait in this thread; one that came
// meanwhile is taken when it ends. Held from making a file to registering
// it, no signal can leave it behind.
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    struct State; // the platform's signal mask, or its lock
    std::unique_ptr<State> m_state;
};

// A path removed at such a signal while this lives; at most four at once.
// Forgetting it removes nothing. Throws OutputError for a path too long, or
// one too many.
class RemovedOnSignal {
public:
    RemovedOnSignal() = default;
    explicit RemovedOnSignal(const std::string& path);
    ~RemovedOnSignal() { forget(); }
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

    // The signals no longer remove it (after a rename, or once removed).
    void forget();

private:
    int m_slot = -1;
};

} // namespace tervalo::cli

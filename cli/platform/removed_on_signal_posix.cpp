#include "cli/io/removed_on_signal.h"

#include "cli/io/csv_writer.h"
#include "cli/texts.h"

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <iterator>

namespace tervalo::cli {

namespace {

constexpr int CleanedSignals[] = { SIGINT, SIGTERM, SIGHUP, SIGPIPE };
constexpr int Slots = 4;

// What the handler reads, each path written before its slot is marked in
// use: the handler may only remove the files and end the program.
char Paths[Slots][PATH_MAX + 1];
volatile sig_atomic_t InUse[Slots];
int Registered = 0;
struct sigaction Previous[std::size(CleanedSignals)];
bool Installed[std::size(CleanedSignals)];

extern "C" void removeAndEnd(int signal)
{
    for (int i = 0; i < Slots; ++i) {
        if (InUse[i])
            unlink(Paths[i]);
    }
    // SA_RESETHAND has put back the default action; it ends the program as
    // soon as the handler returns.
    raise(signal);
}

void install()
{
    for (std::size_t i = 0; i < std::size(CleanedSignals); ++i) {
        sigaction(CleanedSignals[i], nullptr, &Previous[i]);
        Installed[i] = Previous[i].sa_handler != SIG_IGN;
        if (!Installed[i])
            continue;
        struct sigaction action { };
        action.sa_handler = removeAndEnd;
        action.sa_flags = SA_RESETHAND;
        sigfillset(&action.sa_mask);
        sigaction(CleanedSignals[i], &action, nullptr);
    }
}

void restore()
{
    for (std::size_t i = 0; i < std::size(CleanedSignals); ++i) {
        if (Installed[i])
            sigaction(CleanedSignals[i], &Previous[i], nullptr);
    }
}

} // namespace

struct HeldSignals::State {
    sigset_t before;
};

HeldSignals::HeldSignals() : m_state(std::make_unique<State>())
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : CleanedSignals)
        sigaddset(&set, signal);
    sigprocmask(SIG_BLOCK, &set, &m_state->before);
}

HeldSignals::~HeldSignals()
{
    sigprocmask(SIG_SETMASK, &m_state->before, nullptr);
}

RemovedOnSignal::RemovedOnSignal(const std::string& path)
{
    if (path.size() >= sizeof Paths[0])
        throw OutputError(std::string(textOf(&Texts::temporaryNameTooLong)));
    const HeldSignals held;
    int slot = 0;
    while (slot < Slots && InUse[slot])
        ++slot;
    if (slot == Slots)
        throw OutputError(std::string(textOf(&Texts::temporaryTooMany)));
    std::memcpy(Paths[slot], path.c_str(), path.size() + 1);
    InUse[slot] = 1;
    if (Registered++ == 0)
        install();
    m_slot = slot;
}

void RemovedOnSignal::forget()
{
    if (m_slot < 0)
        return;
    const HeldSignals held;
    InUse[m_slot] = 0;
    m_slot = -1;
    if (--Registered == 0)
        restore();
}

} // namespace tervalo::cli

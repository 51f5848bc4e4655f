#include "cli/io/removed_on_signal.h"

#include "cli/io/csv_writer.h"
#include "cli/platform/windows_text.h"
#include "cli/texts.h"

#include <windows.h>

#include <mutex>

namespace tervalo::cli {

namespace {

// The console's Ctrl+C, Ctrl+Break and close run the handler on a thread
// of their own; the lock keeps it from the paths while they change, which
// is what holding the signals means here.
constexpr int Slots = 4;

std::recursive_mutex Lock;
std::wstring Paths[Slots];
bool InUse[Slots];
int Registered = 0;

BOOL WINAPI removeAndEnd(DWORD)
{
    const std::lock_guard<std::recursive_mutex> held(Lock);
    for (int i = 0; i < Slots; ++i) {
        if (InUse[i])
            DeleteFileW(Paths[i].c_str());
    }
    // Not handled: the next handler, the system's, ends the program.
    return FALSE;
}

} // namespace

struct HeldSignals::State {
    std::lock_guard<std::recursive_mutex> held { Lock };
};

HeldSignals::HeldSignals() : m_state(std::make_unique<State>())
{
}

HeldSignals::~HeldSignals() = default;

RemovedOnSignal::RemovedOnSignal(const std::string& path)
{
    const HeldSignals held;
    int slot = 0;
    while (slot < Slots && InUse[slot])
        ++slot;
    if (slot == Slots)
        throw OutputError(std::string(textOf(&Texts::temporaryTooMany)));
    Paths[slot] = platform::wideFromUtf8(path);
    InUse[slot] = true;
    if (Registered++ == 0)
        SetConsoleCtrlHandler(removeAndEnd, TRUE);
    m_slot = slot;
}

void RemovedOnSignal::forget()
{
    if (m_slot < 0)
        return;
    const HeldSignals held;
    InUse[m_slot] = false;
    m_slot = -1;
    if (--Registered == 0)
        SetConsoleCtrlHandler(removeAndEnd, FALSE);
}

} // namespace tervalo::cli

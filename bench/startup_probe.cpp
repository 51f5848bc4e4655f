// Measures, from outside and the same way for every program, the time from
// process start to the first paint of its window, and its resident memory
// once idle. Runs under an X server (Xvfb, no window manager).
//
// The probe asks the server's DAMAGE extension for every change to the screen
// before it starts a program. The first damage that falls inside a mapped
// top-level window after it was mapped is the program's first paint: a Qt
// window on xcb has no server-drawn background, so nothing but the program's
// own drawing damages it.
//
//     startup_probe [--runs N] [--calibrate] SUBJECT BASELINE [OTHER...]
//
// Each program is NAME=PATH or PATH. The programs take turns, in an order that
// rotates each round. SUBJECT is held to 1.2 times BASELINE; OTHER programs are
// printed for comparison. --calibrate sets BARE_WINDOW_PAINT_LOG, through which
// the baseline programs report their own first paint event, and prints how
// long after it the probe saw the damage.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double RatioTarget = 1.2;

// A program and its samples. Each measure call that returns adds one value to the start, map and
// resident series; the lag series can stay shorter or empty.
struct Program {
    std::string name;
    std::string path;
    std::vector<double> startMilliseconds;
    std::vector<double> mapMilliseconds;
    std::vector<double> residentKilobytes;
    std::vector<double> detectionLagMilliseconds; // calibration only
};

struct Rectangle {
    int x, y, width, height;

    // Strict comparisons, so rectangles that merely share an edge do not meet: a window at x 0
    // with width 100 and damage starting at x 100 fail on 100 < 100.
    bool intersects(const xcb_rectangle_t& r) const
    {
        return x < r.x + r.width && r.x < x + width && y < r.y + r.height && r.y < y + height;
    }
};

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "startup_probe: %s\n", message.c_str());
    std::exit(2);
}

// Works on a copy, so the samples keep their run order. {9, 4, 7} gives 7, {8, 2, 6, 4} gives (4 +
// 6) / 2 = 5, and an empty list gives 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// utime + stime in clock ticks; -1 when the process is gone.
long long cpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold spaces or a ')', so fields are
    // counted from the last ')'. Skipping the bracket and the space after it lands on field 3.
    const auto end = text.rfind(')');
    if (end == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    // After the command: state is field 3; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14)
            utime = std::stoll(field);
        if (index == 15)
            stime = std::stoll(field);
    }
    return utime + stime;
}

// The figure is in the kernel's kB; stod skips the padding before it and stops at the unit. The
// result is empty when the file or the line is missing, as for a process that has ended.
std::optional<double> residentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6));
    }
    return std::nullopt;
}

// Keeps one X connection for all measurements. measure starts a program and passes events through
// handle until the first paint, then settle reads the memory and stop ends the program. m_windows
// and m_mapped describe the one program being measured, so two measurements must not overlap.
class Probe {
public:
    Probe()
    {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection))
            fail("cannot connect to the X server (run under xvfb-run)");
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        m_root = screens.data->root;

        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        // The server assigns extension event codes at run time, so handle has to compare with this
        // sum, not with a constant.
        m_damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
        // DAMAGE expects a client to negotiate the version before its other requests. The reply
        // itself is not used, just freed.
        free(xcb_damage_query_version_reply(m_connection,
            xcb_damage_query_version(m_connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
        // Raw rectangles arrive for each change with its area, and nothing has to be subtracted to
        // keep them coming. Watching the root includes drawing in the windows below it.
        xcb_damage_create(m_connection, xcb_generate_id(m_connection), m_root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }

    ~Probe() { xcb_disconnect(m_connection); }

    void measure(Program& program, bool calibrate)
    {
        const std::string logPath = "/tmp/startup_probe_paint." + std::to_string(getpid());
        // A file left under this name would otherwise be read as this run's paint time.
        std::remove(logPath.c_str());
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            // An inherited setting is dropped in either case, so programs are told to log just
            // when calibrating, and then to this run's file.
            if (!std::string_view(*entry).starts_with("BARE_WINDOW_PAINT_LOG="))
                environment.emplace_back(*entry);
        }
        if (calibrate)
            environment.push_back("BARE_WINDOW_PAINT_LOG=" + logPath);
        std::vector<char*> environmentPointers;
        for (std::string& entry : environment)
            environmentPointers.push_back(entry.data());
        environmentPointers.push_back(nullptr);
        std::vector<char*> arguments { program.path.data(), nullptr };

        // Leftovers must go before the clock starts: a queued event or an old window in m_mapped
        // could pass for this program's map or paint.
        drain();
        m_windows.clear();
        m_mapped.clear();

        const Clock::time_point start = Clock::now();
        pid_t pid = 0;
        if (const int error
            = posix_spawn(&pid, program.path.c_str(), nullptr, nullptr, arguments.data(), environmentPointers.data()))
            fail("cannot start " + program.path + ": " + std::strerror(error));

        std::optional<Clock::time_point> mapped;
        std::optional<Clock::time_point> painted;
        const Clock::time_point deadline = start + std::chrono::seconds(20);
        while (!painted) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                stop(pid);
                fail(program.name + ": no window painted within 20 s");
            }
            pollfd descriptor { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
            // Waking at least every 50 ms keeps the checks below running when no event comes, so a
            // program that ends early is noticed long before the deadline.
            poll(&descriptor, 1, static_cast<int>(std::min<long long>(left, 50)));
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                // Taken as the event leaves the queue, so this is when the probe saw the change.
                // The loop goes on after the paint to free the remaining events, while the tests
                // below keep the first times.
                const Clock::time_point now = Clock::now();
                const Seen seen = handle(event);
                if (seen == Seen::Map && !mapped)
                    mapped = now;
                else if (seen == Seen::PaintOfMapped && !painted)
                    painted = now;
                free(event);
            }
            if (xcb_connection_has_error(m_connection))
                fail("lost the X server");
            int status = 0;
            // settle needs a living process, so an exit is an error even when the paint was found
            // in this same pass.
            if (waitpid(pid, &status, WNOHANG) == pid)
                fail(program.name + ": ended before its window was painted");
        }

        program.startMilliseconds.push_back(millisecondsBetween(start, *painted));
        // mapped is set by now: a paint is reported just for a window in m_mapped, and adding the
        // first one there returned Seen::Map.
        program.mapMilliseconds.push_back(millisecondsBetween(start, *mapped));
        program.residentKilobytes.push_back(settle(pid));
        stop(pid);

        if (calibrate) {
            std::ifstream log(logPath);
            // The logged number has to be a steady_clock reading in nanoseconds, as it is compared
            // with this process's clock. A log of 5000000 and damage seen at 7500000 give a lag of
            // 2.5 ms; without a readable number no lag is added.
            long long nanoseconds = 0;
            if (log >> nanoseconds) {
                const auto paintEvent = Clock::time_point(std::chrono::nanoseconds(nanoseconds));
                program.detectionLagMilliseconds.push_back(millisecondsBetween(paintEvent, *painted));
            }
            std::remove(logPath.c_str());
        }
    }

private:
    enum class Seen { Nothing, Map, PaintOfMapped };

    Seen handle(const xcb_generic_event_t* event)
    {
        // The top bit marks events sent by another client; without it the plain event code is
        // left.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            // Direct children of the root are followed, except override-redirect windows such as
            // menus and tooltips. The configure and map branches ignore a window that was not
            // entered here.
            if (created->parent == m_root && !created->override_redirect)
                m_windows[created->window] = { created->x, created->y, created->width, created->height };
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* configured = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (auto found = m_windows.find(configured->window); found != m_windows.end())
                found->second = { configured->x, configured->y, configured->width, configured->height };
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (m_windows.contains(map->window) && !map->override_redirect) {
                m_mapped.push_back(map->window);
                return Seen::Map;
            }
        } else if (type == m_damageNotify) {
            const auto* damage = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
            // Damage before the first map counts for nothing, since this list is still empty. Its
            // windows were all found in m_windows before they were added, so the lookup creates no
            // entry.
            for (xcb_window_t window : m_mapped) {
                if (m_windows[window].intersects(damage->area))
                    return Seen::PaintOfMapped;
            }
        }
        return Seen::Nothing;
    }

    // Waits until the process has used no processor time for 300 ms (at most
    // 3 s), then reads its resident set.
    double settle(pid_t pid)
    {
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(3);
        long long last = cpuTicks(pid);
        Clock::time_point quietSince = Clock::now();
        while (Clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            drain();
            const long long ticks = cpuTicks(pid);
            // Any change restarts the quiet period. If the last one is seen at 400 ms, the loop
            // ends at the first check from 700 ms on; a program that stays busy is read at the 3 s
            // limit all the same.
            if (ticks != last) {
                last = ticks;
                quietSince = Clock::now();
            } else if (Clock::now() - quietSince >= std::chrono::milliseconds(300)) {
                break;
            }
        }
        const auto resident = residentKilobytes(pid);
        if (!resident)
            fail("the program ended before it was idle");
        return *resident;
    }

    // Waits without a time limit, so a measured program has to end on SIGTERM.
    void stop(pid_t pid)
    {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        // Let the server report the window's end before the next program starts.
        syncWithServer();
        drain();
    }

    // The server answers requests in order, so once this reply is here, the events it sent earlier
    // have arrived too and drain can discard them.
    void syncWithServer() { free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            free(event);
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    uint8_t m_damageNotify = 0;
    std::map<xcb_window_t, Rectangle> m_windows;
    std::vector<xcb_window_t> m_mapped;
};

} // namespace

int main(int argc, char** argv)
{
    int runs = 15;
    bool calibrate = false;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // As the last argument, --runs fails this test and is reported as an unknown option.
        if (argument == "--runs" && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else if (argument == "--calibrate") {
            calibrate = true;
        } else if (argument.starts_with("--")) {
            fail("unknown option " + argument);
        } else {
            const auto equals = argument.find('=');
            Program program;
            // The first '=' splits: "a=/opt/b" gives name a and path /opt/b. Plain "/opt/b" is
            // named b, and without a slash npos + 1 wraps to 0, which keeps the whole text.
            program.path = equals == std::string::npos ? argument : argument.substr(equals + 1);
            program.name = equals == std::string::npos ? program.path.substr(program.path.rfind('/') + 1)
                                                       : argument.substr(0, equals);
            programs.push_back(program);
        }
    }
    if (programs.size() < 2 || runs < 1)
        fail("usage: startup_probe [--runs N] [--calibrate] SUBJECT BASELINE [OTHER...]");

    Probe probe;
    // One unmeasured round fills the page cache for every program alike.
    for (Program& program : programs) {
        // measure adds its samples to this copy, which is then dropped, so the slower first start
        // stays out of the medians.
        Program warmUp = program;
        probe.measure(warmUp, false);
    }
    for (int round = 0; round < runs; ++round) {
        // With three programs, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0, so the places in a
        // round are shared out evenly over full cycles.
        for (std::size_t k = 0; k < programs.size(); ++k)
            probe.measure(programs[(round + k) % programs.size()], calibrate);
    }

    const Program& baseline = programs[1];
    const double baseStart = median(baseline.startMilliseconds);
    const double baseResident = median(baseline.residentKilobytes);
    std::printf("(e) start-up to first paint under Xvfb and resident memory once idle, medians of %d runs\n", runs);
    std::printf("%-22s %10s %8s %10s %10s %8s\n", "program", "map ms", "paint ms", "ratio", "RSS MB", "ratio");
    int status = 0;
    for (std::size_t k = 0; k < programs.size(); ++k) {
        const Program& program = programs[k];
        const double start = median(program.startMilliseconds);
        const double resident = median(program.residentKilobytes);
        const double startRatio = start / baseStart;
        const double residentRatio = resident / baseResident;
        std::string verdict;
        // The first program alone decides the exit status, and both ratios must hold: 110 ms
        // against 100 ms passes at 1.1, but 60 MB against 48 MB is 1.25, so the result is MISSED
        // and status 1.
        if (k == 0) {
            const bool met = startRatio <= RatioTarget && residentRatio <= RatioTarget;
            verdict = std::string("target <= 1.2x both: ") + (met ? "met" : "MISSED");
            if (!met)
                status = 1;
        } else if (k == 1) {
            verdict = "baseline";
        }
        std::printf("%-22s %10.1f %8.1f %9.2fx %10.1f %7.2fx  %s\n", program.name.c_str(),
            median(program.mapMilliseconds), start, startRatio, resident / 1024.0, residentRatio, verdict.c_str());
    }
    if (calibrate) {
        for (const Program& program : programs) {
            // Programs that logged no paint time are skipped; least and most could not be
            // dereferenced for an empty list.
            if (!program.detectionLagMilliseconds.empty()) {
                const auto [least, most] = std::minmax_element(
                    program.detectionLagMilliseconds.begin(), program.detectionLagMilliseconds.end());
                std::printf("calibration: %s: damage seen %.2f ms after its first paint event (median of %zu; "
                            "least %.2f, most %.2f)\n",
                    program.name.c_str(), median(program.detectionLagMilliseconds),
                    program.detectionLagMilliseconds.size(), *least, *most);
            }
        }
    }
    return status;
}

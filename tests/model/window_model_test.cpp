// Seeded random user actions on the real window, each checked against the
// reference model of window_model.h: after every action the result labels,
// the lists, the fields, the page, the focus and every box shown must be what
// the model expects. On a mismatch the action list is shrunk, replaying each
// candidate on a fresh window, and the seed and the shortest list found are
// printed.
//
// TERVALO_MBT_SEED (first seed, default 1), TERVALO_MBT_SEEDS (how many,
// default 8), TERVALO_MBT_ACTIONS (per seed, default 1000) and
// TERVALO_MBT_SHRINK_SECONDS (default 120) make the run longer or shorter.

#include "window_driver.h"
#include "window_model.h"

#include "ui/platform/application.h"
#include "ui/window_font.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using mbt::Action;
using mbt::Role;

long environmentNumber(const char* name, long fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

// ---- the action generator ---------------------------------------------------

// '@' stands for the current decimal symbol, '~' for the other one. Each
// field has its ordinary numbers and its odd texts: zero, faults, numbers
// the entry rejects, the empty text.
struct Texts {
    std::vector<std::string> ordinary;
    std::vector<std::string> odd;
};
const Texts FlowTexts = { { "100", "2", "35", "-50", "0@5", "1@5", "@5", "5@", "250", "1e2", "+3", "3E1", " 7 " },
    { "0", "-0", "1e-200", "1e100", "12x", "", "  ", "1e400", "1e5000", "2~5", "@", "1e", "-", "1 000", "e5" } };
const Texts PressureTexts
    = { { "2", "1", "4@5", "10", "0@5", "-1" }, { "0", "-0", "1e300", "1e-300", "", "abc", "2~5", "1e400", "@" } };
const Texts TemperatureTexts
    = { { "15", "0", "20", "-40", "100", "-10@5" }, { "-273@15", "-273", "1e300", "1e-5", "", "x", "2~5", "  ", "+" } };
// Typed into a size list, none of these characters can spell a row.
const std::vector<std::string> SizeListTexts = { "x", "7", "q x", "77" };
const std::string MediumCharacters = "zZeEmMpPbBuUaAtTnNrRkKil x";

class Generator {
public:
    explicit Generator(unsigned seed) : m_random(seed) { }

    Action next(const mbt::WindowModel& model)
    {
        // Weights: numbers and lists most, so that pages fill up and compute.
        static const int weights[] = { 9, 9, 4, 3, 6, 3, 30, 8, 10, 5, 5, 8, 5, 4, 3, 2, 1, 2 };
        std::discrete_distribution<int> kind(std::begin(weights), std::end(weights));
        Action a { Action::Kind::Tab };
        // Keys that need a particular focus get their chance when it is there.
        if (model.focusIsOn(Role::Button) && pick(3) == 0)
            return { Action::Kind::PressButton, Role::Button, 0, coin() };
        if (model.focusOnTabStrip() && pick(4) == 0)
            return { Action::Kind::TabStripArrow };
        switch (kind(m_random)) {
        case 0:
            a = { Action::Kind::PickRow, Role::SizeList,
                pick(tervalo::filterRow(tervalo::filterKindAt(model.page())).sizes.size()) };
            break;
        case 1:
            a = { Action::Kind::PickRow, Role::MediumList, pick(tervalo::MediumTable.size()) };
            break;
        case 2:
            a = { Action::Kind::StepRow, list(), 0, coin() };
            break;
        case 3:
            a = { Action::Kind::TypeInList, Role::SizeList, 0, false, SizeListTexts[pick(SizeListTexts.size())] };
            break;
        case 4: {
            std::string typed;
            for (int i = 0, n = 1 + pick(4); i < n; ++i)
                typed += MediumCharacters[pick(MediumCharacters.size())];
            a = { Action::Kind::TypeInList, Role::MediumList, 0, false, typed };
            break;
        }
        case 5:
            a = { Action::Kind::BackspaceInList, Role::MediumList, 1 + pick(3) };
            break;
        case 6: {
            const Role field = static_cast<Role>(2 + pick(3));
            const auto& pool = field == Role::Flow ? FlowTexts
                : field == Role::Pressure          ? PressureTexts
                                                   : TemperatureTexts;
            a = { Action::Kind::TypeInField, field, 0, pick(5) == 0, numberText(pool, model.decimalSymbol()) };
            break;
        }
        case 7:
            a = { Action::Kind::EnterInField, static_cast<Role>(2 + pick(3)) };
            break;
        case 8:
            a = { Action::Kind::Tab, Role::SizeList, 0, false };
            break;
        case 9:
            a = { Action::Kind::Tab, Role::SizeList, 0, true };
            break;
        case 10:
            a = { Action::Kind::ClickControl, static_cast<Role>(pick(5)) };
            break;
        case 11:
            a = { Action::Kind::ClickButton };
            break;
        case 12:
            a = { Action::Kind::PressButton, Role::Button, 0, coin() };
            break;
        case 13:
            a = { Action::Kind::ClickTab };
            break;
        case 14:
            a = { Action::Kind::CtrlTab, Role::SizeList, 0, coin() };
            break;
        case 15:
            a = { Action::Kind::TabStripArrow };
            break;
        case 16:
            a = { Action::Kind::ClickLabel };
            break;
        default:
            a = { Action::Kind::DecimalSymbol };
            a.symbol = model.decimalSymbol() == U'.' ? U',' : U'.';
            break;
        }
        return a;
    }

private:
    int pick(std::size_t n) { return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(m_random); }
    bool coin() { return pick(2) == 1; }
    Role list() { return coin() ? Role::SizeList : Role::MediumList; }

    std::string numberText(const Texts& texts, char32_t symbol)
    {
        const std::vector<std::string>& pool = pick(4) == 0 ? texts.odd : texts.ordinary;
        std::string text = pool[pick(pool.size())];
        const char current = static_cast<char>(symbol);
        const char other = current == '.' ? ',' : '.';
        for (char& c : text) {
            if (c == '@')
                c = current;
            else if (c == '~')
                c = other;
        }
        return text;
    }

    std::mt19937 m_random;
};

// ---- comparing what the window shows with the model -----------------------

std::string quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

std::string describe(const mbt::Box& box)
{
    return std::string(box.kind == mbt::Box::Kind::Error ? "error box " : "warning ") + quoted(box.text)
        + " over labels " + quoted(box.labels[0]) + "/" + quoted(box.labels[1]);
}

bool sameBox(const mbt::Box& a, const mbt::Box& b)
{
    return a.kind == b.kind && a.text == b.text && a.labels == b.labels;
}

// Empty when the window shows what the model expects.
std::string difference(const mbt::View& expected, const mbt::View& seen)
{
    std::ostringstream out;
    if (expected.page != seen.page)
        out << "  page: expected " << expected.page << ", window " << seen.page << "\n";
    if (expected.focus && expected.focus != seen.focus)
        out << "  focus: expected " << *expected.focus << ", window " << seen.focus.value_or("?") << "\n";
    for (int i = 0; i < 2 * mbt::PageCount; ++i) {
        if (expected.labels[i] != seen.labels[i])
            out << "  " << mbt::resultLabelName(i / 2, i % 2) << ": expected " << quoted(expected.labels[i])
                << ", window " << quoted(seen.labels[i]) << "\n";
    }
    for (int i = 0; i < 2 * mbt::PageCount; ++i) {
        const std::string name = mbt::objectName(i / 2, i % 2 == 0 ? Role::SizeList : Role::MediumList);
        if (expected.listPositions[i] != seen.listPositions[i])
            out << "  " << name << " position: expected " << expected.listPositions[i] << ", window "
                << seen.listPositions[i] << "\n";
        if (expected.listTexts[i] && expected.listTexts[i] != seen.listTexts[i])
            out << "  " << name << " text: expected " << quoted(*expected.listTexts[i]) << ", window "
                << quoted(seen.listTexts[i].value_or("")) << "\n";
    }
    for (int i = 0; i < 3 * mbt::PageCount; ++i) {
        if (expected.fieldTexts[i] != seen.fieldTexts[i])
            out << "  " << mbt::objectName(i / 3, static_cast<Role>(static_cast<int>(Role::Flow) + i % 3))
                << ": expected " << quoted(expected.fieldTexts[i]) << ", window " << quoted(seen.fieldTexts[i]) << "\n";
    }
    // A box drawn by a list change may repeat, as the change may.
    std::size_t s = 0;
    bool boxesMatch = true;
    for (const mbt::Box& box : expected.boxes) {
        if (s >= seen.boxes.size() || !sameBox(box, seen.boxes[s])) {
            boxesMatch = false;
            break;
        }
        ++s;
        while (box.mayRepeat && s < seen.boxes.size() && sameBox(box, seen.boxes[s]))
            ++s;
    }
    if (!boxesMatch || s != seen.boxes.size()) {
        out << "  boxes: expected";
        for (const mbt::Box& box : expected.boxes)
            out << "\n    " << describe(box);
        if (expected.boxes.empty())
            out << " none";
        out << "\n  window showed";
        for (const mbt::Box& box : seen.boxes)
            out << "\n    " << describe(box);
        if (seen.boxes.empty())
            out << " none";
        out << "\n";
    }
    return out.str();
}

// TERVALO_MBT_TRACE=1 prints every action of every replay with what the window showed.
const bool Trace = environmentNumber("TERVALO_MBT_TRACE", 0) != 0;

// What a run went through, to show that it reached the interesting states.
struct Tally {
    std::array<int, 15> applied {};
    int errorBoxes = 0;
    int warnings = 0;
    int computed = 0; // actions after which the active page shows results
    int pageSwitches = 0;

    std::string summary() const
    {
        static const char* const names[]
            = { "pick", "arrow", "type-list", "backspace-list", "type-field", "enter", "tab", "click-control",
                  "click-button", "press-button", "click-tab", "ctrl-tab", "tab-arrow", "click-label", "symbol" };
        std::string out = "  ";
        out += std::to_string(computed) + " with results shown, " + std::to_string(errorBoxes) + " error boxes, "
            + std::to_string(warnings) + " warnings, " + std::to_string(pageSwitches) + " page switches;";
        for (std::size_t i = 0; i < applied.size(); ++i) {
            out += ' ';
            out += names[i];
            out += ' ';
            out += std::to_string(applied[i]);
        }
        return out;
    }
};

struct Mismatch {
    std::size_t index; // of the action after which it showed
    std::string difference;
};

// Replays the actions on a fresh window and model; an action that does not
// apply at its turn is skipped by both. With a generator, the list is made as
// it runs, each action chosen from the state the model is in: the model is
// deterministic, so the list depends on the seed alone.
std::optional<Mismatch> replay(
    std::vector<Action>& actions, Generator* generator = nullptr, std::size_t count = 0, Tally* tally = nullptr)
{
    mbt::WindowModel model;
    mbt::WindowDriver window;
    if (std::string d = difference(model.view(), window.observe()); !d.empty())
        return Mismatch { 0, "before any action:\n" + d };
    int previousPage = 0;
    for (std::size_t i = 0; generator ? i < count : i < actions.size(); ++i) {
        std::vector<mbt::Step> steps;
        if (generator) {
            Action a = generator->next(model);
            while (!model.apply(a, steps))
                a = generator->next(model);
            actions.push_back(a);
        } else if (!model.apply(actions[i], steps)) {
            continue;
        }
        window.perform(steps);
        const mbt::View seen = window.observe();
        if (Trace)
            std::printf("%zu. %s -> focus %s, labels \"%s\" \"%s\" \"%s\" \"%s\", %zu boxes\n", i + 1,
                mbt::describe(actions[i]).c_str(), seen.focus.value_or("?").c_str(), seen.labels[0].c_str(),
                seen.labels[1].c_str(), seen.labels[2].c_str(), seen.labels[3].c_str(), seen.boxes.size());
        if (!model.view().focus && !model.adoptFocus(seen.focus.value_or("")))
            return Mismatch { i,
                "  focus: on " + seen.focus.value_or("?") + ", not the tab strip nor a control of page "
                    + std::to_string(model.page()) + "\n" };
        if (std::string d = difference(model.view(), seen); !d.empty())
            return Mismatch { i, d };
        if (tally) {
            ++tally->applied[static_cast<std::size_t>(actions[i].kind)];
            for (const mbt::Box& box : seen.boxes)
                ++(box.kind == mbt::Box::Kind::Error ? tally->errorBoxes : tally->warnings);
            tally->computed += !seen.labels[2 * seen.page].empty();
            tally->pageSwitches += seen.page != previousPage;
            previousPage = seen.page;
        }
    }
    return std::nullopt;
}

// Delta debugging: drop ever smaller chunks while the window still parts
// from the model, each candidate replayed on a fresh window.
std::vector<Action> shrink(std::vector<Action> failing, Mismatch& mismatch, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    failing.resize(mismatch.index + 1);
    std::size_t parts = 2;
    while (failing.size() >= 2 && std::chrono::steady_clock::now() < deadline) {
        const std::size_t chunk = (failing.size() + parts - 1) / parts;
        bool reduced = false;
        for (std::size_t start = 0; start < failing.size() && std::chrono::steady_clock::now() < deadline;
             start += chunk) {
            std::vector<Action> candidate(failing.begin(), failing.begin() + start);
            candidate.insert(candidate.end(), failing.begin() + std::min(start + chunk, failing.size()), failing.end());
            if (std::optional<Mismatch> m = replay(candidate)) {
                candidate.resize(m->index + 1);
                failing = std::move(candidate);
                mismatch = *m;
                reduced = true;
                break;
            }
        }
        if (reduced)
            parts = std::max<std::size_t>(parts - 1, 2);
        else if (chunk == 1)
            break;
        else
            parts = std::min(parts * 2, failing.size());
    }
    return failing;
}

TEST(WindowModel, RandomActionsMatchTheRules)
{
    const long firstSeed = environmentNumber("TERVALO_MBT_SEED", 1);
    const long seeds = environmentNumber("TERVALO_MBT_SEEDS", 8);
    const long count = environmentNumber("TERVALO_MBT_ACTIONS", 1000);
    const double shrinkSeconds = static_cast<double>(environmentNumber("TERVALO_MBT_SHRINK_SECONDS", 120));
    for (long seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        const auto started = std::chrono::steady_clock::now();
        Generator generator(static_cast<unsigned>(seed));
        std::vector<Action> actions;
        Tally tally;
        std::optional<Mismatch> mismatch = replay(actions, &generator, static_cast<std::size_t>(count), &tally);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("seed %ld: %ld actions in %.2f s%s\n%s\n", seed, count, took, mismatch ? ", mismatch" : "",
            tally.summary().c_str());
        std::fflush(stdout);
        if (!mismatch)
            continue;
        const std::size_t at = mismatch->index;
        const std::vector<Action> shortest = shrink(actions, *mismatch, shrinkSeconds);
        std::ostringstream report;
        report << "seed " << seed << ": the window parts from the model after action " << at + 1 << " of " << count
               << "; shortest action list found (" << shortest.size() << " actions, on a fresh window):\n";
        for (std::size_t i = 0; i < shortest.size(); ++i)
            report << "  " << i + 1 << ". " << mbt::describe(shortest[i]) << "\n";
        report << "after the last one:\n" << mismatch->difference;
        ADD_FAILURE() << report.str();
    }
}

} // namespace

// The offscreen platform says so for every box and popup.
void dropPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

int main(int argc, char** argv)
{
    qInstallMessageHandler(dropPlatformNotes);
    tervalo::platform::Application application(argc, argv);
    substituteWindowFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "app/command_line.h"

#include "app/platform/console.h"

#include "core/calculator.h"
#include "core/messages.h"
#include "core/version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The languages the window speaks, "hr" first: the codes joined by `between`
// ("hr|en"), or in words, each with its name ("hr (Croatian) or en (English)").
std::string languageCodes(std::string_view between)
{
    std::string joined;
    for (const std::string& code : tervalo::ui::windowLanguageCodes())
        joined += (joined.empty() ? "" : std::string(between)) + code;
    return joined;
}

std::string languagesNamed(bool withNames)
{
    std::vector<std::string> languages;
    for (const std::string& code : tervalo::ui::windowLanguageCodes())
        languages.push_back(withNames ? code + " (" + tervalo::ui::languageName(code) + ")" : code);
    return tervalo::listed(languages, "or");
}

// The help's first lines; its paragraph names the filter types.
std::string usage()
{
    return "Usage: tervalo [--language " + languageCodes("|") + "] [--filters FILE] [QT-OPTION]...\n";
}

// Which of the window's languages the user's choose.
std::string languageRule()
{
    const std::vector<std::string> codes = tervalo::ui::windowLanguageCodes();
    if (codes.size() == 2)
        return "The window speaks " + tervalo::ui::languageName(codes[1]) + " where the user's languages put "
            + tervalo::ui::languageName(codes[1]) + " before Croatian, and Croatian otherwise.";
    std::vector<std::string> names;
    for (const std::string& code : codes)
        names.push_back(tervalo::ui::languageName(code));
    return "The window speaks the first of " + tervalo::listed(names, "and")
        + " that the user's languages name, and Croatian otherwise.";
}

std::string about()
{
    std::vector<std::string> filters;
    for (const tervalo::FilterRow& filter : tervalo::FilterTable)
        filters.push_back(tervalo::withArticle(filter.name));
    return tervalo::filled("Open the window that sizes gas filters: for " + tervalo::listed(filters, "or")
            + " filter, a nominal size, a gas and an operating point, it shows the pressure drop across the "
              "filter and the flow velocity at its nominal bore. "
            + languageRule(),
        75);
}

constexpr std::string_view OptionsAfterLanguage = R"(
      --filters FILE   add a page for each filter type of a filter file (JSON),
                         after the built-in pages (see tervalo-calc --help)
      --help           display this help and exit
      --version        output version information and exit

Qt's own options are taken as well, among them:
)";

constexpr std::string_view OptionsTail = R"(
The same results from the command line, for one point, a CSV file of many
or a table of every size: tervalo-calc (see tervalo-calc --help).
)";

std::string options()
{
    return "\n      --language LANG  the window's language: " + languagesNamed(true) + std::string(OptionsAfterLanguage)
        + std::string(tervalo::app::platform::QtOptionsHelp) + std::string(OptionsTail);
}

// 0, or 1 with a message when standard output cannot take the text (a full
// disk), which would otherwise be lost silently.
int print(std::string_view text)
{
    if (!tervalo::app::platform::writeToUser(stdout, text)) {
        tervalo::app::platform::writeToUser(
            stderr, std::string("tervalo: cannot write the output: ") + std::strerror(errno) + "\n");
        return 1;
    }
    return 0;
}

constexpr std::string_view LanguageOption = "--language";
constexpr std::string_view FiltersOption = "--filters";

// The value of a --language argument at i (advancing i past a separate
// value), or nothing when the argument is something else. A missing value
// is an empty one.
std::optional<std::string_view> languageValue(int argc, char** argv, int& i)
{
    const std::string_view argument = argv[i];
    if (argument == LanguageOption)
        return i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
    if (argument.starts_with(LanguageOption) && argument.size() > LanguageOption.size()
        && argument[LanguageOption.size()] == '=')
        return argument.substr(LanguageOption.size() + 1);
    return std::nullopt;
}

// The options Qt takes from the command line itself: QGuiApplication's
// (the platform plug-in, the first window's geometry, title and icon, the
// style, the session), QApplication's and the X11 plug-in's, each with one
// dash or two. Qt takes them out of the arguments as the application starts,
// which without a display it never does, so they are known here as well:
// whatever is neither one of them nor tervalo's own is refused before Qt
// starts, with or without a display.
enum class QtValue { None, Next };

struct QtOption {
    std::string_view name; // without its dash
    QtValue value;
};

constexpr QtOption QtOptions[] = {
    { "platform", QtValue::Next },
    { "platformpluginpath", QtValue::Next },
    { "platformtheme", QtValue::Next },
    { "plugin", QtValue::Next },
    { "qwindowgeometry", QtValue::Next },
    { "qwindowtitle", QtValue::Next },
    { "qwindowicon", QtValue::Next },
    { "geometry", QtValue::Next },
    { "title", QtValue::Next },
    { "icon", QtValue::Next },
    { "session", QtValue::Next },
    { "style", QtValue::Next },
    { "stylesheet", QtValue::Next },
    { "display", QtValue::Next },
    { "name", QtValue::Next },
    { "visual", QtValue::Next },
    { "reverse", QtValue::None },
    { "testability", QtValue::None },
    { "widgetcount", QtValue::None },
    { "nograb", QtValue::None },
    { "dograb", QtValue::None },
    { "qdevel", QtValue::None },
    { "qdebug", QtValue::None },
};

// Qt's options that take their value after an "=" as well.
constexpr std::string_view QtJoinedOptions[] = { "style=", "stylesheet=", "qmljsdebugger=" };

// Whether argument at i is one of Qt's options, advancing i past its value.
bool isQtOption(int argc, char** argv, int& i)
{
    std::string_view name = argv[i];
    if (!name.starts_with('-'))
        return false;
    name.remove_prefix(name.starts_with("--") ? 2 : 1);
    for (const std::string_view joined : QtJoinedOptions) {
        if (name.starts_with(joined))
            return true;
    }
    for (const QtOption& option : QtOptions) {
        if (name == option.name) {
            if (option.value == QtValue::Next && i + 1 < argc)
                ++i;
            return true;
        }
    }
    return false;
}

// What is wrong with the first argument that is neither tervalo's nor Qt's:
// an unknown option, or a word (tervalo takes none; after "--" every
// argument is one).
std::optional<std::string> unexpectedArgument(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            if (i + 1 < argc)
                return "unexpected argument '" + std::string(argv[i + 1]) + "'";
            break;
        }
        if (languageValue(argc, argv, i) || isQtOption(argc, argv, i))
            continue;
        if (argument == FiltersOption) {
            ++i;
            continue;
        }
        if (argument.starts_with(FiltersOption) && argument.size() > FiltersOption.size()
            && argument[FiltersOption.size()] == '=')
            continue;
        if (argument.size() > 1 && argument.starts_with('-'))
            return "unknown option '" + std::string(argument) + "'";
        return "unexpected argument '" + std::string(argument) + "'";
    }
    return std::nullopt;
}

int usageError(const std::string& message)
{
    tervalo::app::platform::writeToUser(stderr, "tervalo: " + message + "\nTry 'tervalo --help'.\n");
    return 2;
}

std::optional<tervalo::ui::Language> languageNamed(std::string_view name)
{
    for (const std::string& code : tervalo::ui::windowLanguageCodes()) {
        if (name == code)
            return QString::fromStdString(code);
    }
    return std::nullopt;
}

} // namespace

std::optional<int> answerWithoutWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            break;
        if (argument == "--help")
            return print(usage() + about() + options());
        if (argument == "--version")
            return print(tervalo::versionText("tervalo"));
        if (argument == FiltersOption && i + 1 == argc) {
            std::fputs("tervalo: --filters takes a file\nTry 'tervalo --help'.\n", stderr);
            return 2;
        }
        if (const auto value = languageValue(argc, argv, i); value && !languageNamed(*value)) {
            tervalo::app::platform::writeToUser(stderr,
                "tervalo: --language takes " + languagesNamed(false) + ", not '" + std::string(*value)
                    + "'\nTry 'tervalo --help'.\n");
            return 2;
        }
    }
    if (const std::optional<std::string> unexpected = unexpectedArgument(argc, argv))
        return usageError(*unexpected);
    return std::nullopt;
}

std::optional<tervalo::ui::Language> languageAsked(int argc, char** argv)
{
    std::optional<tervalo::ui::Language> asked;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--")
            break;
        if (const auto value = languageValue(argc, argv, i))
            asked = languageNamed(*value);
    }
    return asked;
}

std::optional<QString> filtersAsked(const QStringList& arguments)
{
    std::optional<QString> file;
    const QString option = QString::fromLatin1(FiltersOption.data(), static_cast<qsizetype>(FiltersOption.size()));
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        if (argument == option && i + 1 < arguments.size())
            file = arguments[++i];
        else if (argument.startsWith(option + QLatin1Char('=')))
            file = argument.mid(option.size() + 1);
    }
    return file;
}

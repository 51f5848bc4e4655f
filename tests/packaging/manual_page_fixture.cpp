// tervalo-calc with one more subcommand, as the next ones will be added,
// whose texts hold what troff and bash must not take literally: a line
// beginning with a dot or a quote, backslashes, characters beyond ASCII, a
// flag, a short option, a list, bullets, an aligned block and lines that
// begin with a subcommand's name. It answers
// --help, SUBCOMMAND --help and the generator options as tervalo-calc does.

#include "cli/commands/commands.h"

#include <cstdio>
#include <iostream>

namespace {

constexpr const char* Footer = R"(Values:
  FILTER       straight or angled.
  SIZE         a size of that filter.
  LIMIT        the pressure drop in mbar; a number such as 1e3 or -.5, but
               not \d, nor C:\temp\new.

Notes:
  Every line of this text reaches the page:
  .profile begins with a dot, and
  'quoted' with a quote; "double" ones, a backslash \n and two \\ as well,
  m³/h at 20 °C, Izračunaj, Dušik, Đurđevac, ćevap, žica and ≤ too.
    - a bullet naming --max-pressure-drop MBAR and
      going on under it;
    - another, with tervalo-calc leak-test in it.
  An aligned block:
    left     right
    \fB      .TH

Example:
  tervalo-calc leak-test --max-pressure-drop 5 straight DN50 2,5
)";

} // namespace

int main(int argc, char** argv)
{
    using namespace tervalo::cli;
    Tool tool;
    // Prose whose lines begin with a subcommand's name, as re-wrapping makes them.
    tool.app.footer(tool.app.get_footer() + R"(
Wrapped prose:
  A sentence wrapped so that a line begins with a subcommand's name:
  leak-test is one, and
  table another.
)");
    CLI::App* app = tool.app.add_subcommand("leak-test", "The largest flow within a limit \\ of \"one\" size");
    app->footer(Footer);
    static std::string limit;
    static std::vector<std::string> values;
    static bool quiet = false;
    app->add_option("--max-pressure-drop", limit, "Limit [mbar], \\ not 'more'")->type_name("MBAR");
    app->add_flag("-q,--quiet", quiet, "Print the number alone");
    app->add_option("values", values, "FILTER SIZE LIMIT, see below")->type_name("VALUE");
    tool.commands.push_back({ app, [] { return 0; } });

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto text = generatedText(tool, arguments)) {
        std::fwrite(text->data(), 1, text->size(), stdout);
        return 0;
    }
    try {
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        tool.app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        std::cout << tool.app.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        return tool.app.exit(error);
    }
    return 0;
}

#include "cli/io/case_file.h"

#include "cli/platform/locale_symbol.h"
#include "cli/platform/system.h"
#include "cli/texts.h"
#include "core/number_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace tervalo::cli {

namespace {

constexpr const char* SaveOption = "--save-case";
constexpr const char* CaseOption = "--case";
constexpr const char* ValuesOption = "values";

// What a case never holds: where its own run wrote and read, and the help.
bool saved(const CLI::Option& option)
{
    const std::string& name = option.get_name();
    return name != SaveOption && name != CaseOption && name != "--help" && name != "--help-all"
        && !option.check_name("-o") && !option.check_name("--output");
}

// The option's key in a case: its long name without the dashes.
std::string keyOf(const CLI::Option& option)
{
    const std::string& name = option.get_name(false, true);
    return name.starts_with("--") ? name.substr(2) : name;
}

bool isFlag(const CLI::Option& option)
{
    return option.get_expected_max() == 0;
}

[[noreturn]] void fault(const std::string& path, const std::string& what)
{
    throw CaseFileError(path + ": " + what);
}

// A saved case is a few hundred bytes; anything over this is no case (a
// device that never ends, a file given by mistake) and is not read whole.
constexpr std::size_t LargestCase = std::size_t(1) << 20;

// The file's bytes, read once: a pipe or a FIFO gives them only once.
std::string readCaseText(const std::string& path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(platform::openFile(path, "rb"), std::fclose);
    if (!in)
        fault(path, textOf(&Texts::caseUnreadable, { std::strerror(errno) }));
    std::string text;
    char chunk[1 << 14];
    while (text.size() <= LargestCase) {
        const std::size_t count = std::fread(chunk, 1, sizeof chunk, in.get());
        text.append(chunk, count);
        if (count < sizeof chunk)
            break;
    }
    if (std::ferror(in.get())) // a folder, or a device that fails
        fault(path, textOf(&Texts::caseUnreadable, { std::strerror(errno) }));
    if (text.size() > LargestCase)
        fault(path, textOf(&Texts::caseTooLarge, { std::to_string(LargestCase) }));
    return text;
}

nlohmann::json parseDocument(const std::string& path)
{
    const std::string text = readCaseText(path);
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        fault(path, textOf(&Texts::caseNotJson, { error.what() }));
    }
    if (!document.is_object())
        fault(path, std::string(textOf(&Texts::caseNotObject)));
    for (const auto& [key, value] : document.items()) {
        if (key != "version" && key != "subcommand" && key != "options" && key != "values")
            fault(path, textOf(&Texts::caseKey, { key, textOf(&Texts::caseUnknownKey) }));
    }
    const auto version = document.find("version");
    if (version == document.end())
        fault(path, textOf(&Texts::caseKey, { "version", textOf(&Texts::caseMissing) }));
    if (!version->is_number_integer() || version->get<long long>() != CaseVersion)
        fault(path,
            textOf(&Texts::caseKey,
                { "version", textOf(&Texts::caseBadVersion, { version->dump(), std::to_string(CaseVersion) }) }));
    const auto subcommand = document.find("subcommand");
    if (subcommand == document.end())
        fault(path, textOf(&Texts::caseKey, { "subcommand", textOf(&Texts::caseMissing) }));
    if (!subcommand->is_string())
        fault(path, textOf(&Texts::caseKey, { "subcommand", textOf(&Texts::caseNotText, { subcommand->dump() }) }));
    return document;
}

// The document of the one case a run reads, kept once read.
const nlohmann::json& readDocument(const std::string& path)
{
    static std::string readPath;
    static nlohmann::json document;
    if (document.is_null() || readPath != path) {
        document = parseDocument(path);
        readPath = path;
    }
    return document;
}

// Options of which one takes the place of the other: given on the command
// line, either leaves out the case's other.
constexpr std::pair<std::string_view, std::string_view> Alternatives[] = {
    { "atmosphere", "altitude" },
    { "relative-density", "mixture" },
    { "crlf", "lf" },
    { "bom", "no-bom" },
};

bool alternativeGiven(const CLI::App& app, std::string_view key)
{
    for (const auto& [one, other] : Alternatives) {
        const std::string_view alternative = key == one ? other : key == other ? one : std::string_view();
        if (alternative.empty())
            continue;
        const CLI::Option* option = app.get_option_no_throw("--" + std::string(alternative));
        if (option && option->count() > 0)
            return true;
    }
    return false;
}

std::string pathOf(const CLI::App& app, const char* name)
{
    const CLI::Option* option = app.get_option_no_throw(name);
    return option && option->count() > 0 ? option->results().back() : std::string();
}

} // namespace

void addCaseOptions(CLI::App& app)
{
    // Options that store nothing but what they were given, each with its text.
    const std::string saveText(textOf(&Texts::saveCaseOption));
    const std::string caseText(textOf(&Texts::caseOption));
    app.add_option(SaveOption, saveText)->type_name("FILE");
    app.add_option(CaseOption, caseText)->type_name("FILE");
}

std::string caseSubcommand(const std::string& path)
{
    return readDocument(path).at("subcommand").get<std::string>();
}

std::optional<std::string> caseOption(const std::string& path, const std::string& key)
{
    const nlohmann::json& document = readDocument(path);
    const auto options = document.find("options");
    if (options == document.end() || !options->is_object())
        return std::nullopt;
    const auto value = options->find(key);
    if (value == options->end() || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

bool applyCase(CLI::App& app)
{
    const std::string path = pathOf(app, CaseOption);
    if (path.empty())
        return false;
    const nlohmann::json& document = readDocument(path);
    const std::string subcommand = document["subcommand"].get<std::string>();
    if (subcommand != app.get_name())
        fault(path,
            textOf(&Texts::caseKey,
                { "subcommand", textOf(&Texts::caseOtherSubcommand, { subcommand, app.get_name() }) }));

    if (const auto options = document.find("options"); options != document.end()) {
        if (!options->is_object())
            fault(path, textOf(&Texts::caseKey, { "options", textOf(&Texts::caseNotOptions, { options->dump() }) }));
        // What the command line gave, before the case adds to it.
        std::vector<std::string> given;
        for (const auto& [key, value] : options->items()) {
            if (alternativeGiven(app, key))
                given.push_back(key);
        }
        for (const auto& [key, value] : options->items()) {
            const std::string where = "options." + key;
            CLI::Option* option = key.empty() ? nullptr : app.get_option_no_throw("--" + key);
            if (!option || !saved(*option) || option->get_positional())
                fault(path, textOf(&Texts::caseKey, { where, textOf(&Texts::caseNoOption, { app.get_name(), key }) }));
            if (option->count() > 0 || std::find(given.begin(), given.end(), key) != given.end())
                continue; // the command line's, or its alternative is
            if (isFlag(*option)) {
                if (!value.is_boolean())
                    fault(path, textOf(&Texts::caseKey, { where, textOf(&Texts::caseNotFlag, { value.dump() }) }));
                if (!value.get<bool>())
                    continue;
                option->add_result("true");
            } else {
                if (!value.is_string())
                    fault(path, textOf(&Texts::caseKey, { where, textOf(&Texts::caseNotTyped, { value.dump() }) }));
                option->add_result(value.get<std::string>());
            }
            try {
                option->run_callback();
            } catch (const CLI::Error& error) {
                fault(path, textOf(&Texts::caseKey, { where, error.what() }));
            }
        }
    }
    if (const auto values = document.find("values"); values != document.end()) {
        if (!values->is_array())
            fault(path, textOf(&Texts::caseKey, { "values", textOf(&Texts::caseNotValues, { values->dump() }) }));
        CLI::Option* option = app.get_option_no_throw(ValuesOption);
        if (option && option->count() == 0 && !values->empty()) {
            std::vector<std::string> texts;
            for (std::size_t i = 0; i < values->size(); ++i) {
                const nlohmann::json& value = (*values)[i];
                if (!value.is_string())
                    fault(path,
                        textOf(&Texts::caseKey,
                            { "values[" + std::to_string(i) + "]", textOf(&Texts::caseNotTyped, { value.dump() }) }));
                texts.push_back(value.get<std::string>());
            }
            option->add_result(texts);
            option->run_callback();
            return true;
        }
    }
    return false;
}

std::string caseValuesFault(const CLI::App& app, const std::string& what)
{
    return pathOf(app, CaseOption) + ": " + textOf(&Texts::caseKey, { "values", what });
}

void saveCase(const CLI::App& app)
{
    const std::string path = pathOf(app, SaveOption);
    if (path.empty())
        return;
    nlohmann::ordered_json document;
    document["version"] = CaseVersion;
    document["subcommand"] = app.get_name();
    nlohmann::ordered_json options = nlohmann::ordered_json::object();
    // What the locale decided is part of what was asked: a case reopened
    // under another locale reads its numbers and speaks as before.
    if (const CLI::Option* separator = app.get_option_no_throw("--decimal-separator");
        separator && separator->count() == 0)
        options["decimal-separator"] = encodeDecimalSymbol(localeDecimalSymbol().symbol);
    if (const CLI::Option* language = app.get_option_no_throw("--language"); language && language->count() == 0)
        options["language"] = localeIsCroatian() ? "hr" : "en";
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (const CLI::Option* option : app.get_options()) {
        if (option->count() == 0 || !saved(*option))
            continue;
        if (option->get_positional()) {
            for (const std::string& value : option->results())
                values.push_back(value);
        } else if (isFlag(*option)) {
            options[keyOf(*option)] = true;
        } else {
            options[keyOf(*option)] = option->results().back();
        }
    }
    document["options"] = options;
    document["values"] = values;
    std::string text;
    try {
        text = document.dump(2) + "\n";
    } catch (const nlohmann::json::type_error&) {
        throw CaseFileError(path + ": " + std::string(textOf(&Texts::caseNotUtf8)));
    }
    const auto cannotWrite = [&](int error) {
        throw CaseFileError(path + ": " + textOf(&Texts::caseCannotWrite, { std::strerror(error) }));
    };
    std::FILE* out = platform::openFile(path, "wb");
    if (!out)
        cannotWrite(errno);
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    const int error = errno;
    if (std::fclose(out) != 0 && written)
        cannotWrite(errno);
    if (!written)
        cannotWrite(error);
}

} // namespace tervalo::cli

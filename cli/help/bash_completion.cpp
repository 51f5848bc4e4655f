// The bash completion of tervalo-calc, written from its CLI11 definitions
// and the core's tables.
//
// A value is completed by the name it has in the help: FILTER from the
// filter types, SIZE from the sizes of the filter typed before it, MEDIUM
// from the media, FILE from the file system; an option whose check lists
// its choices (--format) by those; other values (the numbers, the decimal
// separator) have nothing to offer.

#include "cli/commands/commands.h"
#include "cli/help/tool_outline.h"
#include "cli/texts.h"
#include "core/calculator.h"
#include "core/filter_catalogue.h"

#include <algorithm>

namespace tervalo::cli {

namespace {

// A word for bash, as it stands: in single quotes, a quote inside as '\''.
std::string shellWord(std::string_view word)
{
    std::string out = "'";
    for (const char c : word) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::string quotedList(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& word : words) {
        if (!out.empty())
            out += ' ';
        out += shellWord(word);
    }
    return out;
}

// A case pattern matching exactly these words.
std::string pattern(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& word : words) {
        if (!out.empty())
            out += '|';
        out += shellWord(word);
    }
    return out;
}

// A bash function name from the tool's: tervalo-calc gives _tervalo_calc.
std::string functionName(std::string_view program)
{
    std::string name = "_";
    for (const char c : program)
        name += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
    return name;
}

std::vector<std::string> allOptionNames(const std::vector<OptionOutline>& options)
{
    std::vector<std::string> names;
    for (const OptionOutline& option : options)
        names.insert(names.end(), option.names.begin(), option.names.end());
    return names;
}

// The options that take a value, and the name of the value of each.
struct ValueOptions {
    std::vector<std::string> names;
    std::vector<std::string> valueNames;
};

ValueOptions valueOptionsOf(const std::vector<OptionOutline>& options)
{
    ValueOptions out;
    for (const OptionOutline& option : options) {
        if (!option.takesValue)
            continue;
        for (const std::string& name : option.names) {
            out.names.push_back(name);
            out.valueNames.push_back(option.typeName);
        }
    }
    return out;
}

// Functions of the script that do not depend on the tool's definitions.
constexpr std::string_view Helpers = R"BASH(
# The word as bash will pass it, without its quotes and backslashes; no
# eval, so that nothing on the line is run.
@F@_unquote()
{
    local text=$1 c i
    REPLY=
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        case $c in
        \\) ((i++)); REPLY+=${text:i:1} ;;
        \'|\") ;;
        *) REPLY+=$c ;;
        esac
    done
}

# Adds the candidates that begin with the word being completed, quoted for
# the command line unless the word opened a quote of its own.
@F@_offer()
{
    local candidate
    for candidate in "$@"; do
        [[ $candidate == "$@F@_word"* ]] || continue
        if [[ -n $@F@_quote ]]; then
            COMPREPLY+=("$candidate")
        else
            COMPREPLY+=("$(printf '%q' "$candidate")")
        fi
    done
}

# The filter types and sizes of the filter file the line names (--filters
# FILE), as the tool itself lists them (sizes --format json), for FILTER and
# SIZE to offer after the built-in ones: @F@_loaded_keys, and each size as
# "KEY SIZE" in @F@_loaded_sizes.
@F@_loaded()
{
    local program=$1 file=$2 line key= size builtin
    [[ -r $file && ! -d $file ]] || return 0
    while IFS= read -r line; do
        case $line in
        *'"filter": "'*) key=${line#*'"filter": "'}; key=${key%'",'} ;;
        *'"size": "'*)
            size=${line#*'"size": "'}; size=${size%'",'}
            for builtin in "${@F@_filters[@]}"; do
                [[ $key == "$builtin" ]] && continue 2
            done
            [[ " ${@F@_loaded_keys[*]} " == *" $key "* ]] || @F@_loaded_keys+=("$key")
            @F@_loaded_sizes+=("$key $size")
            ;;
        esac
    done < <("$program" sizes --filters "$file" --format json 2>/dev/null)
}

# Candidates for a value by the name the help gives it.
@F@_value()
{
    local name=$1 filter=$2 entry
    case $name in
    FILTER) @F@_offer "${@F@_filters[@]}" "${@F@_loaded_keys[@]}" ;;
    SIZE)
        if [[ " ${@F@_loaded_keys[*]} " == *" $filter "* ]]; then
            REPLY=()
            for entry in "${@F@_loaded_sizes[@]}"; do
                [[ $entry == "$filter "* ]] && REPLY+=("${entry#"$filter "}")
            done
        else
            @F@_sizes "$filter"
        fi
        @F@_offer "${REPLY[@]}"
        ;;
    MEDIUM) @F@_offer "${@F@_media[@]}" ;;
    FILE)
        compopt -o filenames 2>/dev/null
        local file
        while IFS= read -r file; do
            COMPREPLY+=("$file")
        done < <(compgen -f -- "$@F@_word")
        ;;
    esac
}
)BASH";

std::string replaced(std::string_view text, std::string_view from, const std::string& to)
{
    std::string out;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(from, start)) != std::string_view::npos; start = at + from.size())
        out.append(text.substr(start, at - start)).append(to);
    out.append(text.substr(start));
    return out;
}

} // namespace

std::string bashCompletion(const Tool& tool)
{
    const ToolOutline outline = outlineOf(tool);
    const std::string f = functionName(outline.name);
    std::string out;
    out += "# " + textOf(&Texts::completionFor, { outline.name }) + "\n";
    out += "# " + textOf(&Texts::completionWrittenBy, { outline.name }) + "\n";

    std::vector<std::string> filters;
    std::vector<std::string> allSizes;
    for (const FilterRow& filter : filterTypes()) {
        filters.emplace_back(filter.name);
        for (const SizeRow& size : filter.sizes) {
            if (std::find(allSizes.begin(), allSizes.end(), size.label) == allSizes.end())
                allSizes.emplace_back(size.label);
        }
    }
    std::vector<std::string> media;
    for (const MediumRow& medium : MediumTable)
        media.emplace_back(medium.label);
    out += "\n" + f + "_filters=(" + quotedList(filters) + ")\n";
    out += f + "_media=(" + quotedList(media) + ")\n";

    // A filter is named by its name or by its index, as the values are read.
    out += "\n# The sizes of a filter type; all of them for a filter not (yet) known.\n";
    out += f + "_sizes()\n{\n    case $1 in\n";
    for (std::size_t i = 0; i < filterTypes().size(); ++i) {
        std::vector<std::string> sizes;
        for (const SizeRow& size : filterTypes()[i].sizes)
            sizes.emplace_back(size.label);
        out += "    " + pattern({ std::string(filterTypes()[i].name), std::to_string(i) }) + ") REPLY=("
            + quotedList(sizes) + ") ;;\n";
    }
    out += "    *) REPLY=(" + quotedList(allSizes) + ") ;;\n    esac\n}\n";

    out += "\n# The fixed choices of a subcommand's option, none for one that has none.\n";
    out += f + "_choices()\n{\n    case \"$1 $2\" in\n";
    for (const CommandOutline& command : outline.commands) {
        for (const OptionOutline& option : command.options) {
            if (option.choices.empty())
                continue;
            std::vector<std::string> keys;
            for (const std::string& name : option.names)
                keys.push_back(command.name + " " + name);
            out += "    " + pattern(keys) + ") REPLY=(" + quotedList(option.choices) + ") ;;\n";
        }
    }
    out += "    *) REPLY=() ;;\n    esac\n}\n";
    out += replaced(Helpers, "@F@", f);

    std::vector<std::string> subcommands;
    for (const CommandOutline& command : outline.commands)
        subcommands.push_back(command.name);

    out += R"BASH(
# Reads the line up to the word being completed: the subcommand, the values
# given so far, and whether that word is the value of an option.
)BASH";
    out += f + "()\n{\n";
    out += R"BASH(    COMPREPLY=()
    local REPLY cur=${COMP_WORDS[COMP_CWORD]}
    local @F@_quote= @F@_word
    case $cur in
    \"*|\'*) @F@_quote=${cur:0:1}; @F@_word=${cur:1} ;;
    *) @F@_unquote "$cur"; @F@_word=$REPLY ;;
    esac

    local subcommand= repeats= option= value= dashes= i k word filterFile=
    local -a options=() valued=() types=() names=() values=()
    local -a @F@_loaded_keys=() @F@_loaded_sizes=()
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -n $option ]]; then
            # --option=value is split at the '=' by bash.
            [[ $word == = ]] && continue
            if [[ $option == --filters ]]; then
                @F@_unquote "$word"
                filterFile=$REPLY
            fi
            option=
            continue
        fi
        if [[ -z $subcommand ]]; then
            case $word in
)BASH";
    for (const CommandOutline& command : outline.commands) {
        std::vector<std::string> roles;
        bool repeats = false;
        for (const PositionalOutline& positional : command.positionals) {
            roles.insert(roles.end(), positional.valueNames.begin(), positional.valueNames.end());
            repeats = positional.repeats;
        }
        out += "            " + shellWord(command.name) + ")\n";
        out += "                subcommand=" + shellWord(command.name) + "\n";
        out += "                options=(" + quotedList(allOptionNames(command.options)) + ")\n";
        const ValueOptions valued = valueOptionsOf(command.options);
        out += "                valued=(" + quotedList(valued.names) + ")\n";
        out += "                types=(" + quotedList(valued.valueNames) + ")\n";
        out += "                names=(" + quotedList(roles) + ")\n";
        out += "                repeats=" + std::string(repeats ? "1" : "") + "\n";
        out += "                ;;\n";
    }
    out += R"BASH(            *)
                # No subcommand, or a short form of earlier versions:
                # nothing to offer.
                return 0
                ;;
            esac
            continue
        fi
        # A negative number is a value, as it is to the tool.
        if [[ -z $dashes && $word == -* && $word != -[0-9.]* ]]; then
            if [[ $word == -- ]]; then
                dashes=1
            else
                for ((k = 0; k < ${#valued[@]}; k++)); do
                    [[ $word == "${valued[k]}" ]] && option=$word && value=${types[k]}
                done
            fi
            continue
        fi
        @F@_unquote "$word"
        values+=("$REPLY")
    done

    if [[ -z $subcommand ]]; then
        if [[ $cur == -* ]]; then
            @F@_offer )BASH";
    out += quotedList(allOptionNames(outline.options));
    out += R"BASH(
        else
            @F@_offer )BASH";
    out += quotedList(subcommands);
    out += R"BASH(
        fi
        return 0
    fi
    [[ -n $filterFile ]] && @F@_loaded "${COMP_WORDS[0]}" "$filterFile"
    if [[ -n $option ]]; then
        @F@_choices "$subcommand" "$option"
        if ((${#REPLY[@]} > 0)); then
            @F@_offer "${REPLY[@]}"
        else
            @F@_value "$value" ""
        fi
        return 0
    fi
    if [[ -z $dashes && $cur == -* && $cur != -[0-9.]* ]]; then
        @F@_offer "${options[@]}"
        return 0
    fi
    local position=${#values[@]}
    if ((position >= ${#names[@]})); then
        [[ -n $repeats ]] || return 0
        position=$((${#names[@]} - 1))
    fi
    # The filter for SIZE is the value given as FILTER.
    local filter= n
    for ((n = 0; n < ${#names[@]} && n < ${#values[@]}; n++)); do
        [[ ${names[n]} == FILTER ]] && filter=${values[n]}
    done
    @F@_value "${names[position]}" "$filter"
    return 0
}

)BASH";
    out += "complete -F " + f + " " + shellWord(outline.name) + "\n";
    return replaced(out, "@F@", f);
}

} // namespace tervalo::cli

#!/usr/bin/env bash
# The built manual page of tervalo-calc against the tool's own --help.
#   man_page_test.sh render TOOL PAGE   groff renders it without a warning, in 80 columns
#   man_page_test.sh agrees TOOL PAGE   every text of every --help is in the rendered page
# PAGE "-" is the page TOOL --generate-man-page writes.
set -uo pipefail

check=$1 tool=$2 page=$3
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if [[ $page == - ]]; then
    page=$(mktemp) || exit 1
    trap 'rm -f "$page"' EXIT
    "$tool" --generate-man-page >"$page" || fail "$tool --generate-man-page failed"
fi

rendered() {
    # Plain text: no bold, underline or overstrike; as man shows it on a terminal.
    groff -man -Tutf8 -P-cbou "$page"
}

# One line of lower-case words: the page wraps, aligns and capitalises
# section titles, and marks bullets with a dot where the help has "-".
normalized() {
    sed 's/•/-/g; s/^ *- / - /' | tr '\n\t' '  ' | tr -s ' ' | tr '[:upper:]' '[:lower:]' | sed 's/^ //; s/ $//'
}

# The paragraphs of a help text, one per NUL-ended record.
paragraphs() {
    awk 'BEGIN { RS = ""; ORS = "\0" } { print }'
}

# A paragraph as the page words it: a section title without its colon.
untitled() {
    sed '1s/^\([^ ].*\):$/\1/'
}

# The lines of a subcommand's subsection in the rendered page.
subsection() {
    awk -v name="$1" '
        $0 == "   " name { inside = 1; next }
        inside && (/^   [^ ]/ || /^[^ ]/) { exit }
        inside' <<<"$text"
}

contains() { # haystack needle what
    [[ $1 == *"$2"* ]] || fail "$3: '$2' is not in the page"
}

case $check in
render)
    # -ww: every warning, undefined macros and registers too, which -wall leaves out.
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "groff failed"
    [[ -z $warnings ]] || fail "groff warns: $warnings"
    # man in the C locale renders for ASCII: a letter it cannot draw warns
    # there (and vanishes from the page) unless the page gives it a fallback.
    warnings=$(LC_ALL=C MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man failed"
    [[ -z $warnings ]] || fail "man in the C locale warns: $warnings"
    text=$(rendered) || fail "groff failed"
    width=$(wc -L <<<"$text")
    ((width <= 80)) || fail "a line of $width columns: $(awk 'length > 80' <<<"$text" | head -3)"
    ;;
agrees)
    text=$(rendered) || fail "groff failed"
    whole=$(normalized <<<"$text")
    help=$("$tool" --help) || fail "$tool --help failed"
    # The description, the options and every paragraph after the subcommand list.
    after=
    while IFS= read -r -d '' paragraph; do
        case $paragraph in
        Usage:* | *$'\n'Usage:*)
            contains "$whole" "$(sed '/^Usage:/d' <<<"$paragraph" | normalized)" "description" ;;
        Options:*)
            while IFS= read -r line; do
                contains "$whole" "$(sed 's/,-/, -/' <<<"$line" | normalized)" "option"
            done < <(sed 1d <<<"$paragraph")
            ;;
        Subcommands:*)
            after=1 ;;
        *)
            [[ -n $after ]] || fail "top-level help: unexpected paragraph '$paragraph'"
            contains "$whole" "$(untitled <<<"$paragraph" | normalized)" "top-level help" ;;
        esac
    done < <(paragraphs <<<"$help")

    # The list under "Subcommands:", up to its blank line: "  NAME   description".
    listed=$(awk '/^Subcommands:/ { inside = 1; next } inside && NF == 0 { exit } inside' <<<"$help")
    subcommands=$(awk '{ print $1 }' <<<"$listed")
    [[ -n $subcommands ]] || fail "no subcommands in --help"
    for subcommand in $subcommands; do
        section=$(subsection "$subcommand")
        [[ -n $section ]] || { fail "no subsection '$subcommand'"; continue; }
        # Its line in the list, not a line of prose that begins with its name.
        part=$(normalized <<<"$section")
        described=$(awk -v name="$subcommand" '$1 == name { $1 = ""; print }' <<<"$listed" | normalized)
        contains "$part" "$described" "$subcommand: description"
        subhelp=$("$tool" "$subcommand" --help) || fail "$subcommand --help failed"
        seen=
        while IFS= read -r -d '' paragraph; do
            case $paragraph in
            *$'\n'Usage:*) ;;
            Positionals:*)
                # "values VALUE ...  text": the page names it by its type.
                while read -r name type dots description; do
                    contains "$part" "$(normalized <<<"$type... $description")" "$subcommand: positional $name"
                done < <(sed 1d <<<"$paragraph")
                ;;
            Options:*)
                seen=1
                # The help option is documented once, under OPTIONS.
                while IFS= read -r line; do
                    [[ $line == *--help* ]] && continue
                    contains "$part" "$(sed 's/,-/, -/' <<<"$line" | normalized)" "$subcommand: option"
                done < <(sed 1d <<<"$paragraph")
                ;;
            *)
                [[ -n $seen ]] || fail "$subcommand --help: unexpected paragraph '$paragraph'"
                contains "$part" "$(untitled <<<"$paragraph" | normalized)" "$subcommand: footer"
                ;;
            esac
        done < <(paragraphs <<<"$subhelp")
        [[ -n $seen ]] || fail "$subcommand --help: no options"
    done
    ;;
*)
    fail "unknown check '$check'"
    ;;
esac
exit $((failures > 0))

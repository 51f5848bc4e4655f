#!/usr/bin/env bash
# The built bash completion of tervalo-calc, run by bash as readline runs it:
# COMP_WORDS and COMP_CWORD set, the function called, COMPREPLY read.
#   bash_completion_test.sh SCRIPT CALC [leak-test]
# The filter types, sizes and media expected are the built tool's CALC own,
# read from the messages it gives for a word that is none of them.
# With leak-test, SCRIPT is the fixture's, which has one more subcommand:
# leak-test [--max-pressure-drop MBAR] [-q|--quiet] FILTER SIZE LIMIT.
set -uo pipefail

script=$1 calc=$2 extra=${3:-}
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# shellcheck source=/dev/null
source "$script" || fail "sourcing $script failed"
[[ $(complete -p tervalo-calc 2>&1) == "complete -F _tervalo_calc tervalo-calc" ]] \
    || fail "not registered: $(complete -p tervalo-calc 2>&1)"

# Completes the last word of the line; the candidates, sorted, joined by '|'.
completions() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _tervalo_calc
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd '|'
}

expect() { # expected words...
    local expected=$1
    shift
    local got
    got=$(completions "$@")
    [[ $got == "$expected" ]] || fail "'$*': got [$got], expected [$expected]"
}

# A message's list "are A, B and C." one item a line, each as the completion
# offers it (a space escaped).
listed() {
    sed -e 's/.* are //' -e 's/\.$//' -e 's/ (or [0-9]*)//g' -e 's/, /\n/g' -e 's/ and /\n/g' -e 's/ /\\ /g'
}
# Candidates one a line, those beginning with PREFIX, as completions() joins them.
alternatives() { # PREFIX
    grep -- "^$1" | sort -u | paste -sd '|'
}
# The point's values are above the atmosphere, so that no warning follows the message.
filters=$("$calc" point --decimal-separator . NotAFilter DN50 Zrak 1 2 1 2>&1 | listed)
media=$("$calc" point --decimal-separator . straight DN50 NotAMedium 1 2 1 2>&1 | listed)
sizes() { # FILTER; every filter's for one not known
    local filter
    if [[ $'\n'$filters$'\n' == *$'\n'$1$'\n'* ]]; then
        "$calc" point --decimal-separator . "$1" NotASize Zrak 1 2 1 2>&1 | listed
    else
        for filter in $filters; do sizes "$filter"; done
    fi
}
[[ -n $filters && -n $media && -n $(sizes "${filters%%$'\n'*}") ]] \
    || fail "no lists from $calc: [$filters] [$media]"

files=$(mktemp -d) || exit 1
trap 'rm -rf "$files"' EXIT
cd "$files" || exit 1
touch 'a points.csv' b.csv
mkdir sub

# Subcommands and options. The subcommands are the ones the built tool's
# help lists (chart and report only where the drawing module is built), and
# the fixture's one more.
subcommands=$("$calc" --help | awk '/^Subcommands:/ { inside = 1; next } inside && NF == 0 { exit } inside { print $1 }')
if [[ $extra == leak-test ]]; then
    expect "$(printf '%s\n' $subcommands leak-test | sort | paste -sd'|')" tervalo-calc ''
    expect '--help|--max-pressure-drop|--quiet|-h|-q' tervalo-calc leak-test -
    # A flag takes no value: the word after it is the filter.
    expect "$(sizes straight | alternatives DN1)" tervalo-calc leak-test -q straight DN1
    expect "$(sizes angled | alternatives '')" tervalo-calc leak-test --max-pressure-drop 5 angled ''
    expect '' tervalo-calc leak-test --max-pressure-drop ''
else
    expect "$(printf '%s\n' $subcommands | sort | paste -sd'|')" tervalo-calc ''
fi
[[ $subcommands == *table* ]] || fail "no subcommands read from $calc --help"
expect 'table' tervalo-calc t
expect '--help|--version|-h' tervalo-calc -
expect '--altitude|--atmosphere|--bom|--calorific-value|--case|--crlf|--decimal-separator|--drop-unit|--filters|--flow-unit|--format|--gauge|--help|--lf|--max-pressure-drop|--max-velocity|--mixture|--model|--no-bom|--output|--output-delimiter|--pressure-unit|--relative-density|--save-case|--temperature-unit|--velocity-unit|-h|-o' tervalo-calc table -
expect '--max-pressure-drop|--max-velocity' tervalo-calc table --max
expect '--max-velocity' tervalo-calc table --max-pressure-drop 5 --max-v
expect '--altitude|--atmosphere|--calorific-value|--case|--decimal-separator|--drop-unit|--explain|--filters|--flow-unit|--format|--gauge|--help|--mixture|--model|--pressure-unit|--relative-density|--save-case|--temperature-unit|--velocity-unit|-h' tervalo-calc point -
expect '' tervalo-calc nonsense ''

# Filters, and the sizes of the filter typed before.
expect "$(alternatives '' <<<"$filters")" tervalo-calc point ''
expect "$(alternatives s <<<"$filters")" tervalo-calc point s
expect "$(sizes angled | alternatives '')" tervalo-calc point angled ''
expect "$(sizes straight | alternatives DN1)" tervalo-calc point straight DN1
expect "$(sizes angled | alternatives DN1)" tervalo-calc point angled DN1
expect "$(sizes "$(sed -n 2p <<<"$filters")" | alternatives DN1)" tervalo-calc point 1 DN1

expect "$(sizes unknown | alternatives DN1)" tervalo-calc point unknown DN1
# An option and its value, "--option=value" (split at '=') and "--" are no values.
expect "$(sizes angled | alternatives DN1)" tervalo-calc point --decimal-separator , angled DN1
expect "$(sizes angled | alternatives DN1)" tervalo-calc point --decimal-separator = , angled DN1
expect "$(sizes angled | alternatives DN1)" tervalo-calc point -- angled DN1

# Media: "Zemni plin" holds a space, quoted for the line, or left bare inside
# a quote the user opened.
expect "$(alternatives '' <<<"$media")" tervalo-calc point straight DN50 ''
expect "$(alternatives Z <<<"$media")" tervalo-calc table Z
expect 'Zemni\ plin' tervalo-calc table 'Zemni\ p'
expect 'Zemni plin' tervalo-calc table '"Zem'
expect 'Zemni plin' tervalo-calc table "'Zemni p"
expect 'Zemni\ plin' tervalo-calc point angled '""' Ze
expect "$(alternatives M <<<"$media")" tervalo-calc table --max-velocity 25 M

# An option's fixed choices, as its help lists them ("FORMAT:{text,json}").
expect 'json|text' tervalo-calc point --format ''
for subcommand in table max-flow service; do
    expect 'csv|json|text' tervalo-calc "$subcommand" --format ''
done
expect 'json' tervalo-calc point --format j
# The units are fixed choices too, names with a slash among them, as the
# unit tables' rows give them to the help ("UNIT:{Nm3/h,Sm3/h,...}").
units() { # SUBCOMMAND OPTION
    "$calc" "$1" --help | grep -o -- "$2 UNIT:{[^}]*}" | sed 's/.*{//; s/}//' | tr ',' '\n' | alternatives ''
}
expect "$(units point --flow-unit)" tervalo-calc point --flow-unit ''
expect "$(units max-flow --pressure-unit)" tervalo-calc max-flow --pressure-unit ''
expect "$(units table --drop-unit)" tervalo-calc table --drop-unit ''
[[ $(units point --flow-unit) == *'Nm3/h'*'m3/h'* ]] || fail "no flow units in point --help: $(units point --flow-unit)"
expect 'csv|json|text' tervalo-calc table --format = ''
expect "$(sizes straight | alternatives DN1)" tervalo-calc point --format json straight DN1
expect 'corrected|window' tervalo-calc max-flow --model ''

# Numbers, the values of options, and values past the last have nothing to offer.
expect '' tervalo-calc table Zrak ''
expect '' tervalo-calc table --max-velocity ''
expect '' tervalo-calc point --decimal-separator ''
expect '' tervalo-calc point straight DN50 Zrak 100 2 -15 ''
# A negative number is a value: after it comes the next one.
expect '' tervalo-calc table 'Zemni plin' -5 ''

# Files for batch, the option's value skipped.
expect 'a points.csv|b.csv|sub' tervalo-calc batch ''
expect 'b.csv' tervalo-calc batch b
expect 'a points.csv' tervalo-calc batch --decimal-separator , a

# The line is read, never run.
expect '' tervalo-calc point '$(touch ran)'
expect '' tervalo-calc point '$(touch ran)' '`touch ran`'
[[ ! -e ran ]] || fail "a command on the line was run"

# A filter file's types and sizes, read by the tool the line names: offered
# after the built-in ones once --filters names the file, and not otherwise.
cat >filters.json <<'JSON'
{"version": 1, "types": [{"key": "ystr", "title": {"en": "Y"},
  "sizes": [{"size": "DN40", "bore_mm": 41, "K": 3}, {"size": "DN 65", "bore_mm": 66, "zeta": 0.01}]}]}
JSON
expect "$( (cat <<<"$filters"; echo ystr) | alternatives '')" "$calc" point --filters filters.json ''
expect 'ystr' "$calc" point --filters = filters.json y
expect 'DN40|DN\ 65' "$calc" point --filters filters.json ystr ''
expect "$(sizes angled | alternatives '')" "$calc" point --filters filters.json angled ''
expect "$(alternatives '' <<<"$filters")" "$calc" point --filters missing.json ''
expect "$(alternatives '' <<<"$filters")" "$calc" point ''
rm -f filters.json

exit $((failures > 0))

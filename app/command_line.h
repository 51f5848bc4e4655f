#pragma once

// What tervalo answers without opening its window: --help and --version,
// as GNU programs do, before any display is needed; and the language that
// --language forces on the window.

#include "ui/language.h"

#include <QString>
#include <QStringList>

#include <optional>

// The exit status when the arguments ask for the help or the version (either
// printed on standard output), else nothing: the window is to be opened, and
// Qt takes the arguments. The first of --help and --version before a "--"
// counts.
// A --filters without its file is refused the same way.
// A --language that names no language the window speaks is refused here,
// with exit status 2 and a message on standard error; so is an argument that
// is neither tervalo's nor one of Qt's own options (-h, a mistyped option, a
// word after them), display or none.
std::optional<int> answerWithoutWindow(int argc, char** argv);

// The language "--language CODE" (or "--language=CODE") forces, CODE one of
// the window's languages (ui/language.h); the last one counts. None without
// the option.
std::optional<tervalo::ui::Language> languageAsked(int argc, char** argv);

// The file "--filters FILE" (or "--filters=FILE") names, from the
// application's arguments (Unicode on every platform); the last one counts.
// None without the option.
std::optional<QString> filtersAsked(const QStringList& arguments);

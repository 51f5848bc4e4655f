#pragma once

// The window's language. Its forms and catalogue are written in Croatian;
// an English catalogue translates every text of the window and its boxes.
// The user's interface languages decide, in their order of preference: the
// first that is Croatian or English wins, and Croatian is the answer for the
// C locale and where none of them has a translation. `tervalo --language
// hr|en` forces one (app/command_line.h).

#include <QStringList>

namespace tervalo::ui {

enum class Language { Croatian, English };

Language languageFor(const QStringList& uiLanguages);

// Installs the language's catalogue on the application, before the window
// is built (Croatian needs none). False when the catalogue cannot be loaded:
// the window then speaks Croatian.
bool useLanguage(Language language);

} // namespace tervalo::ui

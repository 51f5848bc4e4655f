#pragma once

// The window's languages. Its forms and sources are written in Croatian
// ("hr"), the language it speaks with no catalogue; every other language is a
// catalogue built from a translations/tervalo_<code>.ts file into the
// resources (":/i18n/tervalo_<code>.qm"), so that a language is one such file
// and nothing else. The user's interface languages decide, in their order of
// preference: the first that Croatian or a catalogue present speaks wins,
// and Croatian is the answer for the C locale and where none of them has one.
// `tervalo --language CODE` forces one (app/command_line.h).

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace tervalo::ui {

// A language by its code: "hr", or the code of a catalogue present ("en").
using Language = QString;
inline const QString SourceLanguage = QStringLiteral("hr");

// "hr" first, then the code of every catalogue present, in code order.
QStringList windowLanguages();
// The same, for the code that runs before the application object exists.
std::vector<std::string> windowLanguageCodes();
// The language's name in English ("Croatian", "English"), for the help.
std::string languageName(const std::string& code);

Language languageFor(const QStringList& uiLanguages);

// Installs the language's catalogue on the application, before the window
// is built (Croatian needs none), by QTranslator::load for its locale. False
// when the catalogue cannot be loaded: the window then speaks Croatian.
bool useLanguage(const Language& language);

// The language useLanguage installed last; Croatian before.
Language languageInUse();

} // namespace tervalo::ui

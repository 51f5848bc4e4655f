#include "app/command_line.h"
#include "ui/filter_file.h"
#include "ui/language.h"
#include "ui/platform/application.h"
#include "ui/tform1.h"
#include "ui/window_font.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>
#include <optional>

int main(int argc, char* argv[])
{
    // Answered before the application object exists, so without a display.
    if (const std::optional<int> status = answerWithoutWindow(argc, argv))
        return *status;
    // Read before Qt takes its own arguments out of argv.
    const std::optional<tervalo::ui::Language> asked = languageAsked(argc, argv);
    tervalo::platform::Application application(argc, argv);
    substituteWindowFont();
    // The window's texts are set as it is built, in the language installed.
    const tervalo::ui::Language language = asked.value_or(tervalo::ui::languageFor(QLocale::system().uiLanguages()));
    if (!tervalo::ui::useLanguage(language))
        std::fprintf(stderr, "tervalo: the %s texts are missing from this build; the window speaks Croatian\n",
            tervalo::ui::languageName(language.toStdString()).c_str());
    // A filter file's types become pages of their own; a file that is
    // refused is said in the error box, and the window opens without it.
    if (const std::optional<QString> file = filtersAsked(QCoreApplication::arguments())) {
        if (const auto fault = tervalo::ui::useFilterFile(*file))
            application.showError(*fault + "\n\nThe window opens with its built-in filter types only");
    }
    // Building the window raises no change event.
    TForm1* Form1 = application.createForm<TForm1>();
    Form1->zeroInputs();
    // Shows the window, centred, on its first page with the focus on the tab
    // strip, and runs until it is closed.
    return application.run();
}

#include "fonts/carried_fonts.h"

#include <QFontDatabase>
#include <QString>

// A static library's resources register only when asked to.
static void initialiseCarriedFonts()
{
    Q_INIT_RESOURCE(carried_fonts);
}

void registerCarriedFonts()
{
    static const bool registered = [] {
        initialiseCarriedFonts();
        for (const char* file : { ":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf",
                 ":/fonts/LiberationMono-Regular.ttf" })
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        return true;
    }();
    static_cast<void>(registered);
}

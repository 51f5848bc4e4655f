#pragma once

// The window's catalogue: every text the window makes in code, in Croatian as
// the window has always shown it and translated by the catalogue of the
// user's language (ui/translations/). The texts of the controls themselves
// are in the forms; the tables' titles and labels are the core's, and only
// what they show is translated here: a gas's label is its key on the command
// line, which stays as it is.

#include "core/calculator.h"

#include <QCoreApplication>
#include <QString>

namespace tervalo::ui {

class WindowTexts {
    Q_DECLARE_TR_FUNCTIONS(WindowTexts)

public:
    static QString sizeListStart();
    static QString mediumListStart();
    static QString incompleteWarning();
    // The page's title; the picture is named after it as well.
    static QString filterTitle(const FilterRow& filter);
    static QString mediumLabel(const MediumRow& medium);
};

} // namespace tervalo::ui

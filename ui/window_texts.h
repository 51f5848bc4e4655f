#pragma once

// The window's catalogue: every text the window makes in code, in Croatian as
// the window has always shown it, translated by the catalogue of the window's
// language (ui/translations/, ui/language.h). The texts of the controls
// themselves are in the forms. The tables' titles and labels are the core's:
// the window shows them translated, and a gas's label stays the key the
// command line reads.

#include "core/calculator.h"

#include <QCoreApplication>
#include <QString>

namespace tervalo::ui {

class WindowTexts {
public:
    static QString sizeListStart();
    static QString mediumListStart();
    static QString incompleteWarning();
    // The page's title; the picture is named after it as well.
    static QString filterTitle(const FilterRow& filter);
    static QString mediumLabel(const MediumRow& medium);
};

} // namespace tervalo::ui

#pragma once

// A window test run once more with the filter types of a filter file as
// pages of their own: the file that TERVALO_TEST_FILTERS names is put in
// force as `tervalo --filters FILE` does, before the first window is built,
// so that the test's loops over the pages cover the file's pages too.

#include "core/filter_catalogue.h"
#include "ui/filter_file.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

inline void useTestFilterFile()
{
    const QByteArray file = qgetenv("TERVALO_TEST_FILTERS");
    if (file.isEmpty())
        return;
    if (const auto fault = tervalo::ui::useFilterFile(QString::fromLocal8Bit(file)))
        qFatal("the test's filter file is refused: %s", fault->c_str());
}

// The window's pages: the built-in ones and the file's.
inline int pageCount()
{
    return static_cast<int>(tervalo::filterTypes().size());
}

inline const tervalo::FilterRow& pageRow(int page)
{
    return tervalo::filterTypes()[static_cast<std::size_t>(page)];
}

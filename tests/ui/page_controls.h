#pragma once

// The window's pages and their controls as the page form marks them (each
// control of a page has a "role" property, its name in the form), for the
// tests that go over every page rather than name the controls of each.

#include <QLabel>
#include <QLatin1String>
#include <QString>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

// The one control of that name anywhere in the window; null when there is
// none or more than one.
template <typename Control = QWidget> Control* uniqueChild(const QWidget& window, const char* name)
{
    const auto found = window.findChildren<Control*>(QString::fromLatin1(name));
    return found.size() == 1 ? found.front() : nullptr;
}

// The page's own control of a role; null when it has none.
template <typename Control = QWidget> Control* pageControl(QTabWidget* pages, int page, const char* role)
{
    for (Control* control : pages->widget(page)->findChildren<Control*>(Qt::FindDirectChildrenOnly)) {
        if (control->property("role").toString() == QLatin1String(role))
            return control;
    }
    return nullptr;
}

// The page's first caption: the size list's.
inline QLabel* firstCaption(QTabWidget* pages, int page)
{
    return pageControl<QLabel>(pages, page, "sizeCaption");
}

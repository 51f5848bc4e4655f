#include "ui/control_names.h"

#include <QString>
#include <QWidget>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tervalo::ui {

namespace {

struct Naming {
    std::string_view role; // the control's name in the page form
    std::string_view kind;
    int onFirstPage;
    int onSecondPage;
};

// In the order of the page form.
constexpr Naming Namings[] = {
    { "sizeCaption", "Label", 1, 13 },
    { "sizeList", "ComboBox", 1, 3 },
    { "mediumCaption", "Label", 2, 14 },
    { "mediumList", "ComboBox", 2, 4 },
    { "flowCaption", "Label", 3, 15 },
    { "flow", "Edit", 1, 4 },
    { "flowUnitStart", "Label", 22, 25 },
    { "flowUnitPower", "Label", 33, 26 },
    { "flowUnitEnd", "Label", 34, 27 },
    { "pressureCaption", "Label", 5, 16 },
    { "pressure", "Edit", 2, 5 },
    { "pressureUnit", "Label", 6, 23 },
    { "temperatureCaption", "Label", 8, 17 },
    { "temperature", "Edit", 3, 6 },
    { "temperatureUnit", "Label", 7, 24 },
    { "pressureDropCaption", "Label", 9, 18 },
    { "pressureDrop", "Label", 11, 19 },
    { "velocityCaption", "Label", 10, 20 },
    { "velocity", "Label", 12, 21 },
    { "picture", "Image", 1, 2 },
    { "calculate", "Button", 1, 2 },
};

// A further page numbers each kind on from the highest number the first two
// pages use, in the form's order: the third page's labels are Label35 to
// Label48.
int numberOf(const Naming& naming, int pageIndex)
{
    if (pageIndex == 0)
        return naming.onFirstPage;
    if (pageIndex == 1)
        return naming.onSecondPage;
    int highest = 0;
    int perPage = 0;
    int ordinal = 0;
    for (const Naming& other : Namings) {
        if (other.kind != naming.kind)
            continue;
        highest = std::max({ highest, other.onFirstPage, other.onSecondPage });
        ++perPage;
        if (&other <= &naming)
            ++ordinal;
    }
    return highest + (pageIndex - 2) * perPage + ordinal;
}

QString nameOf(std::string_view kind, int number)
{
    return QString::fromLatin1(kind.data(), static_cast<qsizetype>(kind.size())) + QString::number(number);
}

} // namespace

void nameControls(QWidget* page, int pageIndex)
{
    for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const std::string role = control->objectName().toStdString();
        const auto naming
            = std::find_if(std::begin(Namings), std::end(Namings), [&](const Naming& n) { return n.role == role; });
        if (naming == std::end(Namings))
            throw std::logic_error("the page form has a control without a name on the window: " + role);
        control->setObjectName(nameOf(naming->kind, numberOf(*naming, pageIndex)));
    }
    page->setObjectName(nameOf("TabSheet", pageIndex + 1));
}

} // namespace tervalo::ui

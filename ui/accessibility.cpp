#include "ui/accessibility.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace tervalo::ui {

void nameListEditParts(QWidget* window)
{
    for (const QLabel* caption : window->findChildren<QLabel*>()) {
        const auto* list = qobject_cast<const QComboBox*>(caption->buddy());
        if (list && list->lineEdit())
            list->lineEdit()->setAccessibleName(caption->text());
    }
}

} // namespace tervalo::ui

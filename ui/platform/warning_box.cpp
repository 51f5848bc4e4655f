#include "ui/platform/warning_box.h"

#include "ui/platform/centred_box.h"

#include <QPushButton>

namespace tervalo::platform {

WarningAnswer showWarning(const QString& message)
{
    CentredMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), message, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addFixedButton(QStringLiteral("OK"));
    QPushButton* cancel = box.addFixedButton(QStringLiteral("Cancel"));
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    return box.run() == ok ? WarningAnswer::Ok : WarningAnswer::Cancel;
}

} // namespace tervalo::platform

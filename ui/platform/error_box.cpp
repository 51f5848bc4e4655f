#include "ui/platform/error_box.h"

#include "core/messages.h"
#include "ui/platform/centred_box.h"

#include <QPushButton>

namespace tervalo::platform {

void showErrorBox(const QString& title, std::string_view message)
{
    CentredMessageBox box(
        QMessageBox::Critical, title, QString::fromStdString(withClosingPeriod(message)), QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addFixedButton(QStringLiteral("OK"));
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.run();
}

} // namespace tervalo::platform

#include "ui/platform/application.h"

#include "core/errors.h"
#include "ui/platform/error_box.h"

#include <QPushButton>
#include <QWidget>

namespace tervalo::platform {

namespace {

constexpr std::string_view UnknownErrorMessage = "An unknown error occurred";

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), m_title(titleFromFileName(applicationFilePath())), m_decimalSymbol(userDecimalSymbol())
{
    installNativeEventFilter(&m_regionalSettings);
    // No applicationDisplayName: under xcb Qt appends it to every window's
    // caption, and the main window's caption must stay exactly its own.
}

// The forms go before QApplication's destructor runs.
Application::~Application() = default;

Application* Application::instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

QString Application::titleFromFileName(QStringView path)
{
    QStringView name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype extension = name.indexOf(u'.', 1);
    if (extension >= 0)
        name = name.left(extension);
    if (name.isEmpty())
        return {};
    // The first character may be a surrogate pair.
    const qsizetype rest = name.size() > 1 && name[0].isHighSurrogate() && name[1].isLowSurrogate() ? 2 : 1;
    return name.left(rest).toString() + name.mid(rest).toString().toLower();
}

int Application::run()
{
    if (QWidget* form = mainForm()) {
        form->show();
        form->activateWindow();
    }
    return exec();
}

void Application::showException(const std::exception& error)
{
    showError(error.what());
}

void Application::showError(std::string_view message)
{
    showErrorBox(m_title, message);
}

void Application::report(const std::exception* error) noexcept
{
    Application* application = instance();
    if (!application) {
        qWarning("Uncaught error: %s", error ? error->what() : UnknownErrorMessage.data());
        return;
    }
    if (error)
        application->showException(*error);
    else
        application->showError(UnknownErrorMessage);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // By the time an exception arrives here it has already unwound through
    // Qt's frames; guarded() is what keeps it from doing so.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        report(&error);
    } catch (...) {
        report(nullptr);
    }
    return false;
}

bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        m_decimalSymbol = userDecimalSymbol();
    return QApplication::event(event);
}

} // namespace tervalo::platform

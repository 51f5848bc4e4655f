#include "report/gui_session.h"

#include "fonts/carried_fonts.h"
#include "report/errors.h"

#include <QDir>
#include <QGuiApplication>
#include <QThread>
#include <QThreadPool>
#include <QtGlobal>

namespace tervalo::report {

namespace {

QtMessageHandler previousHandler = nullptr;

// The threads of this process as the system lists them, or 0 where it lists
// none (a system without /proc).
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The offscreen platform warns that XDG_RUNTIME_DIR is not set, which says
// nothing to someone who asked for a chart; everything else goes on.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        qt_message_output(type, context, message);
}

} // namespace

void ensureGuiApplication()
{
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        if (!qobject_cast<QGuiApplication*>(existing))
            throw OutputError("drawing needs a Qt GUI application, and this process runs a core one");
        return;
    }
    // The platform given on the command line wins over QT_QPA_PLATFORM, so a
    // user's setting for other programs cannot send the drawing to a display.
    static int argc = 3;
    static char name[] = "tervalo";
    static char option[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = { name, option, platform, nullptr };
    previousHandler = qInstallMessageHandler(quietHandler);
    // Never destroyed: at exit, Qt's own global objects may already be gone.
    new QGuiApplication(argc, argv);
    registerCarriedFonts();
}

DrawingSession::DrawingSession() : m_threadsBefore(threadCount())
{
    ensureGuiApplication();
}

DrawingSession::~DrawingSession()
{
    QThreadPool::globalInstance()->waitForDone();
    // A pool thread that has finished still takes a moment to leave the
    // system's list; a tenth of a second is far more than it needs.
    for (int waited = 0; waited < 100 && threadCount() > m_threadsBefore; ++waited)
        QThread::msleep(1);
}

} // namespace tervalo::report

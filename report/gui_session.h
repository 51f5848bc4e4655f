#pragma once

// The Qt application that fonts and painting need, created on first use: a
// command that draws nothing never starts Qt.

namespace tervalo::report {

// Creates the application on the offscreen platform unless one exists, so
// that drawing works without a display (over ssh, in CI) and never opens a
// window. Throws OutputError when the process already runs a Qt application
// that cannot paint (a QCoreApplication).
void ensureGuiApplication();

// One drawing: the application ensured on construction. Qt's raster painting
// fills a large image on worker threads of its own; on destruction they are
// ended and waited for until the system has let them go, so that the process
// never exits while one of them is still stopping (LeakSanitizer's check at
// exit crashes on such a thread).
class DrawingSession {
public:
    DrawingSession();
    ~DrawingSession();
    DrawingSession(const DrawingSession&) = delete;
    DrawingSession& operator=(const DrawingSession&) = delete;

private:
    int m_threadsBefore;
};

} // namespace tervalo::report

#pragma once

// The Qt application that fonts and painting need, created on first use: a
// command that draws nothing never starts Qt.

namespace tervalo::report {

// Creates the application on the offscreen platform unless one exists, so
// that drawing works without a display (over ssh, in CI) and never opens a
// window. Throws OutputError when the process already runs a Qt application
// that cannot paint (a QCoreApplication).
void ensureGuiApplication();

} // namespace tervalo::report

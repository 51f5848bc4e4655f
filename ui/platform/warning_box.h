#pragma once

// The warning about incomplete input.

#include <QString>

namespace tervalo::platform {

enum class WarningAnswer { Ok, Cancel };

// A modal box centred on the screen: caption "Warning", the warning icon, the
// message as plain text, and the buttons "OK" and "Cancel" in that order,
// whatever the locale and the desktop's button layout. OK is the default and
// has the focus first (Enter takes it); Esc and the close box answer Cancel.
// Returns once the box is closed; the window that was active is activated again.
WarningAnswer showWarning(const QString& message);

} // namespace tervalo::platform

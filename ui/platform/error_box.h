#pragma once

// The error box: how a fault reaches the user.

#include <QString>

#include <string_view>

namespace tervalo::platform {

// A modal box centred on the screen: the application's title as caption, the
// error icon, the message with its closing period as plain text, and one "OK"
// button that Enter, Esc and the close box all answer.
void showErrorBox(const QString& title, std::string_view message);

} // namespace tervalo::platform

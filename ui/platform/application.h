#pragma once

// The application object: it creates the main window, runs the message loop,
// holds the regional decimal symbol and shows every error that leaves an
// event handler in its default error display.
//
// Every handler is entered through guarded(): Debian builds Qt Widgets without
// exceptions, so an exception that unwound through Qt's frames would skip
// their destructors. guarded() catches it before it reaches them, shows it and
// returns normally; the program then goes on with the state as the error left
// it. notify() catches what escapes anyway, as a last resort.
//
//     tervalo::platform::Application application(argc, argv);
//     TForm1* form1 = application.createForm<TForm1>();
//     ...
//     return application.run();

#include "ui/platform/regional_settings.h"

#include <QApplication>
#include <QString>
#include <QStringView>
#include <exception>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace tervalo::platform {

class Application : public QApplication {
    Q_OBJECT

public:
    // Reads the title from the executable's name and the decimal symbol from
    // the user's locale.
    Application(int& argc, char** argv);
    ~Application() override;

    // The running Application; nullptr under a plain QApplication.
    static Application* instance();

    // The file name of path without its directory and without everything from
    // its first "." on, every character after the first in lower case:
    // "C:/TOOLS/CALC.EXE" gives "Calc", "/usr/bin/a.b.c" gives "a". A leading
    // "." belongs to the name of a hidden file and starts no extension:
    // ".Tervalo.bin" gives ".tervalo".
    static QString titleFromFileName(QStringView path);

    // titleFromFileName of this executable: the error box's caption.
    QString title() const { return m_title; }

    // The first character of the user's decimal symbol (userDecimalSymbol in
    // regional_settings.h), read at start-up and again whenever the
    // application receives QEvent::LocaleChange, which on Windows a change of
    // the Region settings posts. Number entry and result text take it as
    // their argument.
    char32_t decimalSymbol() const { return m_decimalSymbol; }

    // Creates a window of class Form, owned by the application and deleted
    // with it; the first one created is the main form. It is not shown here.
    template <typename Form, typename... Arguments> Form* createForm(Arguments&&... arguments)
    {
        auto form = std::make_unique<Form>(std::forward<Arguments>(arguments)...);
        Form* created = form.get();
        m_forms.push_back(std::move(form));
        return created;
    }

    QWidget* mainForm() const { return m_forms.empty() ? nullptr : m_forms.front().get(); }

    // Shows and activates the main form, then runs the message loop until the
    // last window is closed; returns the loop's exit code.
    int run();

    // The default error display: a modal box without a parent window, centred
    // on the screen, with the error icon, one OK button (also Enter, Esc and
    // the close box), the caption title() and the message as plain text with
    // a period appended unless it is empty or already ends in a character
    // whose code is at most that of ".". Returns once the box is closed; the
    // window that was active is activated again, so the focus returns to its
    // focus widget.
    void showException(const std::exception& error);
    void showError(std::string_view message);

    // Runs handler(); an exception that leaves it is shown by the error display
    // of the running Application (or written to the log without one) and goes
    // no further. Returns whether the handler ran to its end.
    template <typename Handler> static bool guarded(Handler&& handler) noexcept
    {
        try {
            std::forward<Handler>(handler)();
            return true;
        } catch (const std::exception& error) {
            report(&error);
        } catch (...) {
            report(nullptr);
        }
        return false;
    }

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* event) override;

private:
    // error is nullptr for an exception that is no std::exception.
    static void report(const std::exception* error) noexcept;

    QString m_title;
    char32_t m_decimalSymbol;
    RegionalSettingsFilter m_regionalSettings;
    std::vector<std::unique_ptr<QWidget>> m_forms;
};

} // namespace tervalo::platform

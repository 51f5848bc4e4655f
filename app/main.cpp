#include "app/command_line.h"
#include "ui/platform/application.h"
#include "ui/tform1.h"
#include "ui/window_font.h"

int main(int argc, char* argv[])
{
    // Answered before the application object exists, so without a display.
    if (const std::optional<int> status = answerWithoutWindow(argc, argv))
        return *status;
    tervalo::platform::Application application(argc, argv);
    substituteWindowFont();
    // Building the window raises no change event.
    TForm1* Form1 = application.createForm<TForm1>();
    Form1->zeroInputs();
    // Shows the window, centred, on its first page with the focus on the tab
    // strip, and runs until it is closed.
    return application.run();
}

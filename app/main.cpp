#include "ui/tform1.h"
#include "ui/window_font.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    substituteWindowFont();
    TForm1 form;
    form.show();
    return application.exec();
}

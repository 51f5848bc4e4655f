// The baseline for start-up and memory: the least a Qt Widgets program needs
// to show a window of the calculator's size. Built twice: bare, and with one
// label so that the cost of loading fonts shows on its own.
//
// With BARE_WINDOW_PAINT_LOG set, the first paint event appends the monotonic
// clock in nanoseconds to that file; the start-up probe uses it to check that
// what it sees from outside follows the paint. The measured runs leave it unset.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!m_painted) {
            m_painted = true;
            if (const char* path = std::getenv("BARE_WINDOW_PAINT_LOG")) {
                timespec now {};
                clock_gettime(CLOCK_MONOTONIC, &now);
                if (std::FILE* log = std::fopen(path, "a")) {
                    std::fprintf(log, "%lld\n", static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
                    std::fclose(log);
                }
            }
        }
        QWidget::paintEvent(event);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Window window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setFixedSize(442, 232);
#ifdef BARE_WINDOW_WITH_LABEL
    QLabel label(QStringLiteral("Pad tlaka [mbar]:"), &window);
    label.move(8, 8);
#endif
    window.show();
    return application.exec();
}

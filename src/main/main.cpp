#include "viewer/bix_viewer.h"
#include "viewer/my_clock.h"

#include <QApplication>
#include <QFile>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MyClock clock;
    Bix_Viewer window;

    // File names are bytes in the platform's encoding, not Latin-1.
    if (argc > 1)
        window.openFileFromCommandLine(QFile::decodeName(argv[1]));

    window.show();
    // The wiggle step is a private slot of the window: reached by its signature.
    QObject::connect(&clock, SIGNAL(TimeHit()), &window, SLOT(newTimerValue()), Qt::QueuedConnection);
    QObject::connect(
        &window, &Bix_Viewer::signal_to_clock, &clock, &MyClock::setTimerPeriod, Qt::QueuedConnection);
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    clock.start(QThread::InheritPriority);
    app.exec();

    clock.quit();
    clock.wait();
    return 0;
}

// Linked into every test program (not part of the support library, whose
// objects a program takes only when it names them): a modal window that no
// ModalCatcher waits for is closed at once and fails the running test with its
// title and text. A message box is closed with done(), which clicks no button:
// QMessageBox::information and its kind then return 0 (NoButton), neither OK
// nor Cancel. Any other dialog is rejected. Without it such a box would wait
// for a click until CTest's time limit.

#include "modal_catcher.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {
void closeUnexpectedModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || ModalCatcher::anyAlive())
        return;
    QString what;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        what = QStringLiteral("a message box that no test waits for: \"%1\", \"%2\"")
                   .arg(box->windowTitle(), box->text());
        box->done(QMessageBox::Ok);
    } else {
        what = QStringLiteral("a modal window that no test waits for: \"%1\"").arg(modal->windowTitle());
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(what), __FILE__, __LINE__);
    else
        qCritical().noquote() << what;
}

void startModalGuard()
{
    // Only a widget application shows boxes.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, closeUnexpectedModal);
    timer->start(20);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(startModalGuard)

/*
 * Polls every 5 ms for the application's active modal widget and answers it; the file-wide counter
 * alive rises and falls with each catcher, so anyAlive reports whether some test expects boxes.
 */
#include "modal_catcher.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace {
int alive = 0;
} // namespace

ModalCatcher::ModalCatcher()
{
    ++alive;
    connect(&timer, &QTimer::timeout, this, &ModalCatcher::answer);
    timer.start(5);
}

ModalCatcher::~ModalCatcher() { --alive; }

bool ModalCatcher::anyAlive() { return alive > 0; }

void ModalCatcher::answer()
{
    QWidget *modal = QApplication::activeModalWidget();
    // A poll with no modal widget open does nothing.
    if (!modal)
        return;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        titles << box->windowTitle();
        texts << box->text();
        box->done(QMessageBox::Ok);
    } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        ++dialogsRejected;
        dialog->reject();
    }
}

#include "modal_catcher.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

ModalCatcher::ModalCatcher()
{
    connect(&timer, &QTimer::timeout, this, &ModalCatcher::answer);
    timer.start(5);
}

void ModalCatcher::answer()
{
    QWidget *modal = QApplication::activeModalWidget();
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

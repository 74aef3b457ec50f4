#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Answers the modal dialogs that a test provokes: every message box is
// recorded (title and text) and closed with done(), which clicks no button, so
// that QMessageBox::information and its kind return 0 (NoButton); every other
// dialog is rejected, as a user pressing Cancel would. While no catcher is alive, every
// test program closes a box itself and fails the running test with its text
// (unexpected_modal.cpp): a box that no test waits for never blocks a run.
class ModalCatcher : public QObject
{
    Q_OBJECT

public:
    ModalCatcher();
    ~ModalCatcher() override;

    // Whether a catcher is alive: the test that made it expects the boxes.
    static bool anyAlive();

    QStringList titles;
    QStringList texts;
    int dialogsRejected = 0;

private:
    void answer();
    QTimer timer;
};

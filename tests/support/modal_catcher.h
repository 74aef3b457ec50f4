#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Answers the modal dialogs that a test provokes: every message box is
// recorded (title and text) and closed with OK, every other dialog is
// rejected, as a user pressing Cancel would.
class ModalCatcher : public QObject
{
    Q_OBJECT

public:
    ModalCatcher();

    QStringList titles;
    QStringList texts;
    int dialogsRejected = 0;

private:
    void answer();
    QTimer timer;
};

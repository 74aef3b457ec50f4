#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>

// Paces the wiggle view: a timer in the clock's own thread ticks every 80 ms
// and TimeHit() is emitted every few ticks, as the wiggle slider sets.
class MyClock : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;

signals:
    void sendTime(QString time);
    void TimeHit();

public slots:
    void setTimerPeriod(unsigned int value);
    void timerHit();

protected:
    void run() override;

private:
    uint32_t tick_count = 0;
    // The one word shared with the user-interface thread, which writes it.
    std::atomic<uint32_t> period_ticks { 5 };
};

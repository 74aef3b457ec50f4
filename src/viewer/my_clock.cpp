/*
 * Emits TimeHit() from the clock's own thread at a pace set by period_ticks, which the
 * user-interface thread may change while the timer runs.
 */
#include "viewer/my_clock.h"

#include <QTimer>

void MyClock::run()
{
    tick_count = 0;
    period_ticks = 5;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, &MyClock::timerHit, Qt::DirectConnection);
    timer.start(80);
    exec();
    timer.stop();
}

void MyClock::setTimerPeriod(unsigned int value) { period_ticks = value + 1; }

// With period_ticks 5, ticks run 0, 2, 4, 6 (emit, reset to 1), then 3, 5 (emit), so one emit
// every three ticks.
void MyClock::timerHit()
{
    if (tick_count < period_ticks) {
        tick_count += 2;
        return;
    }
    tick_count = 0;
    emit TimeHit();
    tick_count += 1;
}

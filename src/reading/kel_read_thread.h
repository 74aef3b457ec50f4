#pragma once

#include "reading/raw_file_buffer.h"

#include <QDeadlineTimer>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <cstdio>

constexpr int32_t PrepareOk = 0;
constexpr int32_t PrepareCannotOpen = -1000;
constexpr int32_t PrepareBadFormat = -1001;

// Reads one stereo file into a raw file buffer on a thread of its own. For an
// MPO it also splits the file into its embedded JPEG images and looks for the
// Fujifilm parallax. The buffer and the picture information belong to the
// thread from start() until the handler of preloadFinished begins.
//
// Paths reach the C runtime in the local 8-bit encoding (QFile::encodeName).
// Every run ends with preloadFinished, also when the file has gone since
// prepare: it then reads as an empty file. A file that is longer than
// MaxFileBytes when it is opened cannot be opened (PrepareCannotOpen, or read
// as an empty file); one that grows past it while it is read leaves the buffer
// empty and, for an MPO, no image recorded. A read asked to stop
// (QThread::requestInterruption, which the window asks for only when it goes)
// ends within a moment and leaves the same.
class Kel_Read_Thread : public QThread
{
    Q_OBJECT

public:
    explicit Kel_Read_Thread(QObject *parent = nullptr);
    ~Kel_Read_Thread() override;

    // Checks that path opens and sets the targets of the next run; one of
    // PrepareOk, PrepareCannotOpen, PrepareBadFormat.
    int32_t prepare(const QString &path, RawFileBuffer *buffer, MpoMeta *meta, uint32_t slot);
    QString readPath() const;
    bool parallaxFound() const;

    // QThread::wait, after which everything the last run wrote is visible to
    // the caller. It hides QThread's, so that the window's waits (before a new
    // start, in its destructor before the buffer goes) go through it.
    bool wait(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

signals:
    void preloadFinished(unsigned int slot);

protected:
    void run() override;

private:
    void readWhole();
    void readMpo();

    FILE *stream = nullptr;
    QString read_path;
    uint32_t slot_number = 0;
    RawFileBuffer *target_buffer = nullptr;
    MpoMeta *target_meta = nullptr;
    bool parallax_found = false;
    // Stored (release) at the end of every run, before preloadFinished and
    // after it;
    // loaded (acquire) by readPath and parallaxFound, which the handler of the
    // signal calls first, and by wait: everything the run wrote is then
    // visible to the caller. The toolkit's event queue and QThread::wait
    // order these already; this makes the hand-over explicit for thread
    // checkers, which cannot see into Qt's own locks.
    std::atomic<bool> run_finished { false };
};

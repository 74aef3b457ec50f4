#include "reading/kel_read_thread.h"

#include "reading/mpo_splitter.h"

#include <QFile>
#include <QFileInfo>

#include <new>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// Only the reader thread uses its stream, so the stream need not be locked
// for every byte.
int nextByte(FILE *file)
{
#if defined(_WIN32)
    return _getc_nolock(file);
#else
    return getc_unlocked(file);
#endif
}

// File names reach the C runtime as the bytes the file system holds: the
// path in the local 8-bit encoding. Only a regular file is opened: a folder
// opens on some systems but cannot be read, opening a pipe would wait for a
// writer, and a device may never end. Nor is a file that is already longer
// than the reader keeps: it would be read to the limit only to be refused.
// Type and size are those of the file opened, so a file swapped after an
// earlier check is judged as it is now.
FILE *openForReading(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
#if defined(_WIN32)
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > qint64(MaxFileBytes))
        return nullptr;
    return std::fopen(name.constData(), "rb");
#else
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status
    {
    };
    FILE *file = nullptr;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= off_t(MaxFileBytes))
        file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
#endif
}

// Called once a byte read: true when the read has been asked to stop. It
// looks only every 64 KiB, a moment's reading, so that a byte costs no more
// than a count.
bool stopAsked(const QThread &thread, uint32_t &sinceCheck)
{
    constexpr uint32_t checkInterval = 1u << 16;
    if (++sinceCheck < checkInterval)
        return false;
    sinceCheck = 0;
    return thread.isInterruptionRequested();
}

bool isReadableFormat(int32_t code) { return code == 1 || code == FormatJps || code == FormatMpo; }

// Makes room for the whole file at once, so that the bytes appended one at a time never move
// the buffer. Only a hint: a file that is longer than it was, or too long to keep, grows or is
// refused as it is read, and a reserve that fails leaves the buffer to grow as it goes.
void reserveForFile(std::vector<uint8_t> &bytes, const QString &path)
{
    const qint64 size = QFileInfo(path).size();
    if (size <= 0 || static_cast<uint64_t>(size) > MaxFileBytes)
        return;
    try {
        bytes.reserve(static_cast<size_t>(size));
    } catch (const std::bad_alloc &) {
    }
}
} // namespace

Kel_Read_Thread::Kel_Read_Thread(QObject *parent)
    : QThread(parent)
{
}

Kel_Read_Thread::~Kel_Read_Thread() = default;

int32_t Kel_Read_Thread::prepare(const QString &path, RawFileBuffer *buffer, MpoMeta *meta, uint32_t slot)
{
    read_path = path;
    slot_number = slot;
    FILE *probe = openForReading(path);
    if (!probe)
        return PrepareCannotOpen;
    std::fclose(probe);
    target_meta = meta;
    target_buffer = buffer;
    if (!buffer || !meta || !isReadableFormat(buffer->format_code))
        return PrepareBadFormat;
    parallax_found = false;
    return PrepareOk;
}

QString Kel_Read_Thread::readPath() const
{
    run_finished.load(std::memory_order_acquire);
    return read_path;
}

bool Kel_Read_Thread::parallaxFound() const
{
    run_finished.load(std::memory_order_acquire);
    return parallax_found;
}

bool Kel_Read_Thread::wait(QDeadlineTimer deadline)
{
    const bool finished = QThread::wait(deadline);
    run_finished.load(std::memory_order_acquire);
    return finished;
}

void Kel_Read_Thread::run()
{
    // A file that went away after prepare reads as an empty file, so that
    // the picture information never describes an earlier file.
    stream = openForReading(read_path);
    const int32_t code = target_buffer && target_meta ? target_buffer->format_code : FormatUnknown;
    if (stream && isReadableFormat(code))
        reserveForFile(target_buffer->bytes, read_path);
    if (code == FormatMpo)
        readMpo();
    else if (isReadableFormat(code))
        readWhole();
    if (stream) {
        std::fclose(stream);
        stream = nullptr;
    }
    run_finished.store(true, std::memory_order_release);
    emit preloadFinished(slot_number);
    // Once more after the signal, whose delivery reads this object: a wait
    // then sees the whole run, so the object may go right after it.
    run_finished.store(true, std::memory_order_release);
}

void Kel_Read_Thread::readWhole()
{
    std::vector<uint8_t> &bytes = target_buffer->bytes;
    uint32_t sinceCheck = 0;
    int c = EOF;
    while (stream && (c = nextByte(stream)) != EOF) {
        // Too long for the decoder's lengths, or no longer wanted: nothing is kept.
        if (bytes.size() >= MaxFileBytes || stopAsked(*this, sinceCheck)) {
            std::vector<uint8_t>().swap(bytes);
            return;
        }
        bytes.push_back(uint8_t(c));
    }
}

void Kel_Read_Thread::readMpo()
{
    MpoSplitter splitter(*target_buffer, *target_meta, parallax_found);
    uint32_t sinceCheck = 0;
    int c = EOF;
    while (stream && (c = nextByte(stream)) != EOF && splitter.push(uint8_t(c))) {
        if (stopAsked(*this, sinceCheck)) {
            splitter.drop();
            break;
        }
    }
    splitter.finish();
}

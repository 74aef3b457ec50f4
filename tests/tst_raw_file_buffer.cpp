/*
 * Checks that a new RawFileBuffer is empty with FormatUnknown, and that reset() returns a filled
 * buffer to that state.
 */
#include "reading/raw_file_buffer.h"

#include <QTest>

class TestRawFileBuffer : public QObject
{
    Q_OBJECT

private slots:
    void newBufferIsEmpty();
    void resetEmptiesAndKeepsStorage();
};

void TestRawFileBuffer::newBufferIsEmpty()
{
    const RawFileBuffer buffer;
    QVERIFY(buffer.bytes.empty());
    QCOMPARE(buffer.format_code, FormatUnknown);
}

void TestRawFileBuffer::resetEmptiesAndKeepsStorage()
{
    RawFileBuffer buffer;
    buffer.format_code = FormatMpo;
    buffer.bytes.assign(5000, 0xAB);
    // Taken after 5000 bytes are assigned, so the last check shows reset() empties the vector but
    // keeps its storage.
    const size_t capacity = buffer.bytes.capacity();

    buffer.reset();

    QVERIFY(buffer.bytes.empty());
    QCOMPARE(buffer.format_code, FormatUnknown);
    QCOMPARE(buffer.bytes.capacity(), capacity);
}

QTEST_GUILESS_MAIN(TestRawFileBuffer)
#include "tst_raw_file_buffer.moc"

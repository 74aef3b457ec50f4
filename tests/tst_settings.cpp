/*
 * Checks how the viewer keeps its folder and viewing mode in an INI file under the keys Dir-Path
 * and Viewing-Mode, with the mode stored as lowercase hexadecimal text. Each test sets members
 * through the probe of a TestWindow, calls readSettings or writeSettings, and checks the members
 * or the stored text. The last two tests check the read made when a window is built and the write
 * made when it is destroyed.
 */
#include "test_window.h"

#include <QAction>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Writes only the values that are valid, so an invalid QVariant leaves that key out of the file;
// QSettings saves them when it goes out of scope.
void writeIni(const QString &path, const QVariant &dir, const QVariant &mode)
{
    QSettings settings(path, QSettings::IniFormat);
    if (dir.isValid())
        settings.setValue(QStringLiteral("Dir-Path"), dir);
    if (mode.isValid())
        settings.setValue(QStringLiteral("Viewing-Mode"), mode);
}

// Reads one key back as text through a fresh QSettings; a missing key gives an empty string.
QString storedText(const QString &path, const QString &key)
{
    return QSettings(path, QSettings::IniFormat).value(key).toString();
}
} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and removes the file at the default settings path, so one
    // test's file is not read by the next.
    void cleanup() { QFile::remove(settingsPath()); }
    void storedViewingMode_data();
    void storedViewingMode();
    void missingFileGivesDefaults();
    void writeStoresFolderAndHexMode_data();
    void writeStoresFolderAndHexMode();
    void folderSurvivesWriteAndRead_data();
    void folderSurvivesWriteAndRead();
    void windowStartsInStoredMode();
    void destructionWritesOnce();
};

// The stored text is read as at most two hexadecimal digits: "1f3" gives 0x1f = 31 with the third
// character dropped, while a non-digit in either place ("zz", "5z") or empty text makes the mode
// 0.
void TestSettings::storedViewingMode_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<uint>("mode");
    QTest::newRow("interlace") << "5" << 5u;
    QTest::newRow("no hexadecimal digit") << "zz" << 0u;
    QTest::newRow("third character ignored") << "1f3" << 31u;
    QTest::newRow("second character no digit") << "5z" << 0u;
    QTest::newRow("empty") << "" << 0u;
    QTest::newRow("ten") << "a" << 10u;
    QTest::newRow("largest") << "ff" << 255u;
}

void TestSettings::storedViewingMode()
{
    QFETCH(QString, stored);
    QFETCH(uint, mode);
    TestWindow t;
    QTemporaryDir dir;
    const QString path = settingsPath(dir.path());
    writeIni(path, QStringLiteral("/some/folder"), stored);
    t.probe().ini_path() = path;
    // No row expects 3, so every row proves readSettings replaced it, even where the text gives 0.
    t.probe().view_mode() = 3;

    t.probe().readSettings();

    QCOMPARE(t.probe().view_mode(), mode);
    QCOMPARE(t.probe().dir_path(), QStringLiteral("/some/folder"));
}

// A missing file resets the folder to empty and the mode to 0 instead of keeping the old values,
// and the read does not create the file.
void TestSettings::missingFileGivesDefaults()
{
    TestWindow t;
    QTemporaryDir dir;
    t.probe().ini_path() = dir.filePath(QStringLiteral("none.ini"));
    t.probe().dir_path() = QStringLiteral("/old");
    t.probe().view_mode() = 9;

    t.probe().readSettings();

    QCOMPARE(t.probe().dir_path(), QString());
    QCOMPARE(t.probe().view_mode(), 0u);
    QVERIFY(!QFile::exists(t.probe().ini_path()));
}

// Modes are written as lowercase hexadecimal without a prefix: 9 as "9", 10 as "a", 31 as "1f".
void TestSettings::writeStoresFolderAndHexMode_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("stored");
    QTest::newRow("side by side in a folder") << 9u << "/home/user/stereo"
                                              << "9";
    QTest::newRow("ten from an edited file") << 10u << ""
                                             << "a";
    QTest::newRow("thirty-one") << 31u << "/x"
                                << "1f";
}

void TestSettings::writeStoresFolderAndHexMode()
{
    QFETCH(uint, mode);
    QFETCH(QString, folder);
    QFETCH(QString, stored);
    TestWindow t;
    t.probe().view_mode() = mode;
    t.probe().dir_path() = folder;

    t.probe().writeSettings();

    QCOMPARE(storedText(t.probe().ini_path(), QStringLiteral("Viewing-Mode")), stored);
    QCOMPARE(storedText(t.probe().ini_path(), QStringLiteral("Dir-Path")), folder);
}

// Folders with INI separators, blanks, quotes, characters beyond Latin-1 and backslashes must come
// back unchanged.
void TestSettings::folderSurvivesWriteAndRead_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << "/home/user/Pictures";
    QTest::newRow("comma and semicolon") << "/home/a,b;c";
    QTest::newRow("blanks and quotes") << " /x y/\"z\" ";
    QTest::newRow("beyond Latin-1") << QString::fromUtf8("/home/\xe5\x86\x99\xe7\x9c\x9f/3D");
    QTest::newRow("Windows style") << "C:\\Users\\me\\Fotos";
}

void TestSettings::folderSurvivesWriteAndRead()
{
    QFETCH(QString, folder);
    TestWindow t;
    t.probe().dir_path() = folder;
    t.probe().view_mode() = 4;
    t.probe().writeSettings();
    // Clearing both members first makes the comparisons prove the values came from the file.
    t.probe().dir_path().clear();
    t.probe().view_mode() = 0;

    t.probe().readSettings();

    QCOMPARE(t.probe().dir_path(), folder);
    QCOMPARE(t.probe().view_mode(), 4u);
}

void TestSettings::windowStartsInStoredMode()
{
    QTemporaryDir folder;
    // Removes any leftover file, then writes the one the window reads while it is built.
    QFile::remove(settingsPath());
    writeIni(settingsPath(), folder.path(), QStringLiteral("5"));
    Bix_Viewer window;
    BixViewerProbe probe(window);
    QTemporaryDir settingsDir;
    // After construction, ini_path points into a temporary folder, so the write made on
    // destruction lands there and not in the default file.
    probe.ini_path() = settingsPath(settingsDir.path());

    QCOMPARE(probe.view_mode(), View_Interlace);
    QVERIFY(probe.actionInterlace()->isChecked());
    QCOMPARE(probe.dir_path(), folder.path());
}

void TestSettings::destructionWritesOnce()
{
    QTemporaryDir settingsDir;
    const QString path = settingsPath(settingsDir.path());
    {
        TestWindow t;
        t.probe().ini_path() = path;
        t.probe().dir_path() = QStringLiteral("/photos/2024");
        t.probe().view_mode() = 12;
        // Setting members writes nothing; the file appears only when the window is destroyed at
        // the closing brace, with 12 stored as "c".
        QVERIFY(!QFile::exists(path));
    }
    QCOMPARE(storedText(path, QStringLiteral("Dir-Path")), QStringLiteral("/photos/2024"));
    QCOMPARE(storedText(path, QStringLiteral("Viewing-Mode")), QStringLiteral("c"));
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"

#include "viewer/bix_viewer.h"

#include <QSettings>

namespace {
const QString dirPathKey = QStringLiteral("Dir-Path");
const QString viewingModeKey = QStringLiteral("Viewing-Mode");
} // namespace

void Bix_Viewer::readSettings()
{
    QSettings settings(ini_path, QSettings::IniFormat);
    const QString storedDir = settings.value(dirPathKey, QString()).toString();
    const QString storedMode = settings.value(viewingModeKey, QString()).toString();

    dir_path = storedDir;
    Get_Dir_Info();

    // Only the first two characters count, as a hexadecimal number; anything
    // that does not convert as a whole gives the half-colour anaglyph.
    bool ok = false;
    const ushort mode = storedMode.mid(0, 2).toUShort(&ok, 16);
    view_mode = ok ? static_cast<uint8_t>(mode) : View_AnaglyphHalfColor;
}

void Bix_Viewer::writeSettings()
{
    QSettings settings(ini_path, QSettings::IniFormat);
    QString mode;
    mode.setNum(view_mode, 16);
    settings.setValue(dirPathKey, dir_path);
    settings.setValue(viewingModeKey, mode);
}

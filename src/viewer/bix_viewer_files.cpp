/*
 * Opens stereo picture files and steps through the .mpo and .jps files of their folder. A file
 * chosen in the dialog or on the command line sets file_path and dir_path, relists the folder
 * sorted by name, finds the file's place in that list as file_index, updates the previous and next
 * actions and passes the path to requestLoad for current_slot. Stepping to a neighbouring file
 * reuses the stored list rather than listing the folder again. While a read is under way, a step
 * only records the new file_path.
 */
#include "viewer/bix_viewer.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

void Bix_Viewer::openFileFromCommandLine(const QString &path)
{
    file_path = path;
    fileOpen(path);
}

void Bix_Viewer::fileOpen()
{
    const QString startFolder = dir_path.isEmpty() ? QDir::currentPath() : dir_path;
    const QString name = QFileDialog::getOpenFileName(this, tr("Open Picture File"), startFolder,
        tr("Images (*.mpo *.jps);;MPO Images (*.mpo);;JPS Images (*.jps)"));
    // A cancelled dialog leaves the window as it was.
    if (name.isEmpty())
        return;
    fileOpen(name);
}

void Bix_Viewer::fileOpen(QString fileName)
{
    file_path = fileName;
    dir_path = QFileInfo(fileName).path();
    Get_Dir_Info();
    file_name = QFileInfo(fileName).fileName();
    // Must follow Get_Dir_Info and the setting of file_name, since it searches the fresh list for
    // that name.
    Get_Dir_Img_No();
    updateFileActions();
    requestLoad(fileName, current_slot);
}

void Bix_Viewer::Get_Dir_Info()
{
    QDir dir(dir_path);
    dir.setFilter(QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    dir.setNameFilters({ QStringLiteral("*.mpo"), QStringLiteral("*.MPO"), QStringLiteral("*.jps"),
        QStringLiteral("*.JPS") });
    dir.setSorting(QDir::Name);
    dir_list = dir.entryInfoList();
}

void Bix_Viewer::Get_Dir_Img_No()
{
    // A name missing from the list, such as a file the filters leave out, gives index 0.
    file_index = 0;
    for (int i = 0; i < dir_list.size(); ++i) {
        if (dir_list.at(i).fileName() == file_name) {
            file_index = i;
            break;
        }
    }
}

void Bix_Viewer::higher_FileNo()
{
    // With an empty listing, 0 + 1 >= 0 holds and the step is refused.
    if (static_cast<uint32_t>(file_index) + 1 >= static_cast<uint32_t>(dir_list.size()))
        return;
    stepToFile(file_index + 1);
}

void Bix_Viewer::lower_FileNo()
{
    if (file_index == 0)
        return;
    stepToFile(file_index - 1);
}

void Bix_Viewer::updateFileActions()
{
    actionPrevFile->setEnabled(file_index != 0);
    // An empty listing has no next file either.
    actionNextFile->setEnabled(file_index + 1 < dir_list.size());
}

void Bix_Viewer::stepToFile(int32_t index)
{
    // Callers check the bounds; index must lie inside dir_list.
    file_index = index;
    file_name = dir_list.at(index).fileName();
    file_path = dir_path + QLatin1Char('/') + file_name;
    setWindowTitle(base_title + tr("(") + file_name + tr("?)"));
    updateFileActions();
    if (load_in_progress)
        return; // the read under way requests the new file_path when it ends
    load_in_progress = true;
    requestLoad(file_path, current_slot);
    // A refused file starts no read; later steps must still load.
    if (!read_under_way)
        load_in_progress = false;
}

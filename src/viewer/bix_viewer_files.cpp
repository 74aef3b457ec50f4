#include "viewer/bix_viewer.h"

void Bix_Viewer::openFileFromCommandLine(const QString &) { }
void Bix_Viewer::fileOpen() { }
void Bix_Viewer::fileOpen(QString) { }
void Bix_Viewer::Get_Dir_Info() { }
void Bix_Viewer::Get_Dir_Img_No() { }
void Bix_Viewer::higher_FileNo() { }
void Bix_Viewer::lower_FileNo() { }
void Bix_Viewer::updateFileActions() { }

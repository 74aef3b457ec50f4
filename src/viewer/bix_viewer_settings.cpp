#include "viewer/bix_viewer.h"

void Bix_Viewer::readSettings() { }
void Bix_Viewer::writeSettings() { }

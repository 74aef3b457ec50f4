#include "viewer/bix_viewer.h"

void Bix_Viewer::updateTitleAndStatus() { }

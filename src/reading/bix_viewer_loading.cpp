#include "viewer/bix_viewer.h"

bool Bix_Viewer::requestLoad(const QString &, int32_t) { return false; }
void Bix_Viewer::preProceedRawImage(unsigned int) { }

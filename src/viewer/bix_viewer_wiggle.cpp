#include "viewer/bix_viewer.h"

void Bix_Viewer::newTimerValue() { }
void Bix_Viewer::on_Slider_WiggleMode_valueChanged() { }

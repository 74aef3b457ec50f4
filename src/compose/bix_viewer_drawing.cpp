#include "viewer/bix_viewer.h"

void Bix_Viewer::ShowSideBySideJPG(unsigned int) { }
void Bix_Viewer::showCurrentView(int32_t) { }
void Bix_Viewer::buildDisplayImages(bool, float) { }
void Bix_Viewer::showPicture(const cv::Mat &) { }
bool Bix_Viewer::parallaxActive() const { return false; }
void Bix_Viewer::showAnaglyphHalfColor() { }
void Bix_Viewer::showAnaglyphFullColor() { }
void Bix_Viewer::showAnaglyphGray() { }
void Bix_Viewer::composeInterlace() { }
void Bix_Viewer::showInterlace() { }
void Bix_Viewer::showInterlacePicture() { }
void Bix_Viewer::showSingleImage(int32_t, bool) { }

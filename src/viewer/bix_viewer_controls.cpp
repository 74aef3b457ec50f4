#include "viewer/bix_viewer.h"

void Bix_Viewer::myScrollBarEvent() { }
void Bix_Viewer::BixView_00() { }
void Bix_Viewer::BixView_01() { }
void Bix_Viewer::JPG_L_View() { }
void Bix_Viewer::JPG_R_View() { }
void Bix_Viewer::BixView_02() { }
void Bix_Viewer::BixView_03() { }
void Bix_Viewer::BixView_04() { }
void Bix_Viewer::BixView_05() { }
void Bix_Viewer::BixView_06() { }
void Bix_Viewer::JPG_All_View() { }
void Bix_Viewer::higher_ImgageNo() { }
void Bix_Viewer::lower_ImgageNo() { }
void Bix_Viewer::ZoomMode() { }
void Bix_Viewer::setZoomFactor() { }
void Bix_Viewer::moveEvent(QMoveEvent *) { }
void Bix_Viewer::resizeEvent(QResizeEvent *) { }
void Bix_Viewer::closeEvent(QCloseEvent *) { }

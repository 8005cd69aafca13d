#pragma once

#include <QPixmap>

// The 16 x 16 pixel pictures that switch the explorer's mode: a magnifying glass over a chip for
// search mode, an open folder for browse mode.
QPixmap searchPicture();
QPixmap browsePicture();

#pragma once

#include <QString>

class QMimeData;

// The pack a drop carries: exactly one local file whose name ends in ".asl" (in any letter
// case). Empty for every other drop, which the window then refuses.
QString droppedPackFile(const QMimeData *data);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

// The pack a drop carries: exactly one local file whose name ends in ".asl", or like an
// archive of a pack (in any letter case). Empty for every other drop, which the window then
// refuses.
QString droppedPackFile(const QMimeData *data);

// More files than a pack can hold entries are no batch of pictures: such a drop is refused.
inline constexpr int MaxDroppedFiles = 32767;

// The picture files a drop carries: local regular files whose names end in a picture kind, in
// the drop's order; whatever else it carries is left out. Empty when none, or when the drop
// names more than MaxDroppedFiles.
QStringList droppedPictureFiles(const QMimeData *data);

#include <QObject>
#include <functional>

// Opens a pack dropped on the widgets it watches: a text box would otherwise take the file's
// name as text.
class PackDropFilter : public QObject
{
    Q_OBJECT

public:
    PackDropFilter(std::function<void(const QString &)> open, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(const QString &)> m_open;
};

#pragma once

#include <QString>

class QMimeData;

// The pack a drop carries: exactly one local file whose name ends in ".asl" (in any letter
// case). Empty for every other drop, which the window then refuses.
QString droppedPackFile(const QMimeData *data);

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

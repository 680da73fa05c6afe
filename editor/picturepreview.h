// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

class QMovie;

// img_Smile: the current entry's picture stretched to the box, or nothing.
class PicturePreview : public QLabel
{
    Q_OBJECT

public:
    explicit PicturePreview(QWidget *parent);

    // Shows the picture in fileName; one that cannot be decoded leaves the box empty.
    void showPicture(const QString &fileName);
    void clearPicture();
    bool hasPicture() const;

private:
    QMovie *m_movie = nullptr;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The small bar under the list that finds an entry by its codes or path: typing looks from the
// current entry on, Enter goes on to the next one, Escape closes the bar.
class FindBar : public QWidget
{
    Q_OBJECT

public:
    explicit FindBar(QWidget *parent);

    QLineEdit *box() const { return m_box; }
    QString text() const;
    void setTexts(const QString &placeholder, const QString &notFound);
    void setNotFound(bool notFound);

signals:
    void typed(const QString &text);
    void nextWanted();
    void closeWanted();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *const m_box;
    QLabel *const m_status;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "codeconflicts.h"
#include "uitexts.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QString>

class CodeIndex;

// The code conflicts, one line each. Only the lines in view are made and drawn, so that a
// pack with tens of thousands of conflicts lists them at once and an edit that adds or
// removes one costs no layout of the others.
class ConflictList : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit ConflictList(QWidget *parent = nullptr);

    // The words of its lines.
    void setTexts(const UiTexts &texts) { m_texts = texts; }
    // index: null while the conflicts are not known yet; it must outlive the list's use.
    void setIndex(const CodeIndex *index);
    // The index's conflicts changed.
    void conflictsChanged();

    int rowCount() const;
    QString text(int row) const;
    // A row's place in the viewport, and the row at a point of it (-1 for none).
    QRect rowRect(int row) const;
    int rowAt(QPoint point) const;
    int currentRow() const { return m_current; }

signals:
    void entryClicked(int entry);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int rowHeight() const;
    QPair<int, int> rowsInView() const;
    void updateScrollBar();
    void setCurrentRow(int row);
    void choose(int row);

    const CodeIndex *m_index = nullptr;
    UiTexts m_texts;
    int m_current = -1;
    // What the rows in view showed when last drawn: an edit redraws only those it changed.
    struct Drawn
    {
        CodeConflict conflict;
        QString code;
    };
    Drawn drawn(int row) const;
    int m_drawnFirst = 0;
    QList<Drawn> m_drawn;
};

// A conflict in the preview's words; entries named as the editor's list names them.
QString conflictText(const UiTexts &texts, const CodeConflict &conflict, const QString &code);

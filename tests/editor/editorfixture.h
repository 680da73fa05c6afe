// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixedclock.h"
#include "recordingmessagebox.h"
#include "recordingurlopener.h"
#include "scriptedfiledialog.h"
#include "entrylist.h"
#include "frm_main.h"
#include "picturepreview.h"
#include "testhelpers.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <memory>

// The main window over the seams' doubles, with helpers to reach its controls by name.
struct Editor
{
    explicit Editor(const QString &langFile = QString())
        : window(
            std::make_unique<frm_Main>(Desktop { &dialog, &messages, &urls, &clock }, langFile))
    { }

    template<typename T = QWidget> T *find(const QString &name) const
    {
        return childNamed<T>(window.get(), name);
    }
    QAction *action(const QString &name) const { return find<QAction>(name); }
    QLineEdit *box(const QString &name) const { return find<QLineEdit>(name); }
    QLineEdit *entryBox(int k) const { return box(QStringLiteral("txt_Smile%1").arg(k)); }
    EntryList *list() const { return find<EntryList>(QStringLiteral("lst_Main")); }
    PicturePreview *preview() const { return find<PicturePreview>(QStringLiteral("img_Smile")); }
    QWidget *frame() const { return find(QStringLiteral("fra_Smile")); }

    // The caption as the title bar shows it, with the unsaved mark where Qt puts it.
    QString caption() const
    {
        window->winId();
        return window->windowHandle()->title();
    }

    QStringList entryTexts() const
    {
        QStringList texts;
        for (int k = 0; k < 4; ++k)
            texts.append(entryBox(k)->text());
        return texts;
    }
    QStringList rows() const
    {
        QStringList texts;
        for (int r = 0; r < list()->rowCount(); ++r)
            texts.append(list()->rowText(r));
        return texts;
    }

    // Runs a menu command as the user would choose it.
    void choose(const QString &actionName) const { action(actionName)->trigger(); }
    void openFile(const QString &fileName)
    {
        dialog.answer(fileName);
        choose(QStringLiteral("mnu_F_L"));
    }
    void newCancelled()
    {
        dialog.cancel();
        choose(QStringLiteral("mnu_F_N"));
    }

    ScriptedFileDialog dialog;
    RecordingMessageBox messages;
    RecordingUrlOpener urls;
    FixedClock clock { QDate(2007, 3, 5) };
    std::unique_ptr<frm_Main> window;
};

// Types text as key presses; unlike QTest::keyClicks it takes any character, Cyrillic too.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(widget, &release);
    }
}

// A pack of entries "Smiley = "<path>", <n>, "s<n>", "p<n>"" after a header.
inline QByteArray packOf(const QStringList &paths)
{
    QByteArray text = "Name = \"Pack\"\r\nAuthor = \"A\"\r\nDate = \"01.02.03\"\r\n"
                      "Version = \"2\"\r\nSelectionSize = 9,9\r\nButtonSmiley = \":P\"\r\n\r\n\r\n";
    for (int i = 0; i < paths.size(); ++i) {
        text += QStringLiteral("Smiley = \"%1\", %2, \"s%2\", \"p%2\"\r\n")
                    .arg(paths.at(i))
                    .arg(i + 1)
                    .toUtf8();
    }
    return text;
}

// Drags data over the list at the given place and lets it go; true when the drop was taken.
inline bool dropOnList(EntryList *list, const QMimeData &data, QPoint at)
{
    QWidget *target = list->viewport();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

// The place in row's upper or lower half.
inline QPoint inRow(EntryList *list, int row, bool lowerHalf)
{
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    return QPoint(rect.center().x(), lowerHalf ? rect.bottom() - 1 : rect.top() + 1);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's own file dialogs, driven by key presses: the folder an archive is unpacked into,
// and the ending a pack's name gets.
#include "qtfiledialog.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// What the modal dialog looked like when its keys were pressed.
struct Seen
{
    QString title;
    bool fileDialog = false;
    bool stillOpen = false; // the keys did not close it: closed by force
};

// Runs the keys on the dialog that opens next, once it shows; a dialog they do not close is
// rejected, so that a fault fails the test instead of hanging it.
void pressInNextDialog(Seen &seen, const std::function<void(QDialog *)> &keys)
{
    QTimer::singleShot(0, qApp, [&seen, keys] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("no dialog opened");
        seen.title = dialog->windowTitle();
        seen.fileDialog = qobject_cast<QFileDialog *>(dialog) != nullptr;
        const QPointer<QDialog> shown(dialog);
        keys(dialog);
        QTimer::singleShot(500, qApp, [&seen, shown] {
            if (shown && shown->isVisible()) {
                seen.stillOpen = true;
                shown->reject();
            }
        });
    });
}

QLineEdit *nameBox(QDialog *dialog)
{
    QLineEdit *box
        = dialog->focusWidget() ? qobject_cast<QLineEdit *>(dialog->focusWidget()) : nullptr;
    if (!box)
        box = dialog->findChild<QLineEdit *>();
    if (!box)
        qFatal("the dialog has no box to type in");
    return box;
}

} // namespace

class TestFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void enterTakesTheProposedFolder_data();
    void enterTakesTheProposedFolder();
    void packNameTypedWithoutEndingGetsIt();
};

void TestFileDialog::enterTakesTheProposedFolder_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("typed"); // empty: the proposed folder as it stands
    QTest::addColumn<QString>("chosen"); // below the temporary folder; empty: cancelled

    QTest::newRow("a folder to be made") << false << QString() << u"Faces"_s;
    QTest::newRow("a folder that exists") << true << QString() << u"Faces"_s;
    QTest::newRow("another name typed, taken beside") << false << u"Other"_s << u"Other"_s;
    QTest::newRow("Escape") << true << u"<escape>"_s << QString();
}

void TestFileDialog::enterTakesTheProposedFolder()
{
    QFETCH(bool, exists);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    const QString proposed = dir.filePath(u"Faces"_s);
    if (exists)
        QVERIFY(QDir().mkpath(proposed + u"/Faces"_s));

    QtFileDialog dialogs;
    dialogs.setNextLook({ u"Распаковать архив в папку"_s, QString(), QString() });
    Seen seen;
    pressInNextDialog(seen, [typed](QDialog *dialog) {
        QLineEdit *box = nameBox(dialog);
        if (typed == u"<escape>") {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        if (!typed.isEmpty()) {
            box->selectAll();
            QTest::keyClicks(box, typed);
        }
        QTest::keyClick(box, Qt::Key_Return);
    });
    const std::optional<QString> folder = dialogs.showFolder(nullptr, proposed);

    QVERIFY(!seen.stillOpen);
    QCOMPARE(seen.title, u"Распаковать архив в папку"_s);
    // Not a save dialog: its "all files" filter and its going into a folder on Enter are
    // what this step must not have.
    QVERIFY(!seen.fileDialog);
    QCOMPARE(folder.has_value(), !chosen.isEmpty());
    if (folder)
        QCOMPARE(*folder, dir.filePath(chosen));
    // Asking makes nothing.
    QCOMPARE(QFileInfo::exists(proposed), exists);
}

void TestFileDialog::packNameTypedWithoutEndingGetsIt()
{
    QTemporaryDir dir;
    QtFileDialog dialogs;
    dialogs.setNextLook({ QString(), QString(), u"asl"_s });
    Seen seen;
    pressInNextDialog(seen, [](QDialog *dialog) {
        QLineEdit *box = nameBox(dialog);
        QTest::keyClicks(box, u"fresh"_s);
        QTest::keyClick(box, Qt::Key_Return);
    });
    const std::optional<FileDialog::Choice> choice
        = dialogs.showSave(nullptr, { u"Файл смайла (*.asl)"_s }, dir.path());
    QVERIFY(!seen.stillOpen);
    QVERIFY(choice);
    QCOMPARE(choice->fileName, dir.filePath(u"fresh.asl"_s));
    QCOMPARE(choice->fileTitle, u"fresh.asl"_s);
}

QTEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"

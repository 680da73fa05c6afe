// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's file dialog, as the editor runs it, keeps nothing between runs: it writes nothing into
// the user's config folder and reads nothing from what other Qt programs left there.
#include "qtfiledialog.h"
#include "testhelpers.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What Qt's dialog of another program leaves in QtProject.conf.
const QByteArray OtherProgramsHistory = "[FileDialog]\nhistory=file:///etc\n"
                                        "lastVisited=file:///etc\nshortcuts=file:///etc\n";

// Every file and folder below folder, relative to it.
QStringList everythingBelow(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(folder).relativeFilePath(it.next()));
    found.sort();
    return found;
}

} // namespace

class TestDialogHistory : public QObject
{
    Q_OBJECT

public:
    explicit TestDialogHistory(const QString &home)
        : m_home(home)
    { }

private slots:
    void keepsNothingBetweenRuns_data();
    void keepsNothingBetweenRuns();

private:
    const QString m_home;
};

void TestDialogHistory::keepsNothingBetweenRuns_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("accept");
    for (const QString &kind : { u"open"_s, u"open many"_s, u"save"_s, u"folder"_s }) {
        QTest::addRow("%s, chosen", qPrintable(kind)) << kind << true;
        QTest::addRow("%s, cancelled", qPrintable(kind)) << kind << false;
    }
}

void TestDialogHistory::keepsNothingBetweenRuns()
{
    QFETCH(QString, kind);
    QFETCH(bool, accept);

    const QString config = m_home + u"/.config"_s;
    const QString conf = config + u"/QtProject.conf"_s;
    QVERIFY(writeFile(conf, OtherProgramsHistory));
    QTemporaryDir work;
    QVERIFY(writeFile(work.filePath(u"p.asl"_s), "Name = \"p\"\r\n"));
    // Save asks before it replaces a file: it is given a new one.
    const QString picked = work.filePath(kind == u"save" ? u"new.asl"_s : u"p.asl"_s);

    QStringList history;
    QString directory;
    const auto answerQtDialog = [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        history = dialog->history();
        directory = dialog->directory().absolutePath();
        if (accept) {
            dialog->selectFile(kind == u"folder" ? work.path() : picked);
            static_cast<QDialog *>(dialog)->accept();
        } else {
            dialog->reject();
        }
    };
    QTimer::singleShot(0, [&] {
        if (kind != u"folder")
            return answerQtDialog();
        // The folder chooser reaches Qt's dialog through its browse button.
        auto *chooser = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *browse = chooser ? chooser->findChild<QToolButton *>(u"cmd_Browse"_s) : nullptr;
        if (!browse)
            return;
        QTimer::singleShot(0, answerQtDialog);
        browse->click();
        accept ? chooser->accept() : chooser->reject();
    });
    QtFileDialog dialogs;
    const QStringList filters { u"Файл смайла (*.asl)"_s };
    bool chosen = false;
    if (kind == u"open")
        chosen = dialogs.showOpen(nullptr, filters, QString()).has_value();
    else if (kind == u"open many")
        chosen = dialogs.showOpenMany(nullptr, filters, QString()).has_value();
    else if (kind == u"save")
        chosen = dialogs.showSave(nullptr, filters, QString()).has_value();
    else
        chosen = dialogs.showFolder(nullptr, picked).has_value();
    QCOMPARE(chosen, accept);

    QVERIFY2(!history.contains(u"/etc"_s), qPrintable(history.join(u", "_s)));
    QVERIFY(directory != u"/etc"_s);
    QCOMPARE(readFile(conf), OtherProgramsHistory);
    QCOMPARE(everythingBelow(m_home), QStringList({ u".config"_s, u".config/QtProject.conf"_s }));
}

// The dialog finds the user's folders when the application starts: they are set first.
int main(int argc, char *argv[])
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u".config"_s)));
    QApplication app(argc, argv);
    TestDialogHistory test(home.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialoghistory.moc"

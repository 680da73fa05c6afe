// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's arguments as the real program reads them, with no display to be had: whatever
// it answers from the arguments alone, it answers without one.
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

class TestEditorArguments : public QObject
{
    Q_OBJECT

private slots:
    void answeredWithoutADisplay_data();
    void answeredWithoutADisplay();
};

void TestEditorArguments::answeredWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    const QByteArray tryHelp = "Try 'grinwright --help'.\n";
    QTest::newRow("unknown option") << QStringList { u"--bogus"_s } << 2 << QByteArray()
                                    << "grinwright: Unknown option 'bogus'.\n" + tryHelp;
    QTest::newRow("unknown option behind Qt's own")
        << QStringList { u"-platform"_s, u"xcb"_s, u"-style=fusion"_s, u"-x"_s } << 2
        << QByteArray() << "grinwright: Unknown option 'x'.\n" + tryHelp;
    QTest::newRow("empty pack name") << QStringList { QString() } << 2 << QByteArray()
                                     << "grinwright: The pack's file name is empty.\n" + tryHelp;
    QTest::newRow("pack name too long")
        << QStringList { u'/' + QString(5000, u'a') } << 2 << QByteArray()
        << "grinwright: The pack's file name is too long or holds a line break.\n" + tryHelp;
    QTest::newRow("a pack and no display")
        << QStringList { u"Faces.asl"_s } << 1 << QByteArray()
        << "grinwright: No display to show the window on: DISPLAY is not set.\n"_ba;
    QTest::newRow("version") << QStringList { u"--version"_s } << 0
                             << "Grinwright " GRINWRIGHT_VERSION "\n"_ba << QByteArray();
}

void TestEditorArguments::answeredWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : { u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s })
        env.remove(name);
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(EDITOR_EXECUTABLE), arguments);
    QVERIFY(editor.waitForFinished(60000));
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.readAllStandardError(), err);
    QCOMPARE(editor.readAllStandardOutput(), out);
    QCOMPARE(editor.exitCode(), exitCode);
}

QTEST_GUILESS_MAIN(TestEditorArguments)
#include "tst_editorarguments.moc"

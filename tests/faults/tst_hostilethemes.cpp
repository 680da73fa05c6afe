// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile themes, packs and picture names through the real tool: every run under a time limit,
// with the bytes of every file that should survive compared before and after.
#include "folderstate.h"
#include "testhelpers.h"
#include "toolrun.h"

#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray picture(const char *name)
{
    return readFile(QStringLiteral(PICTURES) + u'/' + QLatin1StringView(name));
}

QByteArray nested(const QByteArray &open, const QByteArray &close, int depth)
{
    return open.repeated(depth) + close.repeated(depth);
}

// kde, psi and adium index files whose code nests far deeper than any theme does.
QByteArray deepIndex(const QString &format)
{
    constexpr int Depth = 80000;
    if (format == u"kde")
        return "<messaging-emoticon-map><emoticon file=\"a.png\"><string>"
            + nested("<b>", "</b>", Depth) + "</string></emoticon></messaging-emoticon-map>";
    if (format == u"psi")
        return "<icondef><meta><name>" + nested("<b>", "</b>", Depth) + "</name></meta></icondef>";
    return "<plist><dict><key>Emoticons</key><dict><key>a.png</key><dict><key>Equivalents</key>"
           "<array><string>"
        + nested("<b>", "</b>", Depth) + "</string></array></dict></dict></dict></plist>";
}

QString indexFileOf(const QString &format)
{
    return format == u"kde" ? u"emoticons.xml"_s
        : format == u"psi"  ? u"icondef.xml"_s
                            : u"Emoticons.plist"_s;
}

QByteArray kdeTheme(const QString &code)
{
    return "<messaging-emoticon-map><emoticon file=\"smile.png\"><string>" + code.toUtf8()
        + "</string></emoticon></messaging-emoticon-map>";
}

const QByteArray FacesPack = "Name = \"Faces\"\r\nSmiley = \"a.png\", 0, \":)\", \":)\"\r\n";

} // namespace

class TestHostileThemes : public QObject
{
    Q_OBJECT

private slots:
    void hostile_data();
    void hostile();
};

// Each row builds its case in %T with a shell-free set-up named by the row, runs the tool, and
// compares the outcome. "kept" names the folders whose state must not change.
void TestHostileThemes::hostile_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("arguments"); // %T: the test's folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("said"); // on standard error
    QTest::addColumn<QByteArray>("notSaid");
    QTest::addColumn<QString>("kept"); // below %T, its state compared before and after

    for (const QString &format : { u"kde"_s, u"psi"_s, u"adium"_s }) {
        QTest::addRow("import of a %s index nesting 80,000 levels", qPrintable(format))
            << u"deep-"_s + format
            << QStringList { u"import"_s, u"%T/theme"_s, u"-o"_s, u"%T/out/p.asl"_s } << 2
            << QByteArray("nested too deep") << QByteArray() << u"out"_s;
    }
    QTest::newRow("import of a FIFO named .zip")
        << u"fifo-zip"_s
        << QStringList { u"import"_s, u"%T/theme.zip"_s, u"-o"_s, u"%T/out/p.asl"_s } << 2
        << QByteArray("not a regular file or folder (error 75)") << QByteArray() << u"out"_s;
    QTest::newRow("import of a folder whose index file is a FIFO")
        << u"fifo-index"_s << QStringList { u"import"_s, u"%T/theme"_s, u"-o"_s, u"%T/out/p.asl"_s }
        << 2
        << QByteArray("no theme found (none of emoticons.xml, theme, Emoticons.plist, icondef.xml, "
                      "theme.js, meta.json, pack.json, emoji.txt, *.jsonl, *.yaml, *.yml, nor "
                      "pictures)")
        << QByteArray() << u"out"_s;
    QTest::newRow("import of the FIFO index file itself")
        << u"fifo-index"_s
        << QStringList { u"import"_s, u"%T/theme/emoticons.xml"_s, u"-o"_s, u"%T/out/p.asl"_s } << 2
        << QByteArray("not a regular file or folder (error 75)") << QByteArray() << u"out"_s;
    QTest::newRow("a second theme of the same name goes into a folder of its own")
        << u"second-default"_s
        << QStringList { u"import"_s, u"%T/Default"_s, u"-o"_s, u"%T/out/second.asl"_s } << 0
        << QByteArray("kde: Default exists already: the pictures went into Default-2")
        << QByteArray() << u"out/Default"_s;
    QTest::newRow("import warnings with escape sequences and a [ in a name")
        << u"escapes"_s << QStringList { u"import"_s, u"%T/theme"_s, u"-o"_s, u"%T/out/p.asl"_s }
        << 0 << QByteArray("\\x1B]0;owned\\x07") << QByteArray("\x1b") << u"theme"_s;
    QTest::newRow("import names no picture folder by a [ without a warning of Qt's")
        << u"bracket"_s << QStringList { u"import"_s, u"%T/theme"_s, u"-o"_s, u"%T/out/p.asl"_s }
        << 0 << QByteArray() << QByteArray("QRegularExpression") << u"theme"_s;
    QTest::newRow("import of theme.js beside an emoticons.xml reads theme.js")
        << u"two-indexes"_s
        << QStringList { u"import"_s, u"%T/theme/theme.js"_s, u"-o"_s, u"%T/out/p.asl"_s } << 0
        << QByteArray() << QByteArray() << u"theme"_s;
    QTest::newRow("import of a picture is refused")
        << u"plain"_s
        << QStringList { u"import"_s, u"%T/theme/smile.png"_s, u"-o"_s, u"%T/out/p.asl"_s } << 2
        << QByteArray("not a theme") << QByteArray() << u"out"_s;
    QTest::newRow("import to - is refused")
        << u"plain"_s << QStringList { u"import"_s, u"%T/theme"_s, u"-o"_s, u"-"_s } << 2
        << QByteArray("not to standard output") << QByteArray() << u"out"_s;
    QTest::newRow("export to - is refused")
        << u"secrets"_s
        << QStringList { u"export"_s, u"%T/pack/p.asl"_s, u"--format"_s, u"kde"_s, u"-o"_s, u"-"_s }
        << 2 << QByteArray("not to standard output") << QByteArray() << u"pack"_s;
    QTest::newRow("export leaves out what is not a picture, says where others came from")
        << u"secrets"_s
        << QStringList { u"export"_s, u"%T/pack/p.asl"_s, u"--format"_s, u"pidgin"_s, u"-o"_s,
               u"%T/pack/theme"_s, u"--archive"_s }
        << 0 << QByteArray("2 entries left out, their files are not pictures") << QByteArray()
        << u"secret"_s;
    for (const QString &kind :
        { u"fifo"_s, u"device-link"_s, u"file-link"_s, u"dangling-link"_s }) {
        QTest::addRow("export --archive over a %s", qPrintable(kind))
            << u"archive-"_s + kind
            << QStringList { u"export"_s, u"%T/pack/p.asl"_s, u"--format"_s, u"kde"_s, u"-o"_s,
                   u"%T/theme"_s, u"--archive"_s }
            << 2 << QByteArray("not a regular file (error 75)") << QByteArray() << u""_s;
    }
    QTest::newRow("export over a dangling link where its index goes")
        << u"index-dangling-link"_s
        << QStringList { u"export"_s, u"%T/pack/p.asl"_s, u"--format"_s, u"kde"_s, u"-o"_s,
               u"%T/theme"_s }
        << 2 << QByteArray("not a regular file (error 75)") << QByteArray() << u"theme"_s;
    QTest::newRow("export --archive into a link to a folder on another file system")
        << u"cross-device"_s
        << QStringList { u"export"_s, u"%T/pack/p.asl"_s, u"--format"_s, u"kde"_s, u"-o"_s,
               u"%T/usb"_s, u"--archive"_s }
        << 0 << QByteArray() << QByteArray() << u"pack"_s;
    QTest::newRow("add of names with a quote and a line break")
        << u"bad-names"_s
        << QStringList { u"add"_s, u"%T/pack/p.asl"_s, u"%T/pack/q\"q.png"_s,
               u"%T/pack/Name = \"x\"\r\nSmiley = \"y.png.png"_s }
        << 0 << QByteArray("its name holds a double quote") << QByteArray() << u"pack"_s;
}

void TestHostileThemes::hostile()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, said);
    QFETCH(QByteArray, notSaid);
    QFETCH(QString, kept);

    QTemporaryDir dir;
    const QString root = dir.path();
    std::optional<QTemporaryDir> elsewhere;
    auto path = [&](const QString &name) {
        return root + u'/' + name;
    };
    QVERIFY(QDir().mkpath(path(u"out"_s)) && QDir().mkpath(path(u"tmp"_s)));
    const QByteArray smile = picture("smile.png");
    auto fifo = [&](const QString &name) {
        QVERIFY(QDir().mkpath(QFileInfo(path(name)).path()));
        QCOMPARE(mkfifo(QFile::encodeName(path(name)).constData(), 0600), 0);
    };
    if (setup.startsWith(u"deep-")) {
        const QString format = setup.mid(5);
        QVERIFY(writeFile(path(u"theme/"_s + indexFileOf(format)), deepIndex(format)));
        QVERIFY(writeFile(path(u"theme/a.png"_s), smile));
    } else if (setup == u"fifo-zip") {
        fifo(u"theme.zip"_s);
    } else if (setup == u"fifo-index") {
        fifo(u"theme/emoticons.xml"_s);
    } else if (setup == u"second-default") {
        // The first "Default" is in place with its pack; the second differs in its picture.
        QVERIFY(writeFile(path(u"out/Default/smile.png"_s), smile));
        QVERIFY(writeFile(path(u"out/first.asl"_s),
            "Name = \"Default\"\r\nSmiley = \"Default\\smile.png\", 0, \":)\", \":)\"\r\n"));
        QVERIFY(writeFile(path(u"Default/smile.png"_s), picture("wide.png")));
        QVERIFY(writeFile(path(u"Default/emoticons.xml"_s), kdeTheme(u":("_s)));
    } else if (setup == u"escapes") {
        QVERIFY(writeFile(path(u"theme/smile.png"_s), smile));
        QVERIFY(writeFile(path(u"theme/theme.js"_s),
            R"js({"smileys": [{"filename": "smile.png", "textCodes": [":)", "\u001b]0;owned\u0007 x"]},)js"
            R"js({"filename": "gone\u001b[2J.png", "textCodes": [":x"]}]})js"));
    } else if (setup == u"bracket") {
        QVERIFY(writeFile(path(u"theme/smile.png"_s), smile));
        QVERIFY(writeFile(path(u"theme/emoticons.xml"_s),
            "<messaging-emoticon-map><emoticon file=\"smile.png\"><string>:)</string></emoticon>"
            "<emoticon file=\"[oops\"><string>:x</string></emoticon></messaging-emoticon-map>"));
    } else if (setup == u"two-indexes") {
        QVERIFY(writeFile(path(u"theme/smile.png"_s), smile));
        QVERIFY(writeFile(path(u"theme/emoticons.xml"_s), kdeTheme(u":k"_s)));
        QVERIFY(writeFile(path(u"theme/theme.js"_s),
            R"({"smileys": [{"filename": "smile.png", "textCodes": [":j"]}]})"));
    } else if (setup == u"plain") {
        QVERIFY(writeFile(path(u"theme/smile.png"_s), smile));
        QVERIFY(writeFile(path(u"theme/emoticons.xml"_s), kdeTheme(u":)"_s)));
    } else if (setup == u"secrets" || setup.startsWith(u"archive-")) {
        QVERIFY(writeFile(path(u"secret/id_rsa"_s), "PRIVATE KEY\n"));
        QVERIFY(writeFile(path(u"secret/outside.png"_s), smile));
        QVERIFY(writeFile(path(u"pack/a.png"_s), smile));
        QVERIFY(writeFile(path(u"pack/p.asl"_s),
            FacesPack
                + "Smiley = \"..\\secret\\id_rsa\", 0, \":k\", \":k\"\r\n"
                  "Smiley = \""
                + QFile::encodeName(path(u"secret/id_rsa"_s))
                + "\", 0, \":j\", \":j\"\r\n"
                  "Smiley = \"..\\secret\\outside.png\", 0, \":o\", \":o\"\r\n"));
        if (setup == u"archive-fifo")
            fifo(u"theme.zip"_s);
        else if (setup == u"archive-device-link")
            QVERIFY(QFile::link(u"/dev/null"_s, path(u"theme.zip"_s)));
        else if (setup == u"archive-file-link")
            QVERIFY(QFile::link(path(u"secret/id_rsa"_s), path(u"theme.zip"_s)));
        else if (setup == u"archive-dangling-link")
            QVERIFY(QFile::link(path(u"nowhere"_s), path(u"theme.zip"_s)));
    } else if (setup == u"index-dangling-link") {
        QVERIFY(writeFile(path(u"pack/p.asl"_s), FacesPack));
        QVERIFY(writeFile(path(u"pack/a.png"_s), smile));
        QVERIFY(QDir().mkpath(path(u"theme"_s)));
        QVERIFY(QFile::link(path(u"nowhere"_s), path(u"theme/emoticons.xml"_s)));
    } else if (setup == u"cross-device") {
        QVERIFY(writeFile(path(u"pack/p.asl"_s), FacesPack));
        QVERIFY(writeFile(path(u"pack/a.png"_s), smile));
        elsewhere.emplace(u"/dev/shm/grinwright-test-XXXXXX"_s);
        if (!elsewhere->isValid() || !QDir().mkdir(elsewhere->filePath(u"theme"_s)))
            QSKIP("no second file system to export to");
        QVERIFY(QFile::link(elsewhere->filePath(u"theme"_s), path(u"usb"_s)));
    } else if (setup == u"bad-names") {
        QVERIFY(writeFile(path(u"pack/p.asl"_s), FacesPack));
        QVERIFY(writeFile(path(u"pack/a.png"_s), smile));
        QVERIFY(writeFile(path(u"pack/q\"q.png"_s), smile));
        QVERIFY(writeFile(path(u"pack/Name = \"x\"\r\nSmiley = \"y.png.png"_s), smile));
    }

    for (QString &argument : arguments)
        argument.replace(u"%T"_s, root);
    const QStringList before = stateBelow(path(kept));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"TMPDIR"_s, path(u"tmp"_s));
    const ToolRun run = runTool(arguments, QString(), 10000, env);
    QVERIFY2(run.finished, "the tool did not finish within its time");
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    const QByteArray output = run.err + run.out;
    QVERIFY2(said.isEmpty() || output.contains(said), output.constData());
    QVERIFY2(notSaid.isEmpty() || !output.contains(notSaid), output.constData());
    QCOMPARE(stateBelow(path(kept)), before);

    // Nothing staged is left behind, and a refused run writes nothing.
    for (const QString &folder : { root, path(u"out"_s), path(u"pack"_s) }) {
        const QStringList left = QDir(folder).entryList(
            { u".grinwright-*"_s }, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(left, QStringList());
    }
    QVERIFY(!QFileInfo::exists(u"-"_s));

    // A link is never followed to make what it names.
    QVERIFY(!QFileInfo::exists(path(u"nowhere"_s)));
    if (setup == u"second-default") {
        QCOMPARE(readFile(path(u"out/Default-2/smile.png"_s)), picture("wide.png"));
        QVERIFY(readFile(path(u"out/second.asl"_s)).contains("Default-2\\smile.png"));
    } else if (setup == u"secrets" && exitCode == 0) {
        // Only pictures left; the one from outside the pack's folder is named in a warning.
        QCOMPARE(QDir(path(u"pack/theme"_s)).entryList(QDir::Files, QDir::Name),
            QStringList({ u"a.png"_s, u"outside.png"_s, u"theme"_s }));
        QVERIFY(run.err.contains(QFile::encodeName(path(u"secret/outside.png"_s))));
        QVERIFY(!readFile(path(u"pack/theme.tar.gz"_s)).contains("PRIVATE"));
    } else if (setup.startsWith(u"archive-")) {
        QCOMPARE(readFile(path(u"secret/id_rsa"_s)), QByteArray("PRIVATE KEY\n"));
        QVERIFY(!QFileInfo::exists(path(u"theme"_s)));
        QCOMPARE(QFileInfo(path(u"theme.zip"_s)).isSymLink(), setup != u"archive-fifo");
    } else if (setup == u"cross-device") {
        QCOMPARE(QDir(elsewhere->filePath(u"theme"_s)).entryList(QDir::Files | QDir::Hidden),
            QStringList({ u"a.png"_s, u"emoticons.xml"_s }));
        QVERIFY(QFileInfo(path(u"usb.zip"_s)).isFile());
        QVERIFY(QDir(elsewhere->path())
                    .entryList({ u".grinwright-*"_s }, QDir::AllEntries | QDir::Hidden)
                    .isEmpty());
    } else if (setup == u"two-indexes") {
        const QByteArray pack = readFile(path(u"out/p.asl"_s));
        QVERIFY2(pack.contains("\":j\"") && !pack.contains(":k"), pack.constData());
    } else if (setup == u"bad-names") {
        QCOMPARE(run.out.count("so it would not read back from the pack"), 2);
    } else if (setup == u"escapes") {
        QVERIFY(run.err.contains("gone\\x1B[2J.png"));
    }
}

QTEST_GUILESS_MAIN(TestHostileThemes)
#include "tst_hostilethemes.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "codeconflicts.h"
#include "codeindex.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Entries given by their Smiles alone; a leading "*" hides the entry. PasteSmile is the
// first code, so that only the conflicts a row is about show.
QList<SmileItem> itemsOf(const QStringList &smiles)
{
    QList<SmileItem> items;
    // codes is a copy, because the star is cut from it: "*<3" becomes a hidden entry whose Smiles
    // is "<3".
    for (QString codes : smiles) {
        SmileItem item;
        item.Hidden = codes.startsWith(u'*');
        if (item.Hidden)
            codes.remove(0, 1);
        item.Smiles = codes;
        // value(0) gives an empty string for an entry without codes, such as "  ", where at(0)
        // would go out of range.
        item.PasteSmile = entryCodes(codes).value(0);
        items.append(item);
    }
    return items;
}

// A code part as "[code@N]", N counted from 1, text as it is.
QString spelled(const QList<MessagePart> &parts)
{
    QString out;
    for (const MessagePart &part : parts)
        out += part.isCode() ? u"[%1@%2]"_s.arg(part.text).arg(part.entry + 1) : part.text;
    return out;
}

// A conflict names its entry by index, so the messages need the same items the conflicts were
// found in. The number in front counts from 1, like those in the expected texts.
QStringList described(const QList<CodeConflict> &conflicts, const QList<SmileItem> &items)
{
    QStringList out;
    for (const CodeConflict &conflict : conflicts)
        out << u"%1: %2"_s.arg(conflict.entry + 1).arg(conflictMessage(conflict, items));
    return out;
}

} // namespace

// The tests check three things: how a message is split into codes and text, which conflicts
// between entries are reported, and whether a CodeIndex that is edited in place stays equal to one
// built anew. The first two compare readable strings made by spelled and described. The last uses
// a fresh index as its measure, so its rows need no expected column.
class TestCodes : public QObject
{
    Q_OBJECT

private slots:
    void matching_data();
    void matching();
    void partsSpellTheMessage();
    void entryOf();
    void indexOutlivesEditsOfItsEntries();
    void conflicts_data();
    void conflicts();
    void editsAsIfIndexedAgain_data();
    void editsAsIfIndexedAgain();
};

void TestCodes::matching_data()
{
    QTest::addColumn<QStringList>("smiles");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QString>("expected");

    const QStringList faces { u":) :-)"_s, u":)) XD"_s, u";)"_s };
    // At the first character both \":)\" and \":))\" fit, and the longer one wins although its
    // entry comes later. The one bracket left over starts no code and becomes text.
    QTest::newRow("longest code wins") << faces << u":)))"_s << false << u"[:))@2])"_s;
    // The search for \":))\" fails at the dash and has to fall back to \":)\", which it had
    // already passed. The dash is then text, and \":-)\" matches afresh.
    QTest::newRow("a shorter code where the longer breaks off")
        << faces << u":)-:-)"_s << false << u"[:)@1]-[:-)@1]"_s;
    QTest::newRow("equal codes: the first entry")
        << QStringList { u"a :P"_s, u":P"_s, u"b :P"_s } << u":P"_s << false << u"[:P@1]"_s;
    QTest::newRow("letter case counts") << faces << u"xd Xd XD"_s << false << u"xd Xd [XD@2]"_s;
    QTest::newRow("hidden entries match")
        << QStringList { u"*<3"_s, u":)"_s } << u"<3:)"_s << false << u"[<3@1][:)@2]"_s;
    QTest::newRow("nothing matches: one text part")
        << faces << u"hello, world"_s << false << u"hello, world"_s;
    QTest::newRow("codes at both ends and back to back")
        << faces << u";)hi;);)"_s << false << u"[;)@3]hi[;)@3][;)@3]"_s;
    QTest::newRow("Cyrillic codes") << QStringList { u":улыбка:"_s, u"Ы"_s } << u"ыЫ:улыбка:!"_s
                                    << false << u"ы[Ы@2][:улыбка:@1]!"_s;
    // The emoji takes two UTF-16 units. Both have to land in the code part, or half a character
    // would be left in the text.
    QTest::newRow("a code outside the basic plane")
        << QStringList { u"😀"_s } << u"x😀y"_s << false << u"x[😀@1]y"_s;
    QTest::newRow("an empty message") << faces << QString() << false << QString();
    QTest::newRow("a pack without codes")
        << QStringList { QString(), u"  "_s } << u":)"_s << false << u":)"_s;

    // In strict mode a code counts only if on each side it has white space or an end of the
    // message.
    QTest::newRow("strict: alone, at the ends and between spaces")
        << faces << u":) a ;) b :))"_s << true << u"[:)@1] a [;)@3] b [:))@2]"_s;
    QTest::newRow("strict: codes that touch text or each other stay text")
        << faces << u"a:) :):) ;)b"_s << true << u"a:) :):) ;)b"_s;
    QTest::newRow("strict: tabs and line ends count as spaces")
        << faces << u"a\t:)\nXD"_s << true << u"a\t[:)@1]\n[XD@2]"_s;
    // Both codes fit at the start, but after \"<3\" comes another 3, so only \"<33\" stands alone.
    // In the second place it is \"<3\" that does.
    QTest::newRow("strict: the longest code that stands alone")
        << QStringList { u"<3"_s, u"<33"_s } << u"<33 <3"_s << true << u"[<33@2] [<3@1]"_s;
    // Whichever code is tried, a 3 follows it, so the whole message stays text.
    QTest::newRow("strict: a longer code that does not stand alone leaves none")
        << QStringList { u"<3"_s, u"<33"_s } << u"<333"_s << true << u"<333"_s;
}

void TestCodes::matching()
{
    QFETCH(QStringList, smiles);
    QFETCH(QString, message);
    QFETCH(bool, strict);
    QFETCH(QString, expected);

    QCOMPARE(spelled(matchCodes(itemsOf(smiles), message, strict)), expected);
}

void TestCodes::partsSpellTheMessage()
{
    // Text parts are merged: a part never follows another text part.
    const QString message = u"a :) b:-)c XD :))) ;)"_s;
    for (bool strict : { false, true }) {
        const QList<MessagePart> parts
            = matchCodes(itemsOf({ u":) :-)"_s, u":)) XD"_s, u";)"_s }), message, strict);
        QString joined;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // Joining the parts must give back the message with nothing lost or doubled. An empty
            // part would not show in that comparison, so it is checked by itself.
            joined += parts[i].text;
            QVERIFY(!parts[i].text.isEmpty());
            if (i > 0)
                QVERIFY(parts[i].isCode() || parts[i - 1].isCode());
        }
        QCOMPARE(joined, message);
    }
}

// Indexes count from 0 here, unlike in the spelled strings. The second entry repeats \":)\", which
// stays with entry 0, and the hidden third entry is found like the others.
void TestCodes::entryOf()
{
    const CodeIndex index(itemsOf({ u":) :-)"_s, u":)) :)"_s, u"*=)"_s }));
    QCOMPARE(index.entryOf(u":)"), 0);
    QCOMPARE(index.entryOf(u":))"), 1);
    QCOMPARE(index.entryOf(u"=)"), 2);
    QCOMPARE(index.entryOf(u":"), -1); // the start of a code is none
    // The text has to be a code as a whole: \":)))\" only begins with one.
    QCOMPARE(index.entryOf(u":)))"), -1);
    QCOMPARE(index.entryOf(u""), -1);
}

void TestCodes::indexOutlivesEditsOfItsEntries()
{
    // The index reads its codes from the entries as they were when it was made.
    QList<SmileItem> items = itemsOf({ u":) :-)"_s, u";)"_s });
    const CodeIndex index(items);
    items[0].Smiles = u"changed"_s;
    // Qt strings and lists share their data, so an index with a copy of its own keeps the old text
    // alive. One that held mere views into the entries would now read freed memory.
    items.clear();
    items.squeeze();
    QCOMPARE(spelled(index.split(u":-);)"_s, false)), u"[:-)@1][;)@2]"_s);
}

void TestCodes::conflicts_data()
{
    QTest::addColumn<QStringList>("smiles");
    QTest::addColumn<QStringList>("pastes"); // one per entry; "=" keeps the first code
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("a clean pack") << QStringList { u":) :-)"_s, u";)"_s, u"*<3"_s }
                                  << QStringList { u"="_s, u"="_s, u"="_s } << QStringList();
    // Entries 2 and 3 both name entry 1: the owner is the first entry with the code, not the
    // nearest one before.
    QTest::newRow("a code of an earlier entry, each time naming the first")
        << QStringList { u":) a"_s, u"b :)"_s, u":)"_s } << QStringList { u"="_s, u"="_s, u"="_s }
        << QStringList {
               u"2: code \":)\" already belongs to entry 1, which wins it"_s,
               u"3: code \":)\" already belongs to entry 1, which wins it"_s,
           };
    QTest::newRow("hidden entries share too, case tells codes apart")
        << QStringList { u"*xd"_s, u"XD xd"_s } << QStringList { u"="_s, u"XD"_s }
        << QStringList { u"2: code \"xd\" already belongs to entry 1, which wins it"_s };
    // Two extra copies of \":)\" still give one message, and the entry is not said to share the
    // code with itself.
    QTest::newRow("a code listed twice, or three times, among many in one entry")
        << QStringList { u":) :-) a b c d e f g :) :)"_s } << QStringList { u"="_s }
        << QStringList { u"1: code \":)\" listed twice"_s };
    QTest::newRow("entries without codes")
        << QStringList { QString(), u"   "_s } << QStringList { QString(), QString() }
        << QStringList { u"1: entry has no code"_s, u"2: entry has no code"_s };
    // Entry 1 may paste its second code, and the empty paste of entry 4 is no conflict. The
    // comparison is exact: the blank after \":( \" is enough to make it a foreign code.
    QTest::newRow("a pasted code that is not one of the entry's")
        << QStringList { u":) :-)"_s, u";)"_s, u":("_s, u"B)"_s }
        << QStringList { u":-)"_s, u";-)"_s, u":( "_s, QString() }
        << QStringList {
               u"2: pasted code \";-)\" is not one of the entry's codes"_s,
               u"3: pasted code \":( \" is not one of the entry's codes"_s,
           };
    QTest::newRow("a code without picture of its own and a wrong paste, in entry order")
        << QStringList { u"a"_s, u"a"_s } << QStringList { u"="_s, u"b"_s }
        << QStringList {
               u"2: code \"a\" already belongs to entry 1, which wins it"_s,
               u"2: pasted code \"b\" is not one of the entry's codes"_s,
           };
}

void TestCodes::conflicts()
{
    QFETCH(QStringList, smiles);
    QFETCH(QStringList, pastes);
    QFETCH(QStringList, expected);

    QList<SmileItem> items = itemsOf(smiles);
    // Stops the test unless each entry has its paste, which keeps pastes[i] below in range.
    QCOMPARE(pastes.size(), items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (pastes[i] != u"=")
            items[i].PasteSmile = pastes[i];
    }
    QCOMPARE(described(findCodeConflicts(items), items), expected);
}

namespace {

// All an index tells: its conflicts row by row, the entry of each code and how a message
// of all the codes splits.
QStringList told(const CodeIndex &index, const QStringList &codes)
{
    QStringList out;
    for (qsizetype row = 0; row < index.conflictCount(); ++row) {
        const CodeConflict c = index.conflictAt(row);
        out << u"%1: kind %2 \"%3\" earlier %4"_s.arg(c.entry + 1)
                   .arg(int(c.kind))
                   .arg(index.code(c))
                   .arg(c.earlierEntry + 1);
    }
    for (const QString &code : codes)
        out << u"%1 -> %2"_s.arg(code).arg(index.entryOf(code) + 1);
    // The codes are joined without blanks, \"abcab:)\" and so on, so the split also shows whether
    // \"ab\" still wins over \"a\" after the edits.
    out << spelled(index.split(codes.join(QString()), false));
    return out;
}

} // namespace

void TestCodes::editsAsIfIndexedAgain_data()
{
    QTest::addColumn<QStringList>("smiles");
    // "N=codes" sets entry N's Smiles, "N|paste" its PasteSmile, N counted from 1.
    QTest::addColumn<QStringList>("edits");

    // After \"1=a\" the code \":)\" passes to entry 2, and after \"2=x\" to entry 3, so the index
    // has to find the next owner each time.
    QTest::newRow("the first owner drops a code: the next one wins it")
        << QStringList { u":) a"_s, u":)"_s, u"b :)"_s } << QStringList { u"1=a"_s, u"2=x"_s };
    // Position decides and not the time of the edit: entry 2 takes \":)\" from entry 3, which now
    // has a conflict naming entry 2.
    QTest::newRow("an entry takes a code that a later one had first")
        << QStringList { u"a"_s, u"b"_s, u":)"_s, u":)"_s } << QStringList { u"2=b :)"_s };
    QTest::newRow("the entry a code was first read from drops it, and takes it back")
        << QStringList { u":) :-)"_s, u":)"_s, u":)"_s }
        << QStringList { u"1=:-)"_s, u"3=y"_s, u"1=:) :-)"_s, u"2=z"_s };
    // The third \"a\" must not add a second message, and the message may go only when a single
    // \"a\" is left.
    QTest::newRow("repeats come and go, a code stays with its entry") << QStringList { u"a b"_s,
        u"c"_s } << QStringList { u"1=a b a"_s, u"1=a a a b"_s, u"1=b a"_s, u"2=c c"_s, u"2=c"_s };
    QTest::newRow("codes emptied and pastes changed") << QStringList { u"a"_s,
        u"a b"_s } << QStringList { u"2="_s, u"2|b"_s, u"1|zz"_s, u"2=b"_s, u"1="_s, u"1|"_s };
    // Both edits write what is already there, since itemsOf made \"a\" the paste of entry 1.
    // setEntry has to return false for them.
    QTest::newRow("the same text again changes nothing")
        << QStringList { u"a"_s, u"a"_s } << QStringList { u"2=a"_s, u"1|a"_s };

    // Many edits of a few entries over few codes, so that codes change hands all the time.
    QRandomGenerator random(1234);
    const QStringList words { u"a"_s, u"b"_s, u"ab"_s, u":)"_s, u":-)"_s, u"Ы"_s };
    // Draws none to three codes, repeats allowed, so entries without codes and codes listed twice
    // both turn up. The seed is fixed, so a failing run can be repeated.
    const auto someCodes = [&] {
        QStringList codes;
        for (int n = random.bounded(4); n > 0; --n)
            codes << words.at(random.bounded(int(words.size())));
        return codes.join(u' ');
    };
    QStringList start;
    for (int i = 0; i < 6; ++i)
        start << someCodes();
    QStringList edits;
    for (int i = 0; i < 300; ++i) {
        const int entry = random.bounded(6) + 1;
        // About one edit in four changes the paste, to a word that need not be among the entry's
        // codes. The others replace all its codes.
        edits << (random.bounded(4) == 0
                ? u"%1|%2"_s.arg(entry).arg(words.at(random.bounded(int(words.size()))))
                : u"%1=%2"_s.arg(entry).arg(someCodes()));
    }
    QTest::newRow("three hundred edits at random") << start << edits;
}

void TestCodes::editsAsIfIndexedAgain()
{
    QFETCH(QStringList, smiles);
    QFETCH(QStringList, edits);

    QList<SmileItem> items = itemsOf(smiles);
    // Holds every code and paste the rows use. A new one in a row has to be added here, or its
    // owner is not compared.
    const QStringList codes { u"a"_s, u"b"_s, u"c"_s, u"ab"_s, u":)"_s, u":-)"_s, u"Ы"_s, u"x"_s,
        u"y"_s, u"z"_s, u"zz"_s };
    CodeIndex index(items);
    for (const QString &edit : edits) {
        // Only the first mark splits the edit, so a code or paste may itself contain an equals
        // sign.
        const qsizetype mark = edit.indexOf(QRegularExpression(u"[=|]"_s));
        const int entry = edit.left(mark).toInt() - 1;
        QString &field = edit[mark] == u'=' ? items[entry].Smiles : items[entry].PasteSmile;
        // Has to be worked out before the field is overwritten, because it is the answer expected
        // from setEntry.
        const bool differs = field != edit.mid(mark + 1);
        // The old text goes, so that a view into it that the index kept would show.
        field = edit.mid(mark + 1);
        QCOMPARE(index.setEntry(entry, items[entry].Smiles, items[entry].PasteSmile), differs);
        // Built anew after every edit and not just at the end, so the first edit that leaves the
        // kept index wrong is the one that fails.
        const CodeIndex fresh(items);
        QCOMPARE(told(index, codes), told(fresh, codes));
        QCOMPARE(index.conflictsOf(entry), fresh.conflictsOf(entry));
    }
}

QTEST_GUILESS_MAIN(TestCodes)
#include "tst_codes.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

// One problem of a pack file; line is 1-based.
struct LintFinding
{
    int line = 0;
    QString message;

    friend bool operator==(const LintFinding &, const LintFinding &) = default;
};

// Checks the bytes of a pack file for what a pack keeper would want to know: lines the reader
// ignores, a WindowSize that is not two numbers, header keys named twice, damaged entry lines,
// missing pictures (looked up below packDir), bytes Windows-1251 does not define, entries past the
// limit, codes that do not turn back into their pictures. Findings come in line order. packDir
// ends in "/", as the editor holds it.
QList<LintFinding> lintPack(QByteArrayView bytes, const QString &packDir);

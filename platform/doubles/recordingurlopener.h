// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "urlopener.h"

#include <QList>

class RecordingUrlOpener final : public UrlOpener
{
public:
    void open(const QUrl &url) override { opened.append(url); }

    QList<QUrl> opened;
};

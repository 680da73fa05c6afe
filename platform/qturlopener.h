// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "urlopener.h"

class QtUrlOpener final : public UrlOpener
{
public:
    void open(const QUrl &url) override;
};

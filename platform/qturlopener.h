#pragma once

#include "urlopener.h"

class QtUrlOpener final : public UrlOpener
{
public:
    void open(const QUrl &url) override;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "stocktranslations.h"

#include "captions.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

QTranslator *installStockTranslations(QCoreApplication *app, const QString &fileMenuCaption)
{
    if (!isRussianInterface(fileMenuCaption))
        return nullptr;
    auto *translator = new QTranslator(app);
    if (!translator->load(u"qtbase_ru"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

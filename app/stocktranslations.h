// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;
class QString;
class QTranslator;

// Qt's own texts (file dialogs, message box buttons, the text boxes' context menus) in the
// interface's language: Russian when the interface is Russian, Qt's English otherwise. Returns
// the installed translator, owned by app, or nullptr when none is needed or Qt's translations
// are not installed.
QTranslator *installStockTranslations(QCoreApplication *app, const QString &fileMenuCaption);
